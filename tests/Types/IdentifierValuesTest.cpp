/*
 * Checks the identifier types as binary values: reading from a KLV value, writing, byte access,
 * copying, ordering, and the functions that compare and classify labels. Bytes enter through hex
 * strings or a ByteSource and come back out through a ByteSink, so most results are compared as
 * wire bytes. The templates in the unnamed namespace apply one check to types of 2, 16, 32 and 64
 * bytes, with the size given by the caller. Each test builds its own values and can run alone.
 */
#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/Exceptions/InvalidLength.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/KLV/KeyPredicates.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/AUID.h>
#include <Kavrel/Types/LocalTag.h>
#include <Kavrel/Types/UMID32.h>
#include <Kavrel/Types/UMID64.h>
#include <Kavrel/Types/UUID.h>
#include <Kavrel/Types/UniversalLabel.h>

#include <TypesTestBytes.h>

#include <gtest/gtest.h>

using namespace Kavrel;
using TypesTest::Bytes;
using TypesTest::hex;

namespace
{

// The byte vector is a temporary that dies when the return statement ends, so this relies on the
// label holding its own copy. The text must give at least 16 bytes, since only a pointer is
// passed.
Types::UniversalLabel ul(char const* text)
{
    return Types::UniversalLabel(hex(text).data());
}

// Returns what serialize sends out and expects it to arrive in a single write. EXPECT is used
// because the ASSERT macros can only stand in functions that return void.
template <class T>
Bytes wire(T const& value)
{
    TypesTest::ByteSink sink;
    value.serialize(sink);
    EXPECT_EQ(1, sink.writes);
    return sink.bytes;
}

// Reads T from bytes; returns the bytes left in the value.
template <class T>
unsigned long long readLeaves(Bytes const& bytes, Bytes const& expected)
{
    // The value spans the whole source, so it holds more than T needs and the surplus can be
    // counted afterwards.
    TypesTest::ByteSource source(bytes);
    KLV::Value value(source, bytes.size());
    T read(value);
    EXPECT_EQ(expected, wire(read));
    return value.remaining();
}

// Offers one byte less than T needs. The exception must report the number of bytes that were
// there, for example 15 for a 16-byte label or 1 for a local tag.
template <class T>
void checkShortRead(unsigned size)
{
    Bytes bytes(size - 1, 0xab);
    TypesTest::ByteSource source(bytes);
    KLV::Value value(source, bytes.size());
    try
    {
        T read(value);
        // Reached only if the constructor accepted the short data. An exception of another class
        // is not caught here and fails the test through the framework.
        ADD_FAILURE() << "no exception";
    }
    catch (Exceptions::InvalidLength const& e)
    {
        EXPECT_STREQ(L"Invalid data size in Value", e.message());
        EXPECT_EQ(size - 1, e.readDataLength());
    }
}

// Changes the last byte of value, so the caller must pass an object it can spare. The byte is then
// read through the const operator and the raw buffer, which shows that both look at the same
// storage.
template <class T>
void checkPositions(T& value, int size)
{
    value[size - 1] = 0x5a;
    EXPECT_EQ(0x5a, static_cast<T const&>(value)[size - 1]);
    EXPECT_EQ(0x5a, value.rawBuffer()[size - 1]);
    // The first position past the end and a negative one must fail with the same text, although -1
    // as a signed number is less than the size. Both overloads of operator[] are tried, because
    // each could lack the check on its own.
    for (int bad : {size, -1})
    {
        EXPECT_EQ(L"position < this -> size ()",
                  TypesTest::messageOf<Exceptions::Assertion>([&] { static_cast<T const&>(value)[bad]; }));
        EXPECT_EQ(L"position < this -> size ()", TypesTest::messageOf<Exceptions::Assertion>([&] { value[bad]; }));
    }
}

} // namespace

