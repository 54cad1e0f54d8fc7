/*
 * Checks the exact bytes a metadata set writes: a 16-byte key, a BER length, then one item per
 * filled element, made of a 2-byte tag, a length and the value. The width of an item's length
 * comes from the set's key, so the helpers build small classes under altered keys and fill a
 * Duration, whose 8 value bytes make the expected output easy to count. The fixture partition()
 * supplies the dictionary that maps labels to tags. The refusal tests compare the message, and
 * several also check that the sink stayed empty. The last test covers the separate list of invalid
 * elements that a client maintains by hand.
 */
#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/Exceptions/InvalidElementLength.h>
#include <Kavrel/Exceptions/InvalidFormat.h>
#include <Kavrel/Exceptions/InvalidMetadataSet.h>
#include <Kavrel/Exceptions/LocalTagNotFound.h>
#include <Kavrel/Exceptions/NotFound.h>
#include <Kavrel/MetaMetadata/MetaMetadataSet.h>
#include <Kavrel/MetaMetadata/UnknownAttribute.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/UTF16String.h>
#include <Kavrel/Types/UUID.h>

#include "LocalSetFixtures.h"

#include <gtest/gtest.h>

#include <string>

using namespace Kavrel;
using namespace LocalSetFixtures;
using ByteFixtures::operator+;
using ByteFixtures::messageOf;

