/*
 * Checks the bytes an element writes as one item: a two-byte tag, a length of one, two or four
 * bytes, then the value. The tag comes from the primer for attributes with a label, and from the
 * attribute itself when that is unknown. Sizes on both sides of each limit show where a width
 * stops being enough. The refusal tests also look at the sink afterwards, because a failed write
 * must leave no partial item behind. The last test covers what a partition dictionary requires and
 * how it maps labels to tags.
 */
#include <Kavrel/DataIO/Memory/MemoryDataSink.h>
#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/Exceptions/InvalidElementLength.h>
#include <Kavrel/Exceptions/InvalidLength.h>
#include <Kavrel/Exceptions/LocalTagNotFound.h>
#include <Kavrel/MetaMetadata/MisplacedAttribute.h>
#include <Kavrel/MetaMetadata/UnknownAttribute.h>
#include <Kavrel/Metadata/BatchElement.h>
#include <Kavrel/Metadata/GetLocalTagVisitor.h>
#include <Kavrel/Metadata/SimpleElement.h>
#include <Kavrel/Types/Batch.h>
#include <Kavrel/Types/DataStream.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UTF16String.h>

#include "ElementFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Kavrel;
using namespace ElementFixtures;
using ByteFixtures::hex;
using ByteFixtures::operator+;
using ByteFixtures::messageOf;

namespace
{

class ElementSerializeTest : public ::testing::Test
{
protected:
    ElementSerializeTest() : set_(makeSet(*owner_.dictionary(), holderKey(), nullptr, 0)) {}

    Md::SimpleElement& title() { return element<Md::SimpleElement>(*set_, TITLE); }
    Md::PartitionDictionary const& dictionary() { return owner_.partitionDictionary(); }

    /// Title of 149 UTF-16 units and the terminating one: 300 bytes.
    void longTitle()
    {
        title().set(
            std::unique_ptr<Types::SimpleDataType>(new Types::UTF16String(std::wstring(149, L'a').c_str())), false);
    }