TEST(IdentifierValues, ReadExactlyTheirSizeFromAValue)
{
    Bytes bytes(70);
    // Bytes run from 0x80 to 0xc5 with no repeats, so a read that starts in the wrong place cannot
    // match. All have the top bit set, which would also show a sign error.
    for (unsigned i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(0x80 + i);
    // Each result is 70 minus the size of the type: 70 - 16 = 54, 70 - 32 = 38, 70 - 64 = 6 and 70
    // - 2 = 68. A type that read ahead would leave less.
    EXPECT_EQ(54u, readLeaves<Types::UniversalLabel>(bytes, Bytes(bytes.begin(), bytes.begin() + 16)));
    EXPECT_EQ(54u, readLeaves<Types::UUID>(bytes, Bytes(bytes.begin(), bytes.begin() + 16)));
    EXPECT_EQ(54u, readLeaves<Types::AUID>(bytes, Bytes(bytes.begin(), bytes.begin() + 16)));
    EXPECT_EQ(38u, readLeaves<Types::UMID32>(bytes, Bytes(bytes.begin(), bytes.begin() + 32)));
    EXPECT_EQ(6u, readLeaves<Types::UMID64>(bytes, Bytes(bytes.begin(), bytes.begin() + 64)));
    EXPECT_EQ(68u, readLeaves<Types::LocalTag>(bytes, Bytes(bytes.begin(), bytes.begin() + 2)));

    checkShortRead<Types::UniversalLabel>(16);
    checkShortRead<Types::UUID>(16);
    checkShortRead<Types::AUID>(16);
    checkShortRead<Types::UMID32>(32);
    checkShortRead<Types::UMID64>(64);
    checkShortRead<Types::LocalTag>(2);
}

TEST(IdentifierValues, ByteAccessIsBounded)
{
    // 64 bytes are enough for the largest type; the smaller ones take only the front of the
    // buffer.
    Bytes zeros(64, 0);
    Types::UniversalLabel label(zeros.data());
    Types::UUID uuid(zeros.data());
    Types::AUID auid(zeros.data());
    Types::UMID32 umid32(zeros.data());
    Types::UMID64 umid64(zeros.data());
    Types::LocalTag tag(zeros.data());
    checkPositions(label, 16);
    checkPositions(uuid, 16);
    checkPositions(auid, 16);
    checkPositions(umid32, 32);
    checkPositions(umid64, 64);
    checkPositions(tag, 2);
    // checkPositions wrote to byte 63 alone, so byte 32 must still be zero.
    EXPECT_EQ(0, umid64[32]); // the first byte of the source pack
}

TEST(IdentifierValues, CopiesAreDeep)
{
    Types::UMID32 a(Bytes(32, 1).data());
    Types::UMID32 b(a);
    // Writing to the copy must not reach a, which still starts with 1. If the two shared a buffer,
    // both this and the inequality would fail.
    b[0] = 2;
    EXPECT_EQ(1, a[0]);
    EXPECT_TRUE(a != b);
    a = b;
    EXPECT_TRUE(a == b);
    // Self-assignment must leave the bytes alone; an assignment that released its buffer before
    // copying would lose them.
    a = a;
    EXPECT_EQ(2, a[0]);
    // The clone comes back as a pointer to the base class, so the cast checks that it is still a
    // UMID32. ASSERT ends the test on a null result, before the lines below use the pointer.
    std::unique_ptr<Types::SimpleDataType> clone = a.clone();
    ASSERT_NE(nullptr, dynamic_cast<Types::UMID32*>(clone.get()));
    EXPECT_NE(a.rawBuffer(), clone->rawBuffer());
    EXPECT_EQ(wire(a), wire(*clone));
}

TEST(IdentifierValues, OrderIsBytewiseUnsigned)
{
    // Byte 4 decides, 01 against 02, and the larger bytes after it no longer count.
    EXPECT_TRUE(ul("06 0e 2b 34 01 ff ff ff ff ff ff ff ff ff ff ff") < ul("06 0e 2b 34 02 00 00 00 00 00 00 00 00 00 00 00"));
    // 0x7f against 0x80 tells unsigned from signed comparison: as a signed char 0x80 is -128 and
    // the order would turn round.
    EXPECT_TRUE(ul("06 0e 2b 34 02 53 01 01 0d 01 01 01 01 01 2f 7f") < ul("06 0e 2b 34 02 53 01 01 0d 01 01 01 01 01 2f 80"));
    // Equal labels are not less than each other, as a strict ordering needs, for example in
    // std::map.
    EXPECT_FALSE(ul("06 0e 2b 34 02 53 01 01 0d 01 01 01 01 01 2f 80") < ul("06 0e 2b 34 02 53 01 01 0d 01 01 01 01 01 2f 80"));
    // Decided in the second half, by its first byte against a larger last one.
    EXPECT_TRUE(ul("06 0e 2b 34 02 53 01 01 0d 01 01 01 01 01 2f ff") < ul("06 0e 2b 34 02 53 01 01 0e 00 00 00 00 00 00 00"));
    EXPECT_FALSE(ul("06 0e 2b 34 02 53 01 01 0e 00 00 00 00 00 00 00") < ul("06 0e 2b 34 02 53 01 01 0d 01 01 01 01 01 2f ff"));
    EXPECT_FALSE(ul("06 0e 2b 34 02 53 01 01 0d 01 01 01 01 01 2f ff") == ul("06 0e 2b 34 02 53 01 01 0d 01 01 01 01 01 2f fe"));
    EXPECT_TRUE(Types::UUID(hex("01ffffffffffffffffffffffffffffff").data()) < Types::UUID(hex("02000000000000000000000000000000").data()));
    EXPECT_TRUE(Types::AUID(hex("7fffffffffffffffffffffffffffffff").data()) < Types::AUID(hex("80000000000000000000000000000000").data()));
    // The arrays differ only in byte 63, so the 64-byte values differ while the 32-byte values
    // built from the same pointers are equal.
    Bytes low(64, 0), high(64, 0);
    high[63] = 0x80;
    low[63] = 0x7f;
    EXPECT_TRUE(Types::UMID64(low.data()) < Types::UMID64(high.data()));
    EXPECT_TRUE(Types::UMID32(low.data()) == Types::UMID32(high.data())); // only the first 32 bytes
    EXPECT_TRUE(Types::LocalTag(hex("3c0a").data()) < Types::LocalTag(hex("3c0b").data()));
    EXPECT_TRUE(Types::LocalTag(hex("3c0b").data()) < Types::LocalTag(hex("8000").data()));
    // The first byte weighs most. Read in little-endian order the tags would be 0xff01 and 0x0002,
    // and the result would be the opposite.
    EXPECT_TRUE(Types::LocalTag(hex("01ff").data()) < Types::LocalTag(hex("0200").data()));
    EXPECT_FALSE(Types::LocalTag(hex("0200").data()) < Types::LocalTag(hex("01ff").data()));
    EXPECT_TRUE(Types::LocalTag(hex("3c0b").data()) != Types::LocalTag(hex("3c0a").data()));
}

TEST(LocalTag, StaticTags)
{
    struct Case
    {
        char const* tag;
        bool isStatic;
    };
    // The cases sit on the edges of the range: 0x0100 and 0x7fff are static, while 0x00ff just
    // below and 0x8000 just above are not.
    for (Case c : {Case{"3c0a", true}, Case{"0100", true}, Case{"7fff", true}, Case{"00ff", false},
                   Case{"0000", false}, Case{"8000", false}, Case{"ffff", false}})
        EXPECT_EQ(c.isStatic, Types::LocalTag(hex(c.tag).data()).isStaticLocalTag()) << c.tag;
}

TEST(UniversalLabel, Compare)
{
    Types::UniversalLabel const a = ul("06 0e 2b 34 04 01 01 01 0d 01 03 01 02 01 01 00");
    Types::UniversalLabel const versionOnly = ul("06 0e 2b 34 04 01 01 0a 0d 01 03 01 02 01 01 00");
    Types::UniversalLabel const first = ul("07 0e 2b 34 04 01 01 01 0d 01 03 01 02 01 01 00");
    Types::UniversalLabel const last = ul("06 0e 2b 34 04 01 01 01 0d 01 03 01 02 01 01 01");
    // compare returns the position of the first byte that differs, and 16 if none does.
    // versionOnly has 0a instead of 01 in byte 7, hence 7; a result of 0 means that the very first
    // byte differs, not that the labels match.
    EXPECT_EQ(16, Types::compare(a, a));
    EXPECT_EQ(7, Types::compare(a, versionOnly));
    EXPECT_EQ(0, Types::compare(a, first));
    EXPECT_EQ(15, Types::compare(a, last));

    // compareN looks at the first count bytes. With 7 it stops just before the difference in byte
    // 7, with 8 it includes it, and with 0 it has nothing to compare and succeeds. A count of 17
    // exceeds the label and raises an assertion.
    EXPECT_TRUE(Types::compareN(a, versionOnly, 7));
    EXPECT_FALSE(Types::compareN(a, versionOnly, 8));
    EXPECT_TRUE(Types::compareN(a, first, 0));
    EXPECT_TRUE(Types::compareN(a, a, 16));
    EXPECT_FALSE(Types::compareN(a, last, 16));
    EXPECT_EQ(L"count <= lhs.size ()",
              TypesTest::messageOf<Exceptions::Assertion>([&] { Types::compareN(a, a, 17); }));
}

TEST(UniversalLabel, CompareMasked)
{
    Types::UniversalLabel const a = ul("06 0e 2b 34 04 01 01 01 0d 01 03 01 02 01 01 00");
    Types::UniversalLabel const versionOnly = ul("06 0e 2b 34 04 01 01 0a 0d 01 03 01 02 01 01 00");
    Types::UniversalLabel const other = ul("f0 f0 f0 f0 f0 f0 f0 f0 f0 f0 f0 f0 f0 f0 f0 f0");
    Types::UniversalLabel const none = ul("00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    Types::UniversalLabel const noVersion = ul("ff ff ff ff ff ff ff 00 ff ff ff ff ff ff ff ff");
    Types::UniversalLabel const all = ul("ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff");
    // Only bits set in the mask count. An all-zero mask makes even labels with no byte in common
    // match, and noVersion hides byte 7 alone, so a difference in byte 14 still shows.
    EXPECT_TRUE(Types::compareMasked(a, other, none));
    EXPECT_TRUE(Types::compareMasked(a, versionOnly, noVersion));
    EXPECT_FALSE(Types::compareMasked(a, versionOnly, all));
    EXPECT_FALSE(Types::compareMasked(a, ul("06 0e 2b 34 04 01 01 01 0d 01 03 01 02 01 02 00"), noVersion));

    // A mask byte 0xF0 compares only the high nibble of byte 15.
    Types::UniversalLabel const highNibble = ul("ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff f0");
    // 0xa3 and 0xac both give 0xa0 under the mask 0xf0, so they match; 0xb3 gives 0xb0 and does
    // not.
    EXPECT_TRUE(Types::compareMasked(ul("06 0e 2b 34 04 01 01 01 0d 01 03 01 02 01 01 a3"),
                                     ul("06 0e 2b 34 04 01 01 01 0d 01 03 01 02 01 01 ac"), highNibble));
    EXPECT_FALSE(Types::compareMasked(ul("06 0e 2b 34 04 01 01 01 0d 01 03 01 02 01 01 a3"),
                                      ul("06 0e 2b 34 04 01 01 01 0d 01 03 01 02 01 01 b3"), highNibble));
}

TEST(UniversalLabel, Predicates)
{
    // One label with the answer expected from each predicate. The flags are positional in the
    // rows, so their order here must stay as it is.
    struct Case
    {
        char const* label;
        bool localSet, structural, descriptive, metadata, index, fixedPack, essence, fill;
    };
    // The groups overlap: a structural or descriptive set is also metadata, and the
    // generic-container item is both a fixed pack and essence. Metadata need not be a local set,
    // as the two private rows show. The last row, with 0x83 in byte 5, belongs to no group.
    Case const cases[] = {
        // structural set (preface)
        {"06 0e 2b 34 02 53 01 01 0d 01 01 01 01 01 2f 00", true, true, false, true, false, false, false, false},
        // same with byte 15 = 01: no longer structural
        {"06 0e 2b 34 02 53 01 01 0d 01 01 01 01 01 2f 01", true, false, false, false, false, false, false, false},
        // a local set with byte 5 = 0x13: a local set here, though not for KLV::isMXFDefaultLocalSet
        {"06 0e 2b 34 02 13 01 01 0d 01 04 01 01 01 01 00", true, false, true, true, false, false, false, false},
        // class 13 and 14 private sets, any version byte
        {"06 0e 2b 34 01 01 01 07 0d 01 01 01 01 01 01 00", false, false, false, true, false, false, false, false},
        {"06 0e 2b 34 01 01 01 02 0e 01 01 01 01 01 01 00", false, false, false, true, false, false, false, false},
        // index table segment
        {"06 0e 2b 34 02 53 01 01 0d 01 02 01 01 10 01 00", true, false, false, false, true, false, false, false},
        // partition pack: fixed pack
        {"06 0e 2b 34 02 05 01 01 0d 01 02 01 01 02 04 00", false, false, false, false, false, true, false, false},
        // essence element and generic-container system item
        {"06 0e 2b 34 01 02 01 01 0d 01 03 01 15 01 05 01", false, false, false, false, false, false, true, false},
        {"06 0e 2b 34 02 05 01 01 0d 01 03 01 04 01 01 00", false, false, false, false, false, true, true, false},
        // fill items, versions 1, 2 and 0x7f
        {"06 0e 2b 34 01 01 01 01 03 01 02 10 01 00 00 00", false, false, false, false, false, false, false, true},
        {"06 0e 2b 34 01 01 01 02 03 01 02 10 01 00 00 00", false, false, false, false, false, false, false, true},
        {"06 0e 2b 34 01 01 01 7f 03 01 02 10 01 00 00 00", false, false, false, false, false, false, false, true},
        {"06 0e 2b 34 02 83 01 01 0d 01 01 01 01 01 2f 00", false, false, false, false, false, false, false, false},
    };
    for (Case const& c : cases)
    {
        Types::UniversalLabel const label = ul(c.label);
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.localSet, Types::isMXFDefaultLocalSet(label));
        EXPECT_EQ(c.structural, Types::isStructuralMetadataSet(label));
        EXPECT_EQ(c.descriptive, Types::isDescriptiveMetadataSet(label));
        EXPECT_EQ(c.metadata, Types::isMetadataSet(label));
        EXPECT_EQ(c.index, Types::isIndexTableKlvSegment(label));
        EXPECT_EQ(c.fixedPack, Types::isFixedPack(label));
        EXPECT_EQ(c.essence, Types::isEssence(label));
        EXPECT_EQ(c.fill, Types::isFillItem(label));
    }
    // The key form of the default-local-set test asks for byte 5 = 0x53.
    KLV::Key const key(hex("06 0e 2b 34 02 13 01 01 0d 01 04 01 01 01 01 00").data());
    // The same 16 bytes get different answers: with 0x13 in byte 5 the key form says no and the
    // label form says yes. The two functions cannot be exchanged.
    EXPECT_FALSE(KLV::isMXFDefaultLocalSet(key));
    EXPECT_TRUE(Types::isMXFDefaultLocalSet(Types::UniversalLabel(key)));
}

TEST(UniversalLabel, FromKey)
{
    // Turning a key into a label must keep all 16 bytes in order.
    Bytes const bytes = hex("06 0e 2b 34 02 53 01 01 0d 01 02 01 01 10 01 00");
    Types::UniversalLabel label{KLV::Key(bytes.data())};
    EXPECT_EQ(bytes, wire(label));
}
