// Sets whose key the meta-dictionary lacks, read item by item, and the raw
// bytes they give way to when their items cannot be read.

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/MetaMetadata/MisplacedAttribute.h>
#include <Kavrel/MetaMetadata/UnknownAttribute.h>
#include <Kavrel/Metadata/DarkMetadataSet.h>
#include <Kavrel/Metadata/DarkParsedGroup.h>
#include <Kavrel/Metadata/Element.h>
#include <Kavrel/Metadata/GenericMetadataSet.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Packs/PrimerPack.h>
#include <Kavrel/Types/UUID.h>

#include "ByteFixtures.h"
#include "DarkSetFixtures.h"
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include "DictionaryFacts.h"
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{

using namespace Kavrel;
using ByteFixtures::Bytes;
using ByteFixtures::hex;
using ByteFixtures::operator+;
using DarkSetFixtures::readDark;
namespace Md = Kavrel::Metadata;
namespace MM = Kavrel::MetaMetadata;

/// A private-range key with the given byte 5 (the widths of its items).
Bytes darkKey(unsigned char layout)
{
    Bytes key = hex("06 0e 2b 34 02 53 01 01 0e 7e 01 02 03 04 05 00");
    // Counting from zero, byte 5 decides how items are split: in the tests below 0x33, 0x53 and
    // 0x73 go with 2-byte tags and item lengths of 1, 2 and 4 bytes.
    key[5] = layout;
    return key;
}

// The two labels differ only in their last byte. They go into the primer, so their tags resolve to
// a label, but that label then finds no definition in the dictionary.
Bytes const FOREIGN_A = hex("06 0e 2b 34 01 01 01 01 0e 7e 00 00 00 00 00 0a");
Bytes const FOREIGN_B = hex("06 0e 2b 34 01 01 01 01 0e 7e 00 00 00 00 00 0b");
Bytes const UID = hex("00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f");

// Shares one partition dictionary among the tests, which read a dark set, parse it into a group
// and compare what the group writes with the original bytes. The primer's entries decide how each
// item is classed, so changing them changes the expected reasons.
class DarkParsedGroupTest : public ::testing::Test
{
protected:
    DarkParsedGroupTest()
    {
        // 3c.0a is InstanceUID as the meta-dictionary has it; 80.00 and 80.02
        // stand for labels the meta-dictionary lacks; 80.01 is not there.
        std::unique_ptr<Packs::PrimerPack> primer(new Packs::PrimerPack());
        primer->add(DictionaryFacts::staticTag(Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID()), Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID());
        primer->add(Types::LocalTag(hex("80 00").data()), Types::UniversalLabel(FOREIGN_A.data()));
        primer->add(Types::LocalTag(hex("80 02").data()), Types::UniversalLabel(FOREIGN_B.data()));
        dictionary_.reset(new Md::PartitionDictionary(Kavrel::MetaMetadata::standardDictionary(), std::move(primer)));
    }

    // Gives null when the items cannot be read; the tests assert on that before they touch the
    // group.
    std::unique_ptr<Md::DarkParsedGroup> parse(Md::DarkMetadataSet const& raw)
    {
        return Md::DarkParsedGroup::parse(raw, *dictionary_, nullptr);
    }

    // Takes the base class, so a group is written through the ordinary MetadataSet serialisation.
    Bytes written(Md::MetadataSet const& set, bool withInvalid)
    {
        ByteFixtures::ByteSink sink;
        set.serialize(sink, *dictionary_, withInvalid);
        return sink.bytes();
    }

    // Null when the element's attribute is of another kind, such as the misplaced one an
    // InstanceUID gets.
    static MM::UnknownAttribute const* unknownOf(Md::Element const* element)
    {
        return dynamic_cast<MM::UnknownAttribute const*>(element->metaAttribute().get());
    }

    std::unique_ptr<Md::PartitionDictionary> dictionary_;
};

// With no definition for the set's key, even readable items go to the invalid list, in file order,
// and the count of valid elements stays 0.
TEST_F(DarkParsedGroupTest, ItemsTheMetaDictionaryLacksBecomeUnknownElements)
{
    Bytes const items = hex("80 00 00 02 aa bb  80 01 00 01 cc  80 02 00 03 dd ee ff");
    // The length 0x12 is 18: each item has 4 bytes of tag and length, so the items take 6, 5 and 7
    // bytes.
    Bytes const file = darkKey(0x53) + hex("83 00 00 12") + items;
    std::unique_ptr<Md::DarkMetadataSet> raw = readDark(file);
    std::unique_ptr<Md::DarkParsedGroup> group = parse(*raw);
    ASSERT_NE(nullptr, group);
    EXPECT_EQ(0u, group->size());
    EXPECT_EQ(nullptr, group->metaMetadataSet());
    ASSERT_EQ(3u, group->invalidSize());
    // Tag 80 01 fails at the first step, as the primer does not list it. The other two pass the
    // primer and fail at the dictionary.
    MM::UnknownAttribute::Reason const reasons[] = {MM::UnknownAttribute::REASON_NOT_IN_DICTIONARY,
                                                    MM::UnknownAttribute::REASON_NOT_IN_PRIMER,
                                                    MM::UnknownAttribute::REASON_NOT_IN_DICTIONARY};
    unsigned int const lengths[] = {2, 1, 3};
    for (unsigned int i = 0; i < 3; ++i)
    {
        Md::Element const* element = group->invalidBegin()[i];
        ASSERT_NE(nullptr, unknownOf(element));
        EXPECT_EQ(reasons[i], unknownOf(element)->reason());
        EXPECT_EQ(lengths[i], element->totalLength());
    }
    EXPECT_EQ(nullptr, group->instanceUID());
    EXPECT_EQ(4u, group->berLength());

    // With its items, as read; without, its key and a length of 0.
    EXPECT_EQ(file, written(*group, true));
    EXPECT_EQ(file.size(), group->serializedSize(true));
    // Dropping the items must also recode the length to 0, still in the 4-byte width that was
    // read.
    EXPECT_EQ(darkKey(0x53) + hex("83 00 00 00"), written(*group, false));
    // raw is left as it was.
    EXPECT_EQ(file.size(), raw->serializedSize());
}

// The dictionary knows InstanceUID, but this set has no definition that could contain it. The
// element is therefore filed as misplaced among the invalid ones, and the group must still find
// its identity there.
TEST_F(DarkParsedGroupTest, AKnownInstanceUIDGivesTheGroupAnIdentity)
{
    // The length 0x1a is 26: 4 + 16 for the UID item and 4 + 2 for the unknown one.
    Bytes const file = darkKey(0x53) + hex("1a") + hex("3c 0a 00 10") + UID + hex("80 00 00 02 aa bb");
    // The dark set is a temporary that is gone after this statement, so the group must not refer
    // to its bytes.
    std::unique_ptr<Md::DarkParsedGroup> group = parse(*readDark(file));
    ASSERT_NE(nullptr, group);
    ASSERT_EQ(2u, group->invalidSize());
    Md::Element const* misplaced = group->invalidBegin()[0];
    EXPECT_NE(nullptr, dynamic_cast<MM::MisplacedAttribute const*>(misplaced->metaAttribute().get()));
    ASSERT_NE(nullptr, group->instanceUID());
    EXPECT_EQ(Types::UUID(UID.data()), *group->instanceUID());
    EXPECT_EQ(1u, group->berLength());
    EXPECT_EQ(file, written(*group, true));

    Md::GenericMetadataSet generic(group.get());
    EXPECT_EQ(group->instanceUID(), generic.instanceUID());
    // The view counts invalid elements, and this group has no others, so its size equals that of
    // the whole file.
    EXPECT_EQ(file.size(), generic.serializedSize());
}

// The same item, tag 80 00 with value aa bb, is coded with each width. Writing must use the width
// given by the key, or the bytes would no longer match it.
TEST_F(DarkParsedGroupTest, ItemLengthsOfEveryAcceptedWidth)
{
    struct Case
    {
        unsigned char layout;
        Bytes items;
    };
    Case const cases[] = {
        {0x33, hex("80 00 02 aa bb")},
        {0x53, hex("80 00 00 02 aa bb")},
        {0x73, hex("80 00 00 00 00 02 aa bb")},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(int(c.layout));
        // One length byte is enough here, as the items take 5, 6 and 8 bytes.
        Bytes const file = darkKey(c.layout) + Bytes(1, static_cast<unsigned char>(c.items.size())) + c.items;
        std::unique_ptr<Md::DarkParsedGroup> group = parse(*readDark(file));
        ASSERT_NE(nullptr, group);
        ASSERT_EQ(1u, group->invalidSize());
        EXPECT_EQ(2u, group->invalidBegin()[0]->totalLength());
        EXPECT_EQ(file, written(*group, true));
    }
}

// Parsing is all or nothing. In the two cut-off cases the first item, 80 00 00 01 aa, is complete,
// yet the result is null and not a group with one element.
TEST_F(DarkParsedGroupTest, ALayoutThatCannotBeReadStaysRawBytes)
{
    // Nothing read is lost: the caller keeps the dark set as read.
    struct Case
    {
        char const* what;
        Bytes file;
    };
    // Each outer length matches its value, so readDark succeeds and the failure comes from the
    // items alone. In the last case, for example, 8 bytes hold one item of 5, a 2-byte tag and
    // only one of the two length bytes.
    Case const cases[] = {
        {"BER-coded item lengths (0x13)", darkKey(0x13) + hex("13 3c 0a 10") + UID},
        {"1-byte tags (0x23)", darkKey(0x23) + hex("03 0a 01 ff")},
        {"4-byte tags (0x5b)", darkKey(0x5b) + hex("07 00 00 3c 0a 00 01 ff")},
        {"not a local set", hex("06 0e 2b 34 01 01 01 01 0e 7e 01 02 03 04 05 00") + hex("02 ab cd")},
        {"cut off inside a tag", darkKey(0x53) + hex("06 80 00 00 01 aa 80")},
        {"cut off inside a length", darkKey(0x53) + hex("08 80 00 00 01 aa 80 00 00")},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Md::DarkMetadataSet> raw = readDark(c.file);
        EXPECT_EQ(nullptr, parse(*raw));
        ByteFixtures::ByteSink sink;
        raw->serialize(sink);
        EXPECT_EQ(c.file, sink.bytes());
    }
}

// No items is a valid layout: the result is an empty group, not the null that stands for
// unreadable items.
TEST_F(DarkParsedGroupTest, AnEmptyGroup)
{
    Bytes const file = darkKey(0x53) + hex("00");
    std::unique_ptr<Md::DarkParsedGroup> group = parse(*readDark(file));
    ASSERT_NE(nullptr, group);
    EXPECT_EQ(0u, group->invalidSize());
    EXPECT_EQ(file, written(*group, true));

    // Built in memory: BER width 4 and no elements.
    Md::DarkParsedGroup made(KLV::Key(darkKey(0x53).data()), nullptr);
    EXPECT_EQ(4u, made.berLength());
    // The key's 16 bytes plus a 4-byte length field, with no value.
    EXPECT_EQ(20u, made.serializedSize(false));
    EXPECT_EQ(darkKey(0x53) + hex("83 00 00 00"), written(made, true));
}

} // namespace
