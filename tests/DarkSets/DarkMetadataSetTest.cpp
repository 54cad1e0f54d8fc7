// Sets kept as the bytes they were read with, and the view that puts them
// beside metadata sets.

#include <Kavrel/DataIO/DataSource.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/MetaMetadata/UnknownAttribute.h>
#include <Kavrel/Metadata/DarkMetadataSet.h>
#include <Kavrel/Metadata/GenericMetadataSet.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/SimpleElement.h>
#include <Kavrel/Packs/PrimerPack.h>
#include <Kavrel/Types/UUID.h>
#include <Kavrel/Types/Unknown.h>

#include "ByteFixtures.h"
#include "DarkSetFixtures.h"
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include "DictionaryFacts.h"
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace
{

using namespace Kavrel;
using ByteFixtures::Bytes;
using ByteFixtures::hex;
using ByteFixtures::messageOf;
using ByteFixtures::operator+;
using DarkSetFixtures::readDark;
namespace Md = Kavrel::Metadata;
namespace MM = Kavrel::MetaMetadata;

// A private-range local-set key the standard dictionary lacks.
Bytes const DARK_KEY = hex("06 0e 2b 34 02 53 01 01 0e 7e 01 02 03 04 05 00");

// Runs the set's own serialize into a memory sink, so the result is the whole packet: 16-byte key,
// length field, then value.
Bytes written(Md::DarkMetadataSet const& dark)
{
    ByteFixtures::ByteSink sink;
    dark.serialize(sink);
    return sink.bytes();
}

// Copies only the value bytes out of the slice the set holds; key and length are left out, unlike
// written.
Bytes valueOf(Md::DarkMetadataSet const& dark)
{
    return Bytes(dark.value()->begin(), dark.value()->end());
}

/// A slice holding bytes.
std::unique_ptr<DataIO::Slice> sliceOf(Bytes const& bytes)
{
    // The holder keeps the block alive while it is filled. The slice then counts its own
    // reference, so the block survives when the holder goes at the end of this function.
    DataIO::BlockHolder block = DataIO::Memory::MemoryBlockFactory::instance()->create(bytes.size());
    std::copy(bytes.begin(), bytes.end(), block.block()->buffer());
    return std::unique_ptr<DataIO::Slice>(new DataIO::Slice(block.block(), 0, bytes.size()));
}

// Each case builds a packet by hand, reads it and writes it again. A short value in a long length
// field must keep the long field: a set that recoded 83 00 00 05 as 05 would still hold the right
// value but change the file.
TEST(DarkMetadataSet, IsWrittenBackByteForByteInTheWidthItWasReadWith)
{
    struct Case
    {
        char const* what;
        // The expected berLength is the size of this field as a whole, first byte included: 83 00
        // 00 05 announces three more bytes, so the width is 4.
        Bytes length; // the BER length as in the file
        Bytes value;
    };
    // The announced length has to match the value by hand: 83 01 00 00 is 0x10000, the 65536 bytes
    // of the last case. In the case that does not parse, 3c 0a 05 is too short for a 2-byte tag
    // with a 2-byte length, which must not matter to a set that is kept as bytes.
    Case const cases[] = {
        {"1-byte length", hex("05"), hex("3c 0a 00 01 ff")},
        {"4-byte length where 1 byte would do", hex("83 00 00 05"), hex("3c 0a 00 01 ff")},
        {"9-byte length", hex("88 00 00 00 00 00 00 00 02"), hex("ab cd")},
        {"1-byte length of 0", hex("00"), Bytes()},
        {"4-byte length of 0", hex("83 00 00 00"), Bytes()},
        {"items that do not parse", hex("82 00 03"), hex("3c 0a 05")},
        {"a long value", hex("83 01 00 00"), Bytes(0x10000, 0x5a)},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.what);
        Bytes const file = DARK_KEY + c.length + c.value;
        std::unique_ptr<Md::DarkMetadataSet> dark = readDark(file);
        EXPECT_EQ(KLV::Key(DARK_KEY.data()), dark->key());
        EXPECT_EQ(c.length.size(), dark->berLength());
        EXPECT_EQ(c.value, valueOf(*dark));
        EXPECT_EQ(file, written(*dark));
        // The size is 16 for the key, plus the width read, plus the value: 16 + 4 + 5 = 25 for the
        // second case.
        EXPECT_EQ(file.size(), dark->serializedSize());
    }
    // The edge the Part names: 1-byte 0x00 gives 17 bytes.
    EXPECT_EQ(17u, readDark(DARK_KEY + hex("00"))->serializedSize());
}

