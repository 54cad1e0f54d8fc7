/*
 * Pins how a 16-byte KLV key is built, printed, compared and classified, with the index table
 * segment key as the common reference value. Text goes through the parsing constructor and is
 * compared with that key, while toString covers the opposite direction. The middle tests treat the
 * key as plain bytes: copying, ordering, bounds and reading from a Value. The later ones change or
 * spell out single bytes to show which of them decide field widths and predicate results. The last
 * test alters the process-wide fill item key and has to put it back before it ends.
 */
#include <Kavrel/KLV/Key.h>
#include <Kavrel/KLV/KeyPredicates.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Exceptions/Exceptions.h>

#include "KlvTestSources.h"

#include <gtest/gtest.h>

#include <type_traits>

#include <string>

using namespace Kavrel;
using KlvTest::Bytes;
using KlvTest::expectThrowWithMessage;
using KlvTest::hexBytes;

namespace
{

// Turns a spaced hex literal into a key. The constructor receives a bare pointer and no length, so
// the size check ties the literal to the 16 bytes a key holds. It is EXPECT_EQ because ASSERT_EQ
// returns without a value and does not compile in a function that returns one.
KLV::Key keyOf(char const* hex)
{
    Bytes const bytes = hexBytes(hex);
    EXPECT_EQ(bytes.size(), 16u);
    return KLV::Key(bytes.data());
}

KLV::Key const indexKey()
{
    return KLV::Key(KLV::INDEXTABLE_SEGMENT_KEY);
}

} // namespace

TEST(Key, PrintsEveryKnownForm)
{
    KLV::Key const key = indexKey();
    EXPECT_EQ(key.toString(Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL),
              L"06.0e.2b.34.02.53.01.01.0d.01.02.01.01.10.01.00");
    EXPECT_EQ(key.toString(Types::STRING_REPRESENTATION_SMPTE_GROUPED), L"060e2b34.02530101.0d010201.01100100");
    EXPECT_EQ(key.toString(Types::STRING_REPRESENTATION_SMPTE_URN),
              L"urn:smpte:ul:060e2b34.02530101.0d010201.01100100");
    EXPECT_EQ(key.toString(Types::STRING_REPRESENTATION_OID), L"1.3.53.2.83.1.1.13.1.2.1.1.16.1");
    EXPECT_EQ(key.toString(Types::STRING_REPRESENTATION_DEFAULT), L"1.3.53.2.83.1.1.13.1.2.1.1.16.1");
    // The values 1, 3 and 5 lie between the supported encodings, 8 and -1 outside them. The cast
    // lets such numbers reach toString, which has to throw rather than return some text.
    for (int encoding : {1, 3, 5, 8, -1})
        expectThrowWithMessage<Exceptions::InvalidFormat>(
            [&] { key.toString(static_cast<Types::StringRepresentationEncodingType>(encoding)); },
            L"Don't know how to represent Key in the given string representation format");
}

