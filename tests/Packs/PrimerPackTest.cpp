/*
 * Checks how a primer pack pairs two-byte local tags with 16-byte labels, comparing what it writes
 * byte for byte with hex text. Packs are filled with add or read from packets that primerBytes
 * builds; lookups then run from tag to label and back, and serialized turns a pack into bytes
 * again. The first pair of a tag or of a label wins the lookup, and a later one is reported as a
 * duplicate. Entries are written in tag order, 18 bytes each, behind an eight-byte header of entry
 * count and entry length.
 */
#include <Kavrel/Packs/PrimerPack.h>

#include "PacksTestSupport.h"

#include <gtest/gtest.h>

using namespace Kavrel;
using Packs::PrimerPack;
using PacksTest::Bytes;
using PacksTest::hex;
using PacksTest::join;

namespace
{

char const* const PRIMER_KEY = "060e2b34 02050101 0d010201 01050100";
// Labels of three header-metadata properties.
char const* const INSTANCE_UID = "060e2b34 01010101 01011502 00000000";
char const* const GENERATION_UID = "060e2b34 01010102 05200701 08000000";
char const* const LAST_MODIFIED = "060e2b34 01010102 07020110 02040000";

// High byte first, as the tag stands in the pack: 0x3c0a becomes 3c 0a.
Types::LocalTag tag(unsigned int value)
{
    unsigned char const bytes[2] = {static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
    return Types::LocalTag(bytes);
}

// The text must spell 16 bytes, since the label is built from a bare pointer that carries no
// length.
Types::UniversalLabel label(char const* text)
{
    Bytes const bytes = hex(text);
    return Types::UniversalLabel(bytes.data());
}

// Also holds every caller to a single write and to a serializedSize that matches the bytes. The
// checks are EXPECT because a fatal ASSERT cannot stand in a function that returns a value.
Bytes serialized(PrimerPack const& primer)
{
    PacksTest::ByteSink sink;
    primer.serialize(sink);
    EXPECT_EQ(sink.writes(), 1);
    EXPECT_EQ(sink.bytes().size(), primer.serializedSize());
    return sink.bytes();
}

/// A primer as a writer leaves it: entries in any order, BER width 2.
Bytes primerBytes(std::string const& header, std::string const& entries)
{
    Bytes const value = join(hex(header), hex(entries));
    Bytes klv = hex(PRIMER_KEY);
    klv.push_back(0x81);
    // One length byte follows 0x81, so the value may take at most 255 bytes. Three entries give 8
    // + 3 * 18 = 62, stated as 3e.
    klv.push_back(static_cast<unsigned char>(value.size()));
    return join(klv, value);
}

} // namespace

TEST(PrimerPackWriting, AnEmptyPrimerIsTwentyEightBytes)
{
    PrimerPack const primer;
    EXPECT_EQ(primer.berLength(), 4);
    EXPECT_EQ(primer.key(), KLV::Key(hex(PRIMER_KEY).data()));
    // 16 key bytes, 4 length bytes and the 8-byte header make 28. The entry length is stated as
    // 0x12, 18, even with no entries.
    EXPECT_EQ(serialized(primer), hex(std::string(PRIMER_KEY) + "83000008 00000000 00000012"));
}

TEST(PrimerPackAdding, ARepeatedTagKeepsItsFirstLabel)
{
    PrimerPack primer;
    primer.add(tag(0x3c0a), label(INSTANCE_UID));
    primer.add(tag(0x0102), label(GENERATION_UID));
    // The tag is taken, so this pair goes to the duplicates alone: the count stays 2 and its label
    // cannot be looked up.
    primer.add(tag(0x3c0a), label(LAST_MODIFIED));
    ASSERT_EQ(primer.count(), 2u);
    // Positions follow the tags, not the order of adding: 01.02 came second and stands first.
    EXPECT_EQ(primer.at(0).first, tag(0x0102));
    EXPECT_EQ(primer.at(1).second, label(INSTANCE_UID));
    ASSERT_EQ(primer.countDuplicates(), 1u);
    EXPECT_EQ(primer.atDuplicates(0).first, tag(0x3c0a));
    EXPECT_EQ(primer.atDuplicates(0).second, label(LAST_MODIFIED));
    EXPECT_EQ(primer.find(label(LAST_MODIFIED)), nullptr);
    // The length 0x2c is 8 + 2 * 18 = 44; the duplicate takes no room in the output.
    EXPECT_EQ(serialized(primer), hex(std::string(PRIMER_KEY) + "8300002c 00000002 00000012 0102" +
                                      GENERATION_UID + "3c0a" + INSTANCE_UID));
}

TEST(PrimerPackAdding, ASecondTagOfALabelIsWrittenButNotFoundByTheLabel)
{
    PrimerPack primer;
    primer.add(tag(0x8001), label(INSTANCE_UID));
    // Here the tag is new and the label is not, so the pair counts as an entry and as a duplicate
    // at once.
    primer.add(tag(0x8002), label(INSTANCE_UID));
    EXPECT_EQ(primer.count(), 2u);
    ASSERT_NE(primer.find(label(INSTANCE_UID)), nullptr);
    EXPECT_EQ(*primer.find(label(INSTANCE_UID)), tag(0x8001));
    ASSERT_NE(primer.find(tag(0x8002)), nullptr);
    EXPECT_EQ(*primer.find(tag(0x8002)), label(INSTANCE_UID));
    ASSERT_EQ(primer.countDuplicates(), 1u);
    EXPECT_EQ(primer.atDuplicates(0).first, tag(0x8002));
    EXPECT_EQ(serialized(primer).size(), 16u + 4 + 8 + 36);

    // Removing the label takes the entry of its first tag only.
    EXPECT_TRUE(primer.remove(label(INSTANCE_UID)));
    EXPECT_EQ(primer.count(), 1u);
    EXPECT_EQ(primer.find(tag(0x8001)), nullptr);
    EXPECT_NE(primer.find(tag(0x8002)), nullptr);
    EXPECT_EQ(primer.find(label(INSTANCE_UID)), nullptr);
    EXPECT_EQ(primer.countDuplicates(), 1u);
    // False although 80.02 still carries this label: remove goes by the label, and the label does
    // not pass on to its second tag.
    EXPECT_FALSE(primer.remove(label(INSTANCE_UID)));
    EXPECT_FALSE(primer.remove(label(LAST_MODIFIED)));
    EXPECT_EQ(primer.count(), 1u);
}

TEST(PrimerPackAdding, PositionsPastTheEndAreRefused)
{
    PrimerPack primer;
    primer.add(tag(0x3c0a), label(INSTANCE_UID));
    // With one entry, the count itself is the first position past the end.
    PACKS_EXPECT_THROW_MESSAGE(primer.at(primer.count()), Exceptions::IndexOutOfBounds,
                               "Trying to access an element beyond the end of the data");
    PACKS_EXPECT_THROW_MESSAGE(primer.atDuplicates(0), Exceptions::IndexOutOfBounds,
                               "Trying to access an element beyond the end of the data");
}

TEST(PrimerPackReading, ReadsEntriesInFileOrderAndWritesThemInTagOrder)
{
    Bytes const wire = primerBytes("00000003 00000012", std::string("3c0a") + INSTANCE_UID + "0102" + GENERATION_UID +
                                                            "3c0a" + LAST_MODIFIED);
    PacksTest::PacketOver klv(wire);
    // The header counts three entries, but the repeated 3c.0a becomes a duplicate on reading, just
    // as it does with add.
    PrimerPack const primer(klv.packet());
    EXPECT_EQ(primer.berLength(), 2);
    ASSERT_EQ(primer.count(), 2u);
    ASSERT_NE(primer.find(tag(0x3c0a)), nullptr);
    EXPECT_EQ(*primer.find(tag(0x3c0a)), label(INSTANCE_UID));
    ASSERT_NE(primer.find(label(GENERATION_UID)), nullptr);
    EXPECT_EQ(*primer.find(label(GENERATION_UID)), tag(0x0102));
    EXPECT_EQ(primer.find(tag(0x1234)), nullptr);
    ASSERT_EQ(primer.countDuplicates(), 1u);
    EXPECT_EQ(primer.atDuplicates(0).second, label(LAST_MODIFIED));

    // The length width that was read is kept, 81 2c and not 83 00002c, while the count changes
    // from 3 to 2.
    Bytes expected = hex(std::string(PRIMER_KEY) + "812c 00000002 00000012 0102" + GENERATION_UID + "3c0a" +
                         INSTANCE_UID);
    EXPECT_EQ(serialized(primer), expected);
}

TEST(PrimerPackReading, RefusesOtherKeysOtherEntryLengthsAndShortValues)
{
    Bytes wrongKey = primerBytes("00000000 00000012", "");
    // Alters only the last of the 16 key bytes, so nothing but the key can cause the refusal.
    wrongKey[15] = 0x01;
    PacksTest::PacketOver a(wrongKey);
    PACKS_EXPECT_THROW_MESSAGE(PrimerPack p(a.packet()), Exceptions::InvalidKey,
                               "Trying to create a Primer from a KLV with a invalid primerPack Key.");
    EXPECT_FALSE(Packs::isPrimerPack(KLV::Key(wrongKey.data())));

    // Entries of 20 bytes would pair each tag with the wrong label.
    Bytes const twenty =
        primerBytes("00000001 00000014", std::string("3c0a") + INSTANCE_UID + "0000");
    // The stated 0x14 agrees with the 2 + 16 + 2 bytes present, so the refusal rests on the entry
    // length and not on missing data.
    PacksTest::PacketOver b(twenty);
    try
    {
        PrimerPack p(b.packet());
        ADD_FAILURE() << "read";
    }
    catch (Exceptions::InvalidLength const& e)
    {
        EXPECT_NE(std::wstring(e.message()).find(L"entry length"), std::wstring::npos);
        // The exception carries the eight header bytes as they were read.
        EXPECT_EQ(PacksTest::carried(e), hex("00000001 00000014"));
    }

    // Without entries the stated length pairs nothing and is not held against
    // the primer; it is written back with the length of the entries it makes.
    for (char const* header : {"00000000 00000000", "00000000 00000014"})
    {
        SCOPED_TRACE(header);
        Bytes const empty = primerBytes(header, "");
        PacksTest::PacketOver e(empty);
        PrimerPack const p(e.packet());
        EXPECT_EQ(p.count(), 0u);
        EXPECT_EQ(serialized(p), hex(std::string(PRIMER_KEY) + "8108 00000000 00000012"));
    }

    // A count far beyond the entries present.
    Bytes const many = primerBytes("7fffffff 00000012", std::string("3c0a") + INSTANCE_UID);
    PacksTest::PacketOver c(many);
    PACKS_EXPECT_THROW_MESSAGE(PrimerPack p(c.packet()), Exceptions::InvalidLength, "Invalid data size in Value");

    // Three bytes cannot hold even the four-byte count.
    Bytes const noHeader = primerBytes("000000", "");
    PacksTest::PacketOver d(noHeader);
    PACKS_EXPECT_THROW_MESSAGE(PrimerPack p(d.packet()), Exceptions::InvalidLength, "Invalid data size in Value");
}

TEST(PrimerPackCopies, AreIndependent)
{
    PrimerPack original;
    original.add(tag(0x3c0a), label(INSTANCE_UID));
    original.berLength(1);
    PrimerPack copy(original);
    PrimerPack assigned;
    assigned = original;
    // Self-assignment must leave the entry and the width in place; the loop below checks both.
    assigned = assigned;
    // The original gains an entry and a duplicate only after both copies exist, so shared storage
    // would show as a count of 2 or a duplicate in them.
    original.add(tag(0x0102), label(GENERATION_UID));
    original.add(tag(0x0102), label(LAST_MODIFIED));
    for (PrimerPack const* p : {&copy, &assigned})
    {
        EXPECT_EQ(p->count(), 1u);
        EXPECT_EQ(p->countDuplicates(), 0u);
        EXPECT_EQ(p->find(label(GENERATION_UID)), nullptr);
        EXPECT_EQ(p->berLength(), 1);
    }
    EXPECT_EQ(original.count(), 2u);
}