    // owner_ has to stay declared before set_: members are initialised in this order, and the
    // constructor builds set_ from the dictionary of owner_. The set gets no owner, so its changes
    // are not recorded in owner_.
    RecordingOwner owner_;
    std::unique_ptr<Md::MetadataSet> set_;
};

TEST_F(ElementSerializeTest, AnEmptyElementWritesNothingWhateverTheWidth)
{
    // Width 3 belongs in this list although it is refused once the element has a value. An element
    // without a value returns before the width is looked at.
    for (int width : {1, 2, 3, 4})
        EXPECT_TRUE(written(title(), dictionary(), width).empty());
}

TEST_F(ElementSerializeTest, TheLengthTakesTheWidthGiven)
{
    title().set(std::unique_ptr<Types::SimpleDataType>(new Types::UTF16String(L"AB")), false);
    Bytes const value = hex("0041 0042 0000");
    // The length counts the value alone, not the tag or itself. "AB" and its terminator are three
    // UTF-16 units, so 6 bytes, and with width 1 the whole item is 80 02 06 00 41 00 42 00 00.
    EXPECT_EQ(tagBytes(TITLE) + hex("06") + value, written(title(), dictionary(), 1));
    EXPECT_EQ(tagBytes(TITLE) + hex("0006") + value, written(title(), dictionary(), 2));
    EXPECT_EQ(tagBytes(TITLE) + hex("00000006") + value, written(title(), dictionary(), 4));
}

TEST_F(ElementSerializeTest, AnotherWidthIsRefusedBeforeAnythingIsWritten)
{
    // The value is needed here, since an empty element would write nothing and never reach the
    // check of the width.
    title().set(std::unique_ptr<Types::SimpleDataType>(new Types::UTF16String(L"A")), false);
    DataIO::Memory::MemoryDataSink sink;
    EXPECT_EQ(L"Lenght of local elements differs from 1, 2, 4.",
              messageOf<Exceptions::Assertion>([&] { title().serialize(sink, dictionary(), 3); }));
    EXPECT_EQ(0u, sink.serializedSize());
}

TEST_F(ElementSerializeTest, ALengthTooLargeForItsWidthIsRefusedBeforeTheTag)
{
    longTitle();
    DataIO::Memory::MemoryDataSink sink;
    // One length byte holds at most 255, and the title takes 300 bytes.
    EXPECT_EQ(L"Type size exceeded",
              messageOf<Exceptions::InvalidElementLength>([&] { title().serialize(sink, dictionary(), 1); }));
    EXPECT_EQ(0u, sink.serializedSize());
    Bytes const bytes = written(title(), dictionary(), 2);
    // The 304 bytes are 2 for the tag, 2 for the length and 300 for the value. The length 300 is
    // 0x012c, and 00 61 is the first letter, high byte first.
    ASSERT_EQ(304u, bytes.size());
    EXPECT_EQ(tagBytes(TITLE) + hex("01 2c 00 61"), Bytes(bytes.begin(), bytes.begin() + 6));
}

TEST_F(ElementSerializeTest, EachWidthTakesLengthsUpToItsLargestAndRefusesLongerOnesUntouched)
{
    // Opaque values under an unknown attribute, which checks no type.
    unsigned char const tagOf[2] = {0x7f, 0x02};
    SharedPtr<MM::AbstractMetaAttribute const> const attribute(
        new MM::UnknownAttribute(Types::LocalTag(tagOf), MM::UnknownAttribute::REASON_NOT_IN_DICTIONARY));
    struct Case
    {
        int width;
        unsigned int size;
        char const* header; // tag and length as written; null for a refusal
    };
    // The sizes sit on the limits: 255 is ff and still fits one byte, 256 needs two, 65535 is ffff
    // and still fits two, and 65536 does not. Size 65535 at width 4 shows the length padded with
    // leading zeros.
    Case const cases[] = {
        {1, 255, "7f02 ff"},
        {1, 256, nullptr},
        {2, 256, "7f02 0100"},
        {2, 65535, "7f02 ffff"},
        {4, 65535, "7f02 0000ffff"},
        {2, 65536, nullptr},
    };
    for (Case const& c : cases)
    {
        // The fill byte occurs in none of the headers, so a header one byte too long or too short
        // shows up in the comparisons below.
        std::vector<unsigned char> const bytes(c.size, 0x5a);
        Md::SimpleElement opaque(std::unique_ptr<Types::SimpleDataType>(new Types::DataStream(bytes.data(), c.size)),
                                 attribute, *set_);
        DataIO::Memory::MemoryDataSink sink;
        if (c.header == nullptr)
        {
            // A refused case has no header to compare with, so it ends here, before the null
            // pointer could reach hex.
            EXPECT_EQ(L"Type size exceeded", messageOf<Exceptions::InvalidElementLength>(
                                                 [&] { opaque.serialize(sink, dictionary(), c.width); }))
                << c.width << " " << c.size;
            EXPECT_EQ(0u, sink.serializedSize());
            continue;
        }
        Bytes const header = hex(c.header);
        Bytes const item = written(opaque, dictionary(), c.width);
        // This has to stop the test on a mismatch, because the iterators below would run past the
        // end of a shorter item.
        ASSERT_EQ(header.size() + c.size, item.size()) << c.width << " " << c.size;
        EXPECT_EQ(header, Bytes(item.begin(), item.begin() + header.size())) << c.width << " " << c.size;
        EXPECT_EQ(bytes, Bytes(item.begin() + header.size(), item.end())) << c.width << " " << c.size;
    }

    // A single value cannot tell a size beyond 16 bits: refused, never
    // written with a truncated length, also where the width would take it.
    std::vector<unsigned char> const bytes(65536, 0x5a);
    // The low 16 bits of 65536 are all zero, so a truncated length would read as 0. Four bytes
    // could hold 0x00010000, yet the write fails, and with InvalidLength instead of the
    // InvalidElementLength seen at width 2.
    Md::SimpleElement opaque(std::unique_ptr<Types::SimpleDataType>(new Types::DataStream(bytes.data(), 65536)),
                             attribute, *set_);
    DataIO::Memory::MemoryDataSink sink;
    EXPECT_THROW(opaque.serialize(sink, dictionary(), 4), Exceptions::InvalidLength);
    EXPECT_EQ(0u, sink.serializedSize());
}

TEST_F(ElementSerializeTest, AnElementWithoutAnAttributeCannotBeWritten)
{
    Md::SimpleElement bare(std::unique_ptr<Types::SimpleDataType>(new Types::UInt32(1)),
                           SharedPtr<MM::AbstractMetaAttribute const>(), *set_);
    DataIO::Memory::MemoryDataSink sink;
    EXPECT_EQ(L"px_ != 0", messageOf<Exceptions::Assertion>([&] { bare.serialize(sink, dictionary(), 2); }));
    EXPECT_EQ(0u, sink.serializedSize());
}

TEST_F(ElementSerializeTest, ALabelThePrimerLacksWritesNothing)
{
    title().set(std::unique_ptr<Types::SimpleDataType>(new Types::UTF16String(L"A")), false);
    // The schema still knows the label of TITLE, and only the primer lacks it, so the failure
    // comes from the lookup of the tag.
    Md::PartitionDictionary empty(owner_.dictionary(),
                                  std::unique_ptr<Packs::PrimerPack>(new Packs::PrimerPack()));
    DataIO::Memory::MemoryDataSink sink;
    EXPECT_EQ(L"No LocalTag defined for this UniversalLabel",
              messageOf<Exceptions::LocalTagNotFound>([&] { title().serialize(sink, empty, 2); }));
    EXPECT_EQ(0u, sink.serializedSize());
}

TEST_F(ElementSerializeTest, AnUnknownAttributeKeepsTheTagItWasReadWith)
{
    unsigned char const bytes[2] = {0x7f, 0x01};
    Md::SimpleElement unknown(std::unique_ptr<Types::SimpleDataType>(new Types::UInt32(1)),
                              SharedPtr<MM::AbstractMetaAttribute const>(new MM::UnknownAttribute(
                                  Types::LocalTag(bytes), MM::UnknownAttribute::REASON_NOT_IN_DICTIONARY)),
                              *set_);
    // With no tags in the primer, 7f01 can only come from the attribute. A lookup by label would
    // fail as in the test before.
    Md::PartitionDictionary empty(owner_.dictionary(),
                                  std::unique_ptr<Packs::PrimerPack>(new Packs::PrimerPack()));
    EXPECT_EQ(hex("7f01 0004 00000001"), written(unknown, empty));
}

TEST_F(ElementSerializeTest, AMisplacedAttributeIsWrittenUnderThePrimersTagOfItsLabel)
{
    Md::SimpleElement misplaced(std::unique_ptr<Types::SimpleDataType>(new Types::UInt32(2)),
                                SharedPtr<MM::AbstractMetaAttribute const>(new MM::MisplacedAttribute(
                                    *owner_.dictionary()->findMetaElement(label(MISPLACED)))),
                                *set_);
    // MISPLACED is in no class, but fullPrimer gives it a tag like any other property. Its number
    // is 10, so the item starts with 80 0a.
    EXPECT_EQ(tagBytes(MISPLACED) + hex("0004 00000002"), written(misplaced, dictionary()));
}

TEST_F(ElementSerializeTest, AnEmptyBatchIsWrittenAsItsHeader)
{
    Md::BatchElement& labels = element<Md::BatchElement>(*set_, LABELS);
    // A batch without items is still a value, unlike an element that has none. Its header is the
    // item count 0 and the item size 16, eight bytes in all, so the item takes 12 bytes.
    labels.set(std::unique_ptr<Types::Collection>(new Types::Batch(16)));
    EXPECT_EQ(tagBytes(LABELS) + hex("0008 00000000 00000010"), written(labels, dictionary()));
}

TEST_F(ElementSerializeTest, TheTagVisitorStartsAtTheNullTag)
{
    Md::GetLocalTagVisitor visitor(dictionary());
    EXPECT_EQ(0, visitor.localTag()[0]);
    EXPECT_EQ(0, visitor.localTag()[1]);
    attributeOf(owner_.dictionary(), COUNT)->accept(visitor);
    EXPECT_EQ(tag(COUNT), visitor.localTag());
}

TEST(PartitionDictionary, NeedsADictionaryAndAPrimer)
{
    // Each argument is left out in turn while the other one is valid, so each message belongs to
    // its own check.
    EXPECT_EQ(L"dictionary.get () != 0",
              messageOf<Exceptions::Assertion>([] {
                  Md::PartitionDictionary(SharedPtr<MM::Dictionary>(),
                                          std::unique_ptr<Packs::PrimerPack>(new Packs::PrimerPack()));
              }));
    EXPECT_EQ(L"primer.get () != 0", messageOf<Exceptions::Assertion>(
                                         [] { Md::PartitionDictionary(buildSchema(), nullptr); }));
    Md::PartitionDictionary dictionary(buildSchema(), fullPrimer());
    EXPECT_EQ(tag(TITLE), *dictionary.find(label(TITLE)));
    // The count is 11: the primer covers InstanceUID and MISPLACED as well, not just the members
    // of the holder class.
    EXPECT_EQ(unsigned(PROPERTY_COUNT), dictionary.primer().count());
}

} // namespace