TEST(Key, ParsesEveryKnownForm)
{
    // Names what a row should end in, either the index key or one particular exception and
    // message. Several outcomes share an exception type, so the message is what tells them apart.
    enum Outcome
    {
        INDEX_KEY,
        NOT_ENOUGH_DATA,
        NON_HEX,
        SEPARATOR_IS_HEX,
        INITIAL_ARCS,
        UNKNOWN_FORM
    };
    struct Row
    {
        wchar_t const* text;
        // Kept as an int so that rows can hold encodings with no parser. Here 0 reads dotted
        // hexadecimal, 2 and 4 both read an OID, 6 the URN and 7 the grouped form.
        int encoding;
        Outcome outcome;
    };
    // The failing rows differ from a good text in one respect. Fifteen byte pairs are too few; in
    // "0x" the second digit is not hexadecimal; 1.3.52 breaks the fixed opening arcs; and
    // "060e2b340..." has the digit 0 at index 8, where the grouped form needs a separator. The URN
    // prefix is 13 characters long, so "urn:smpte:u" with 11 ends inside it and "urn:smpte:ul:"
    // ends right after it; both must be reported as too short.
    Row const rows[] = {
        {L"06.0e.2b.34.02.53.01.01.0d.01.02.01.01.10.01.00", 0, INDEX_KEY},
        {L"06 0E 2B 34 02 53 01 01 0D 01 02 01 01 10 01 00", 0, INDEX_KEY},
        {L"06.0e.2b.34.02.53.01.01.0d.01.02.01.01.10.01", 0, NOT_ENOUGH_DATA},
        {L"06.0e.2b.34.02.53.01.01.0d.01.02.01.01.10.01.0x", 0, NON_HEX},
        {L"1.3.53.2.83.1.1.13.1.2.1.1.16.1", 2, INDEX_KEY},
        {L"1.3.53.2.83.1.1.13.1.2.1.1.16.1", 4, INDEX_KEY},
        {L"1.3.52.2.83", 2, INITIAL_ARCS},
        {L"060e2b34.02530101.0d010201.01100100", 7, INDEX_KEY},
        {L"060E2B34-02530101-0D010201-01100100", 7, INDEX_KEY},
        {L"060e2b34002530101.0d010201.01100100", 7, SEPARATOR_IS_HEX},
        {L"060e2b34.02530101.0d010201.011001", 7, NOT_ENOUGH_DATA},
        {L"urn:smpte:ul:060e2b34.02530101.0d010201.01100100", 6, INDEX_KEY},
        // The prefix is skipped, not compared.
        {L"xxxxxxxxxxxxx060e2b34.02530101.0d010201.01100100", 6, INDEX_KEY},
        {L"urn:smpte:u", 6, NOT_ENOUGH_DATA},
        {L"urn:smpte:ul:", 6, NOT_ENOUGH_DATA},
        {L"0x060e2b340253010d0102010110010000", 1, UNKNOWN_FORM},
        {L"060e2b34-0253-0101-0d01-020101100100", 3, UNKNOWN_FORM},
        {L"urn:uuid:060e2b34-0253-0101-0d01-020101100100", 5, UNKNOWN_FORM},
    };
    for (Row const& row : rows)
    {
        SCOPED_TRACE(std::string(row.text, row.text + std::wcslen(row.text)) + " / " + std::to_string(row.encoding));
        // Parsing is deferred into a lambda so that each case can run it under its own
        // expectation. The comparison is reached only when the constructor returns, so in the
        // failing rows it plays no part.
        auto parse = [&] {
            KLV::Key const key(row.text, static_cast<Types::StringRepresentationEncodingType>(row.encoding));
            EXPECT_TRUE(key == indexKey());
        };
        switch (row.outcome)
        {
        case INDEX_KEY:
            EXPECT_NO_THROW(parse());
            break;
        case NOT_ENOUGH_DATA:
            expectThrowWithMessage<Exceptions::InvalidLength>(parse, L"Not enough data");
            break;
        case NON_HEX:
            expectThrowWithMessage<Exceptions::InvalidLabel>(parse, L"Label contains non Hexadecimal characters");
            break;
        case SEPARATOR_IS_HEX:
            expectThrowWithMessage<Exceptions::InvalidLabel>(
                parse, L"Expected a separator that is not an hexadecimal character");
            break;
        case INITIAL_ARCS:
            expectThrowWithMessage<Exceptions::InvalidLabel>(parse,
                                                             L"OID contains initial values not according to type");
            break;
        case UNKNOWN_FORM:
            expectThrowWithMessage<Exceptions::InvalidFormat>(
                parse, L"Don't know how to initialize Key in the given string representation format");
            break;
        }
    }
}

TEST(Key, NullTextIsRefusedInEveryParsedForm)
{
    // A caller's null text is an argument error, never a crash.
    int const encodings[] = {0, 2, 4, 6, 7};
    // Only encodings that have a parser are listed. For 1, 3 and 5 the constructor ends in
    // InvalidFormat, as the rows of the previous test show.
    for (int encoding : encodings)
    {
        SCOPED_TRACE(encoding);
        expectThrowWithMessage<Exceptions::Assertion>(
            [&] { KLV::Key(nullptr, static_cast<Types::StringRepresentationEncodingType>(encoding)); },
            L"asciiLabel != 0");
    }
}

TEST(Key, OIDRoundTripRestoresOnlyGroupPrefix)
{
    // The arcs 1.3.53.2 stand for 06 0E 2B 34 02 whatever the key held.
    KLV::Key const essence = keyOf("060e2b34 01020101 0d010301 15010500");
    std::wstring const oid = essence.toString(Types::STRING_REPRESENTATION_OID);
    EXPECT_EQ(oid, L"1.3.53.2.2.1.1.13.1.3.1.21.1.5");
    KLV::Key const back(oid.c_str(), Types::STRING_REPRESENTATION_OID);
    EXPECT_TRUE(back == keyOf("060e2b34 02020101 0d010301 15010500"));
}