TEST(DarkMetadataSet, OwnsItsBytes)
{
    Bytes file = DARK_KEY + hex("03 01 02 03");
    std::unique_ptr<Md::DarkMetadataSet> dark = readDark(file);
    // Overwriting the input after the read shows up in valueOf if the set still points into the
    // caller's buffer.
    std::fill(file.begin(), file.end(), 0);
    EXPECT_EQ(hex("01 02 03"), valueOf(*dark));
}

// The constructor starts where the value's read position stands, not at its first byte. Two of
// five bytes are read beforehand, so the set holds the other three.
TEST(DarkMetadataSet, TakesWhatIsLeftOfAValue)
{
    Bytes const bytes = hex("01 02 03 04 05");
    ByteFixtures::ValueOver over(bytes);
    unsigned char first[2];
    over.value().readValue(first, 2);
    // The 2 is the width of the whole length field, which is why three bytes are later written
    // with 81 03 and not with 03.
    Md::DarkMetadataSet dark(KLV::Key(DARK_KEY.data()), 2, over.value());
    EXPECT_EQ(hex("03 04 05"), valueOf(dark));
    EXPECT_EQ(DARK_KEY + hex("81 03 03 04 05"), written(dark));
    // Building the set uses up the value, so a second set made from it would find no bytes left.
    EXPECT_EQ(0u, over.value().remaining());
}

// The constructor must throw when the source ends before the announced length, and the exception
// has to hand over what was read until then.
TEST(DarkMetadataSet, ACutOffValueIsAnErrorCarryingEveryByteRead)
{
    // Announced far beyond what the source holds: the bytes are sized by
    // what arrives, and nothing is kept of a set that was cut off.
    struct Case
    {
        char const* what;
        unsigned long long announced;
        std::size_t held;
    };
    // The two huge lengths matter because a buffer allocated from the announced size would fail
    // before a byte is read. With 1 << 40 announced and 200000 held, the bytes must also be
    // gathered over several reads and still arrive in order.
    Case const cases[] = {
        {"a few bytes short", 10, 7},
        {"nothing there", 100, 0},
        {"more than a read step held", 1ull << 40, 200000},
        {"the largest length", ~0ull, 3},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.what);
        Bytes held(c.held);
        // The pattern wraps at 256, but neighbouring bytes differ, so swapped or misplaced bytes
        // show in the comparison below.
        for (std::size_t i = 0; i < held.size(); ++i)
            held[i] = static_cast<unsigned char>(i * 7);
        ByteFixtures::ValueOver over(held, c.announced);
        BYTE_FIXTURES_EXPECT_THROW(Md::DarkMetadataSet(KLV::Key(DARK_KEY.data()), 4, over.value()),
                                   Exceptions::InvalidLength, "Invalid data size in Value",
                                   EXPECT_EQ(held, ByteFixtures::carried(caught)));
    }
}

// Replacing the value keeps the width that was read. One length byte codes at most 127, so 200
// bytes are accepted by the setter and refused only when the set is written.
TEST(DarkMetadataSet, AWidthThatCannotHoldTheValueIsRefused)
{
    std::unique_ptr<Md::DarkMetadataSet> dark = readDark(DARK_KEY + hex("01 aa"));
    dark->value(sliceOf(Bytes(200, 1)));
    EXPECT_EQ(200u, dark->value()->size());
    ByteFixtures::ByteSink sink;
    EXPECT_EQ(L"BER size not big enough to hold value length",
              messageOf<Exceptions::InvalidFormat>([&] { dark->serialize(sink); }));
    // The key is written before the length is coded.
    EXPECT_EQ(DARK_KEY, sink.bytes());

    // 127 still fits one byte.
    dark->value(sliceOf(Bytes(127, 2)));
    // The earlier failure leaves the set usable: with a value that fits, the same object writes
    // normally again.
    EXPECT_EQ(DARK_KEY + hex("7f") + Bytes(127, 2), written(*dark));
    EXPECT_EQ(16u + 1 + 127, dark->serializedSize());
}