namespace
{

// Byte 5 of this key is replaced in many tests. Unchanged, it gives items with 2-byte lengths, as
// the expected bytes below show.
KLV::Key const sequenceKey = Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence();

/// key with byte 5 replaced.
KLV::Key withByte5(KLV::Key const& key, unsigned char byte5)
{
    // The index counts from zero, so this changes the sixth byte, the one that codes the widths of
    // tags and lengths in a local set key. The change is made on a copy, so the caller's key keeps
    // its value.
    Bytes bytes = keyBytes(key);
    bytes[5] = byte5;
    return KLV::Key(bytes.data());
}

/// A class with only a Duration and a PackageName (UTF-16), under key.
MM::MetaMetadataSet durationClass(KLV::Key const& key)
{
    MM::MetaMetadataSet setClass(key);
    // The two properties come from different standard classes: Duration is looked up in the
    // sequence class and PackageName in the source package class. A property added to this list
    // would be looked up in the source package class by the conditional below.
    for (P property : {Kavrel::Metadata::Structural::StructuralMetadataULs::duration(), Kavrel::Metadata::Structural::StructuralMetadataULs::packageName()})
        setClass.addMetaAttribute(Kavrel::MetaMetadata::standardDictionary()->find((property == Kavrel::Metadata::Structural::StructuralMetadataULs::duration() ? Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence() : Kavrel::Metadata::Structural::StructuralMetadataKeys::sourcePackage()))
                                      ->findMetaAttribute(property));
    return setClass;
}

// Fills the Duration of a set whose class defines one. The result of find is dereferenced at once,
// so a set made without a class must not be passed here.
void setDuration(Md::MetadataSet& set, long long duration)
{
    Md::Visitors::GetNonConstElementVisitor<Md::SimpleElement> visitor;
    set.find(Kavrel::Metadata::Structural::StructuralMetadataULs::duration())->accept(visitor);
    // The set takes over the new value through the unique_ptr. A Length is written as 8 bytes, so
    // a duration of 3 becomes 00 00 00 00 00 00 00 03.
    visitor.get()->set(std::unique_ptr<Types::SimpleDataType>(new Types::Length(duration)), false);
}

TEST(MetadataSetWriting, ASetWithoutAClassIsKeyAndAFourByteLength)
{
    std::unique_ptr<Md::PartitionDictionary> dictionary = partition();
    Md::MetadataSet set(sequenceKey, nullptr, nullptr);
    // 16 key bytes plus the 4 bytes 83 00 00 00: 83 announces three length bytes, which are zero
    // here.
    EXPECT_EQ(20u, set.serializedSize(false));
    EXPECT_EQ(keyBytes(sequenceKey) + hex("83 00 00 00"), written(set, *dictionary, false));
}

TEST(MetadataSetWriting, EmptyElementsWriteNothingAndTheBERWidthCanChange)
{
    std::unique_ptr<Md::PartitionDictionary> dictionary = partition();
    Md::MetadataSet set(sequenceKey, Kavrel::MetaMetadata::standardDictionary()->find(sequenceKey), nullptr);
    // The class defines many elements, but none has a value yet, so no item follows the zero
    // length.
    EXPECT_EQ(keyBytes(sequenceKey) + hex("83 00 00 00"), written(set, *dictionary, true));
    setDuration(set, 3);
    set.berLength(1);
    // 16 bytes of key, 1 byte of BER length and an item of 12: tag 2, length 2, value 8. The other
    // elements of the class are still empty and add nothing.
    EXPECT_EQ(16u + 1 + 12, set.serializedSize(false));
    // The single length byte 0c is 12 in the BER short form. The item is tag 02 02, length 00 08
    // and the duration in big-endian order.
    EXPECT_EQ(keyBytes(sequenceKey) + hex("0c 02 02 00 08 00 00 00 00 00 00 00 03"), written(set, *dictionary, false));
}

TEST(MetadataSetWriting, ALengthTooLargeForTheBERWidthWritesNothing)
{
    std::unique_ptr<Md::PartitionDictionary> dictionary = partition();
    MM::MetaMetadataSet const setClass = durationClass(sequenceKey);
    Md::MetadataSet set(sequenceKey, &setClass, nullptr);
    Md::Visitors::GetNonConstElementVisitor<Md::SimpleElement> visitor;
    set.find(Kavrel::Metadata::Structural::StructuralMetadataULs::packageName())->accept(visitor);
    // 100 characters in UTF-16 take 200 bytes. One BER byte in the short form reaches 127, so the
    // width of 1 set below is too small.
    visitor.get()->set(std::unique_ptr<Types::SimpleDataType>(new Types::UTF16String(std::wstring(100, L'x').c_str())),
                       false);
    set.berLength(1);
    ByteFixtures::ByteSink sink;
    EXPECT_EQ(L"BER size not big enough to hold value length",
              messageOf<Exceptions::InvalidFormat>([&] { set.serialize(sink, *dictionary, false); }));
    // The size check must come before the key is written. Otherwise a refused set would leave a
    // partial set in the output.
    EXPECT_TRUE(sink.bytes().empty());
    // The setter accepts the impossible width of 10 without complaint, and the refusal comes when
    // the set is serialized.
    set.berLength(10);
    EXPECT_EQ(L"Invalid BER size",
              messageOf<Exceptions::InvalidFormat>([&] { set.serialize(sink, *dictionary, false); }));
    EXPECT_TRUE(sink.bytes().empty());
}

TEST(MetadataSetWriting, ItemLengthsFollowTheKeysWidth)
{
    std::unique_ptr<Md::PartitionDictionary> dictionary = partition();
    struct Case
    {
        // Byte 5 selects the item length width: 0x33 gives 1 byte, 0x53 gives 2 and 0x73 gives 4.
        // The tag stays at 2 bytes, so the items take 11, 12 and 14 bytes.
        unsigned char byte5;
        Bytes item;
    } const cases[] = {
        {0x33, hex("02 02 08 00 00 00 00 00 00 00 03")},
        {0x53, hex("02 02 00 08 00 00 00 00 00 00 00 03")},
        {0x73, hex("02 02 00 00 00 08 00 00 00 00 00 00 00 03")},
    };
    for (Case const& c : cases)
    {
        KLV::Key const key = withByte5(sequenceKey, c.byte5);
        // The class is declared before the set that points to it, so it is destroyed after the
        // set.
        MM::MetaMetadataSet const setClass = durationClass(key);
        Md::MetadataSet set(key, &setClass, nullptr);
        setDuration(set, 3);
        // The item size is written as the last of the three BER length bytes. That works because
        // the sizes here stay below 256.
        EXPECT_EQ(keyBytes(key) + hex("83 00 00") + Bytes{static_cast<unsigned char>(c.item.size())} + c.item,
                  written(set, *dictionary, false))
            << int(c.byte5);
        EXPECT_EQ(20u + c.item.size(), set.serializedSize(false));
    }
}

TEST(MetadataSetWriting, AClass14KeyWritesTwoByteLengths)
{
    std::unique_ptr<Md::PartitionDictionary> dictionary = partition();
    // Byte 5 is 01, which is none of the width codes used above, and byte 8 is 0e, or 14. Items
    // under such a key still get 2-byte lengths.
    Bytes const keyData = hex("06 0e 2b 34 01 01 01 01 0e 01 02 03 04 05 06 07");
    KLV::Key const key(keyData.data());
    MM::MetaMetadataSet const setClass = durationClass(key);
    Md::MetadataSet set(key, &setClass, nullptr);
    setDuration(set, 3);
    EXPECT_EQ(keyData + hex("83 00 00 0c 02 02 00 08 00 00 00 00 00 00 00 03"), written(set, *dictionary, false));
    // 16 key bytes, 4 length bytes and the 12-byte item.
    EXPECT_EQ(32u, set.serializedSize(false));
}

TEST(MetadataSetWriting, ItemWidthErrorsAreExact)
{
    std::unique_ptr<Md::PartitionDictionary> dictionary = partition();
    // 300 bytes of text do not fit a 1-byte length.
    KLV::Key const narrow = withByte5(sequenceKey, 0x33);
    MM::MetaMetadataSet const narrowClass = durationClass(narrow);
    Md::MetadataSet set(narrow, &narrowClass, nullptr);
    Md::Visitors::GetNonConstElementVisitor<Md::SimpleElement> visitor;
    set.find(Kavrel::Metadata::Structural::StructuralMetadataULs::packageName())->accept(visitor);
    // A 1-byte item length reaches 255, and 150 UTF-16 characters need 300 bytes.
    visitor.get()->set(std::unique_ptr<Types::SimpleDataType>(new Types::UTF16String(std::wstring(150, L'x').c_str())),
                       false);
    ByteFixtures::ByteSink sink;
    // The BER width of the set is left at its default, so what fails here is the length of the
    // single item, not the length of the whole set.
    EXPECT_EQ(L"Type size exceeded",
              messageOf<Exceptions::InvalidElementLength>([&] { set.serialize(sink, *dictionary, false); }));

    // A key with BER-coded item lengths cannot be written with items.
    KLV::Key const ber = withByte5(sequenceKey, 0x13);
    MM::MetaMetadataSet const berClass = durationClass(ber);
    Md::MetadataSet berSet(ber, &berClass, nullptr);
    setDuration(berSet, 1);
    EXPECT_EQ(L"Lenght of local elements differs from 1, 2, 4.",
              messageOf<Exceptions::Assertion>([&] { berSet.serialize(sink, *dictionary, false); }));

    // A label without a tag in the primer.
    std::unique_ptr<Md::PartitionDictionary> bare(
        new Md::PartitionDictionary(Kavrel::MetaMetadata::standardDictionary(), std::unique_ptr<Packs::PrimerPack>(new Packs::PrimerPack())));
    // The key and class are the ordinary ones. The empty primer is what makes this set unwritable:
    // the Duration has a value but no tag to write it under.
    Md::MetadataSet plain(sequenceKey, Kavrel::MetaMetadata::standardDictionary()->find(sequenceKey), nullptr);
    setDuration(plain, 1);
    EXPECT_THROW(plain.serialize(sink, *bare, false), Exceptions::LocalTagNotFound);
}

// Keys made in memory with 1- or 4-byte tags: items carry 2-byte tags, so
// the lengths would not match them.
TEST(MetadataSetWriting, KeysWithOneOrFourByteTagsAreRefusedWhenTheyHaveItems)
{
    std::unique_ptr<Md::PartitionDictionary> dictionary = partition();
    // In the usable codes 0x33, 0x53 and 0x73, bits 4 and 3 are binary 10. In these four they are
    // 00, 11, 01 and 11, so the key promises tags that are not 2 bytes wide.
    for (unsigned char byte5 : {0x43, 0x5b, 0x4b, 0x7b})
    {
        KLV::Key const key = withByte5(sequenceKey, byte5);
        MM::MetaMetadataSet const setClass = durationClass(key);
        Md::MetadataSet set(key, &setClass, nullptr);
        // Without items, lengths and items agree.
        EXPECT_EQ(keyBytes(key) + hex("83 00 00 00"), written(set, *dictionary, true)) << int(byte5);
        // One filled element turns the set that was just written without trouble into one that is
        // refused.
        setDuration(set, 1);
        ByteFixtures::ByteSink sink;
        EXPECT_EQ(L"Invalid Metadata Set local field length or length field length",
                  messageOf<Exceptions::InvalidMetadataSet>([&] { set.serialize(sink, *dictionary, false); }))
            << int(byte5);
        EXPECT_TRUE(sink.bytes().empty());
        // Asking for the size fails as well, so a caller that reserves room first learns of the
        // problem before writing.
        EXPECT_THROW(set.serializedSize(false), Exceptions::InvalidMetadataSet);
    }
}

TEST(MetadataSetWriting, InvalidElementsAreMadeAndRemovedByTheClient)
{
    std::unique_ptr<Md::PartitionDictionary> dictionary = partition();
    Md::MetadataSet set(sequenceKey, Kavrel::MetaMetadata::standardDictionary()->find(sequenceKey), nullptr);
    Bytes const tagBytes = hex("80 99");
    // The set hands back a plain pointer and the test does not delete it. The attribute stands for
    // tag 80 99, which the primer did not resolve.
    Md::Element* element = set.createInvalidElement(SharedPtr<MM::AbstractMetaAttribute const>(
        new MM::UnknownAttribute(tagOf(tagBytes), MM::UnknownAttribute::REASON_NOT_IN_PRIMER)));
    ASSERT_NE(nullptr, element);
    EXPECT_TRUE(element->empty());
    EXPECT_EQ(1u, set.invalidSize());
    EXPECT_EQ(element, *set.invalidBegin());
    EXPECT_EQ(&set, &element->metadataSet());

    // An invalid element of a known property is of that property's kind.
    Md::Element* uid = set.createInvalidElement(
        SharedPtr<MM::AbstractMetaAttribute const>(Kavrel::MetaMetadata::standardDictionary()->find(sequenceKey)->findMetaAttribute(
            Kavrel::Metadata::Structural::StructuralMetadataULs::structuralComponents())));
    // StructuralComponents is an array of references, so the visitor for that kind of element must
    // find it even though the element sits in the invalid list.
    Md::Visitors::GetElementVisitor<Md::ArrayReferenceElement> array;
    uid->accept(array);
    EXPECT_NE(nullptr, array.get());
    EXPECT_EQ(2u, set.invalidSize());

    // After this the old pointer is used just as something to look up, in the second removal that
    // must fail. The test does not read through it again.
    set.removedInvalidElement(element);
    EXPECT_EQ(1u, set.invalidSize());
    EXPECT_EQ(uid, *set.invalidBegin());
    EXPECT_EQ(L"Element not found in Invalid Element list!",
              messageOf<Exceptions::NotFound>([&] { set.removedInvalidElement(element); }));
    // A regular element of the same set is not in the invalid list, so asking to remove it must
    // also fail.
    Md::Element const* valid = set.find(Kavrel::Metadata::Structural::StructuralMetadataULs::duration());
    EXPECT_THROW(set.removedInvalidElement(valid), Exceptions::NotFound);
    // Key and length alone: neither the remaining invalid element nor the empty regular ones add
    // bytes.
    EXPECT_EQ(20u, set.serializedSize(true));
}

} // namespace