TEST(Key, BytesCopyAndOrder)
{
    KLV::Key a = keyOf("060e2b34 01000000 00000000 00000000");
    KLV::Key const b = keyOf("060e2b34 02000000 00000000 00000000");
    // These two differ only in byte 11, 0x7f against 0x80. Compared as signed chars, 0x80 would be
    // negative and sort first, so the pair proves that bytes are ordered as unsigned values.
    KLV::Key const low = keyOf("060e2b34 02000000 0000007f 00000000");
    KLV::Key const high = keyOf("060e2b34 02000000 00000080 00000000");
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_TRUE(low < high);
    EXPECT_FALSE(a < a);
    EXPECT_TRUE(a != b);

    KLV::Key copy(a);
    EXPECT_TRUE(copy == a);
    // Byte 4 is the only difference between a and b, so this write makes the copy equal to b. If
    // the copy shared storage with a, then a would equal b as well.
    copy[4] = 0x02;
    EXPECT_TRUE(copy == b);
    EXPECT_TRUE(a != b); // deep copy
    copy = copy;
    EXPECT_TRUE(copy == b);
    a = b;
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.size(), 16);
    EXPECT_EQ(a.serializedSize(), 16);
    KLV::Key const& constKey = a;
    EXPECT_EQ(constKey[15], 0);
    // Both ends of the range are tried, since valid positions run from 0 to 15. The read goes
    // through the const operator and the write below through the non-const one, so each has to
    // make the check itself.
    for (int position : {-1, 16})
        expectThrowWithMessage<Exceptions::Assertion>([&] { (void)constKey[position]; },
                                                     L"position < this -> size ()");
    expectThrowWithMessage<Exceptions::Assertion>([&] { a[16] = 1; }, L"position < this -> size ()");
}

// A key is copied for every packet read and every set kept: its bytes are
// the whole object, with nothing on the heap to allocate or free.
static_assert(std::is_trivially_copyable<KLV::Key>::value, "a key copies as plain bytes");
// The exact size rules out padding, a stored length or a virtual table pointer. Adding a data
// member to Key breaks the build here.
static_assert(sizeof(KLV::Key) == 16, "a key holds its 16 bytes and nothing else");

TEST(Key, ReadFromValue)
{
    // The source holds 17 bytes and the Value takes 16, so the trailing ff must not disturb the
    // key.
    KlvTest::VectorSource source(hexBytes("060e2b34 02530101 0d010201 01100100 ff"));
    {
        KLV::Value value(source, 16);
        KLV::Key const key(value);
        EXPECT_TRUE(key == indexKey());
    }
    KlvTest::VectorSource shortSource(hexBytes("060e2b34 0253"));
    // Built outside the try block: a Value that got only 6 of the 16 bytes asked for must still
    // construct, and the shortage is reported when a Key is made from it.
    KLV::Value value(shortSource, 16);
    try
    {
        KLV::Key key(value);
        ADD_FAILURE() << "no exception";
    }
    catch (Exceptions::InvalidLength const& e)
    {
        EXPECT_EQ(std::wstring(e.message()), L"Invalid data size in Value");
        // Asserted rather than expected, because the next line indexes byte 5 and needs six bytes
        // to be there. The exception carries what was read, so its last byte is 0x53.
        ASSERT_EQ(e.readDataLength(), 6u);
        EXPECT_EQ(e.readData()[5], 0x53);
    }
}