// The constructor accepts any of these widths; they are refused by serialize. Width 0 trips an
// assertion, while width 10 is a format error, one more than the 9 bytes that a first byte and an
// 8-byte length take.
TEST(DarkMetadataSet, WidthsItCannotWrite)
{
    Bytes const bytes = hex("aa");
    ByteFixtures::ValueOver zero(bytes);
    Md::DarkMetadataSet none(KLV::Key(DARK_KEY.data()), 0, zero.value());
    ByteFixtures::ByteSink sink;
    EXPECT_EQ(L"metadataSetLengthFieldLength > 0", messageOf<Exceptions::Assertion>([&] { none.serialize(sink); }));
    // As with a value that is too long, the key is already in the sink when the length is refused,
    // so a caller that catches the error has a partial packet in its output.
    EXPECT_EQ(DARK_KEY, sink.bytes());

    ByteFixtures::ValueOver ten(bytes);
    Md::DarkMetadataSet wide(KLV::Key(DARK_KEY.data()), 10, ten.value());
    ByteFixtures::ByteSink other;
    EXPECT_EQ(L"Invalid BER size", messageOf<Exceptions::InvalidFormat>([&] { wide.serialize(other); }));
}

// A new value changes the coded length but not its width: 83 00 00 01 becomes 83 00 00 02, still
// four bytes.
TEST(DarkMetadataSet, ReplacingTheValue)
{
    std::unique_ptr<Md::DarkMetadataSet> dark = readDark(DARK_KEY + hex("83 00 00 01 aa"));
    dark->value(sliceOf(hex("01 02")));
    EXPECT_EQ(DARK_KEY + hex("83 00 00 02 01 02"), written(*dark));
    // The slice it holds, handed back, stays as it is.
    DataIO::Slice* held = const_cast<DataIO::Slice*>(dark->value());
    // The temporary pointer claims a slice the set already owns. The setter has to notice that
    // both are the same object; deleting the old slice first would leave it holding freed memory.
    dark->value(std::unique_ptr<DataIO::Slice>(held));
    EXPECT_EQ(held, dark->value());
    EXPECT_EQ(hex("01 02"), valueOf(*dark));
    EXPECT_EQ(L"slice.get () != 0",
              messageOf<Exceptions::Assertion>([&] { dark->value(std::unique_ptr<DataIO::Slice>()); }));
    // The null pointer is refused before the current slice is given up, so the set keeps its old
    // value.
    EXPECT_EQ(held, dark->value());
}

// Provides a metadata set with one filled element, its InstanceUID, and a partition dictionary
// whose primer maps that element's tag. The expected bytes in the tests below follow from exactly
// this content.
class GenericMetadataSetTest : public ::testing::Test
{
protected:
    GenericMetadataSetTest()
        : primer_(new Packs::PrimerPack()),
          set_(Kavrel::Metadata::Structural::StructuralMetadataKeys::identification(),
               Kavrel::MetaMetadata::standardDictionary()->find(Kavrel::Metadata::Structural::StructuralMetadataKeys::identification()), nullptr)
    {
        // The tag has to be added before the next statement, which gives the primer away to the
        // dictionary. After that primer_ must not be used.
        primer_->add(DictionaryFacts::staticTag(Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID()), Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID());
        dictionary_.reset(new Md::PartitionDictionary(Kavrel::MetaMetadata::standardDictionary(), std::move(primer_)));
        unsigned char const uid[16] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
                                       0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f};
        dynamic_cast<Md::SimpleElement*>(set_.find(Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID()))
            ->set(std::unique_ptr<Types::SimpleDataType>(new Types::UUID(uid)), false);
    }

    std::unique_ptr<Packs::PrimerPack> primer_;
    std::unique_ptr<Md::PartitionDictionary> dictionary_;
    Md::MetadataSet set_;
};

// The view forwards to the set it was given and copies nothing, which the comparisons of addresses
// check for the set, its UID and its key.
TEST_F(GenericMetadataSetTest, OverAMetadataSet)
{
    std::unique_ptr<Md::GenericMetadataSet> generic(new Md::GenericMetadataSet(&set_));
    EXPECT_EQ(&set_, generic->metadataSet());
    EXPECT_EQ(nullptr, generic->darkMetadataSet());
    EXPECT_EQ(set_.instanceUID(), generic->instanceUID());
    // Without this check the comparison above would also pass if both pointers were null.
    EXPECT_NE(nullptr, generic->instanceUID());
    EXPECT_EQ(&set_.key(), &generic->key());

    ByteFixtures::ByteSink sink;
    generic->serialize(sink, *dictionary_, false);
    KLV::Key const key = Kavrel::Metadata::Structural::StructuralMetadataKeys::identification();
    // The length 0x14 is 20: a 2-byte tag, a 2-byte item length and the 16 bytes of the UID.
    Bytes const expected = Bytes(key.rawBuffer(), key.rawBuffer() + 16) +
                           hex("83 00 00 14  3c 0a 00 10 10 11 12 13 14 15 16 17 18 19 1a 1b 1c 1d 1e 1f");
    EXPECT_EQ(expected, sink.bytes());
    EXPECT_EQ(expected.size(), generic->serializedSize());
}

// The view's size takes no flag and counts invalid elements. It therefore matches the bytes
// written only when serialize is called with true; with false the output is smaller.
TEST_F(GenericMetadataSetTest, CountsInvalidElementsInItsSize)
{
    // An unknown item as loading keeps it: counted by serializedSize,
    // written only when asked.
    Md::Element* unknown = set_.createInvalidElement(Templates::SharedPtr<MM::AbstractMetaAttribute const>(
        new MM::UnknownAttribute(Types::LocalTag(hex("7f 01").data()), MM::UnknownAttribute::REASON_NOT_IN_PRIMER)));
    Bytes const item = hex("ab cd ef");
    dynamic_cast<Md::SimpleElement*>(unknown)->set(
        std::unique_ptr<Types::SimpleDataType>(new Types::Unknown(item.data(), 3)), false);

    Md::GenericMetadataSet generic(&set_);
    EXPECT_EQ(set_.serializedSize(true), generic.serializedSize());
    // The unknown item adds 7 bytes: 2 for the tag, 2 for its length and 3 for its value.
    EXPECT_EQ(set_.serializedSize(false) + 2 + 2 + 3, generic.serializedSize());
    ByteFixtures::ByteSink without;
    generic.serialize(without, *dictionary_, false);
    EXPECT_EQ(set_.serializedSize(false), without.bytes().size());
    ByteFixtures::ByteSink with;
    generic.serialize(with, *dictionary_, true);
    EXPECT_EQ(generic.serializedSize(), with.bytes().size());
    // Invalid elements come after the valid ones, so the item is found in the last 7 bytes.
    EXPECT_EQ(hex("7f 01 00 03 ab cd ef"), Bytes(with.bytes().end() - 7, with.bytes().end()));
}

// Over a dark set there is no parsed content to offer: the UID and the metadata set are null, and
// only key, size and bytes are forwarded.
TEST_F(GenericMetadataSetTest, OverADarkSet)
{
    Bytes const file = DARK_KEY + hex("82 00 02 ab cd");
    std::unique_ptr<Md::DarkMetadataSet> dark = readDark(file);
    // Held through the base, as clients that derive from it hold it.
    struct Derived : Md::GenericMetadataSet
    {
        Derived(Md::DarkMetadataSet const* d, bool* gone) : Md::GenericMetadataSet(d), gone_(gone) {}
        // The flag records that this destructor runs when the object is deleted through a pointer
        // to the base, which requires a virtual destructor there.
        ~Derived() override { *gone_ = true; }
        bool* gone_;
    };
    bool gone = false;
    std::unique_ptr<Md::GenericMetadataSet> generic(new Derived(dark.get(), &gone));
    EXPECT_EQ(nullptr, generic->instanceUID());
    EXPECT_EQ(nullptr, generic->metadataSet());
    EXPECT_EQ(dark.get(), generic->darkMetadataSet());
    EXPECT_EQ(dark->key(), generic->key());
    EXPECT_EQ(file.size(), generic->serializedSize());
    // Both flag values must give the same bytes, since a dark set has no elements that could be
    // left out.
    for (bool withInvalid : {false, true})
    {
        ByteFixtures::ByteSink sink;
        generic->serialize(sink, *dictionary_, withInvalid);
        EXPECT_EQ(file, sink.bytes());
    }
    generic.reset();
    EXPECT_TRUE(gone);
    // The dark set outlives its view.
    EXPECT_EQ(file, written(*dark));
}

// The casts choose between the two constructors, as a bare nullptr would fit both. Each one checks
// its own pointer, and the message tells which was missing.
TEST(GenericMetadataSet, NeedsASet)
{
    EXPECT_EQ(L"metadataSet != 0", messageOf<Exceptions::Assertion>([] {
                  Md::GenericMetadataSet(static_cast<Md::MetadataSet const*>(nullptr));
              }));
    EXPECT_EQ(L"darkMetadataSet != 0", messageOf<Exceptions::Assertion>([] {
                  Md::GenericMetadataSet(static_cast<Md::DarkMetadataSet const*>(nullptr));
              }));
}

} // namespace