TEST(Key, FieldWidthsFromByte5)
{
    struct Row
    {
        unsigned char byte5;
        unsigned char tag;
        unsigned char length;
    };
    // In a local set the low three bits of byte 5 are 3. Bits 3 and 4 then choose the tag width,
    // with codes 0 to 3 giving 1, 1, 2 and 4 bytes, and bits 5 and 6 the length width, giving 0,
    // 1, 2 and 4. For example 0x33 is 0011 0011: tag code 2 gives 2 bytes and length code 1 gives
    // 1. 0x05 fails the low-bit test, so both widths are 0.
    Row const rows[] = {
        {0x53, 2, 2}, {0x13, 2, 0}, {0x03, 1, 0}, {0x0B, 1, 0}, {0x1B, 4, 0}, {0x33, 2, 1},
        {0x73, 2, 4}, {0x05, 0, 0},
        // Bit 7 set: not a local set, so the length codes 0x80 to 0xE0 never
        // reach the width rule.
        {0x83, 0, 0}, {0x93, 0, 0}, {0xF3, 0, 0},
    };
    for (Row const& row : rows)
    {
        SCOPED_TRACE(int(row.byte5));
        KLV::Key key(KLV::INDEXTABLE_SEGMENT_KEY);
        key[5] = row.byte5;
        EXPECT_EQ(key.localTagFieldLength(), row.tag);
        EXPECT_EQ(key.lengthFieldLength(), row.length);
    }
    // Byte 5 is still 0x53, which gave widths of 2 and 2 above, but byte 4 is 01 instead of 02.
    // Both widths fall to 0, so byte 5 counts only in a key whose byte 4 marks a group.
    KLV::Key notAGroup = keyOf("060e2b34 01530101 0d010201 01100100");
    EXPECT_EQ(notAGroup.localTagFieldLength(), 0);
    EXPECT_EQ(notAGroup.lengthFieldLength(), 0);
}

TEST(Key, Predicates)
{
    // One bit per predicate, so a row can state the full set of predicates that hold for its key.
    enum
    {
        LOCAL = 1 << 0,
        DEFAULT_LOCAL = 1 << 1,
        FIXED = 1 << 2,
        STRUCTURAL = 1 << 3,
        DESCRIPTIVE = 1 << 4,
        CLASS13 = 1 << 5,
        CLASS14 = 1 << 6,
        METADATA = 1 << 7,
        INDEX = 1 << 8,
        FILL = 1 << 9,
        ESSENCE = 1 << 10,
        GROUP = 1 << 11
    };
    struct Row
    {
        char const* key;
        int expected;
    };
    // METADATA appears exactly where STRUCTURAL, DESCRIPTIVE, CLASS13 or CLASS14 does, and GROUP
    // exactly where byte 4 is 02. DEFAULT_LOCAL needs 0x53 in byte 5, so the sets with 0x13 and
    // 0x03 are local but not default. A new row should keep these relations.
    Row const rows[] = {
        // Preface: structural set.
        {"060e2b34 02530101 0d010101 012f0000", LOCAL | DEFAULT_LOCAL | STRUCTURAL | METADATA | GROUP},
        // Structural pattern but byte 15 not 0.
        {"060e2b34 02530101 0d010101 012f0001", LOCAL | DEFAULT_LOCAL | GROUP},
        // Index table segment.
        {"060e2b34 02530101 0d010201 01100100", LOCAL | DEFAULT_LOCAL | INDEX | GROUP},
        // Index key with another version byte is not the index key.
        {"060e2b34 02530102 0d010201 01100100", LOCAL | DEFAULT_LOCAL | GROUP},
        // Descriptive (DMS-1) set, 1-byte tags.
        {"060e2b34 02130101 0d010401 01010100", LOCAL | DESCRIPTIVE | METADATA | GROUP},
        {"060e2b34 02030101 0d010401 01010100", LOCAL | DESCRIPTIVE | METADATA | GROUP},
        // 0x83: bit 7 set, not a local set.
        {"060e2b34 02830101 0d010401 01010100", GROUP},
        // Partition pack: fixed pack.
        {"060e2b34 02050101 0d010201 01020400", FIXED | GROUP},
        // Generic-container system item (fixed pack, GC applications).
        {"060e2b34 02050101 0d010301 04010100", FIXED | ESSENCE | GROUP},
        // Generic-container set.
        {"060e2b34 02530101 0d010301 14020100", LOCAL | DEFAULT_LOCAL | ESSENCE | GROUP},
        // Picture essence element.
        {"060e2b34 01020101 0d010301 15010500", ESSENCE},
        // Fill item, versions 1, 2 and ff.
        {"060e2b34 01010101 03010210 01000000", FILL},
        {"060e2b34 01010102 03010210 01000000", FILL},
        {"060e2b34 010101ff 03010210 01000000", FILL},
        {"060e2b34 01010102 03010210 01000001", 0},
        // Private class 13 and 14 keys, any version byte.
        {"060e2b34 01010105 0d123456 78000000", CLASS13 | METADATA},
        {"060e2b34 01010101 0e123456 78000000", CLASS14 | METADATA},
        {"060e2b34 01010101 0f123456 78000000", 0},
        // Essence-container label: no predicate.
        {"060e2b34 04010101 0d010301 02010100", 0},
        {"00000000 00000000 00000000 00000000", 0},
    };
    for (Row const& row : rows)
    {
        SCOPED_TRACE(row.key);
        KLV::Key const key = keyOf(row.key);
        // Each predicate is compared with its own bit, so a bit left out of a row asserts that the
        // predicate is false. A predicate that accepts too much fails just as one that accepts too
        // little.
        int const expected = row.expected;
        EXPECT_EQ(KLV::isLocalSet(key), (expected & LOCAL) != 0);
        EXPECT_EQ(KLV::isMXFDefaultLocalSet(key), (expected & DEFAULT_LOCAL) != 0);
        EXPECT_EQ(KLV::isFixedPack(key), (expected & FIXED) != 0);
        EXPECT_EQ(KLV::isStructuralMetadataSet(key), (expected & STRUCTURAL) != 0);
        EXPECT_EQ(KLV::isDescriptiveMetadataSet(key), (expected & DESCRIPTIVE) != 0);
        EXPECT_EQ(KLV::isClass13(key), (expected & CLASS13) != 0);
        EXPECT_EQ(KLV::isClass14(key), (expected & CLASS14) != 0);
        EXPECT_EQ(KLV::isMetadataSet(key), (expected & METADATA) != 0);
        EXPECT_EQ(KLV::isIndexTableKlvSegment(key), (expected & INDEX) != 0);
        EXPECT_EQ(KLV::isFillItem(key), (expected & FILL) != 0);
        EXPECT_EQ(KLV::isEssence(key), (expected & ESSENCE) != 0);
        EXPECT_EQ(KLV::isSupportedGroupsCategory_i(key), (expected & GROUP) != 0);
    }
}

namespace
{
// Any 16-byte identifier with rawBuffer() can be classified.
struct OtherLabel
{
    unsigned char bytes[16];
    unsigned char const* rawBuffer() const { return bytes; }
};
} // namespace

TEST(Key, PredicateTemplatesWorkOnOtherIdentifiers)
{
    // This type has no relation to Key and offers only rawBuffer(), so the calls compile only
    // while the _i templates ask for nothing more.
    OtherLabel label;
    std::memcpy(label.bytes, KLV::INDEXTABLE_SEGMENT_KEY, 16);
    EXPECT_TRUE(KLV::isIndexTableKlvSegment_i(label));
    EXPECT_TRUE(KLV::isDefaultLocalSet_i(label));
    EXPECT_FALSE(KLV::isEssence_i(label));
    EXPECT_FALSE(KLV::isFillItem_i(label));
}

TEST(Key, FillItemVersionIsSettable)
{
    // Held by reference, and the address check below shows that repeated calls return the same
    // object rather than a fresh key.
    KLV::Key const& fill = KLV::fillItemKey();
    EXPECT_EQ(fill.toString(Types::STRING_REPRESENTATION_SMPTE_GROUPED), L"060e2b34.01010101.03010210.01000000");
    EXPECT_EQ(&fill, &KLV::fillItemKey());

    // The overload with an argument rewrites byte 7, the version, for the whole process. The
    // change shows both in the shared key and in FILL_ITEM_PACK_KEY.
    KLV::fillItemKey(0x02);
    EXPECT_EQ(KLV::fillItemKey()[7], 0x02);
    EXPECT_EQ(KLV::FILL_ITEM_PACK_KEY[7], 0x02);
    EXPECT_TRUE(KLV::isFillItem(KLV::fillItemKey()));
    // The test looks past the version byte in both directions.
    EXPECT_TRUE(KLV::isFillItem(keyOf("060e2b34 01010101 03010210 01000000")));
    // Restores version 1. Otherwise later tests in the same process would see 02, and a repeated
    // run of this test would fail at its first expectation, which prints 01010101.
    KLV::fillItemKey(0x01);
    EXPECT_EQ(KLV::fillItemKey()[7], 0x01);
}
