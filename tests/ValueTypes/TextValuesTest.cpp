/*
 * Checks text values in two groups and a single 16-bit character. The byte strings hold one byte
 * per character and compare as text up to the first zero, while the unit strings hold big-endian
 * 16-bit units and compare all their wire bytes. Text built from a C string gets a terminator, but
 * bytes that were read are written back exactly as they came. Typed tests cover what the two
 * classes of a group share, and plain tests cover where UTF16String and UTF8String part.
 */
#include "ValueTypesSupport.h"

#include <Kavrel/Types/ISO7String.h>
#include <Kavrel/Types/ISO8String.h>
#include <Kavrel/Types/UTF16.h>
#include <Kavrel/Types/UTF16String.h>
#include <Kavrel/Types/UTF8String.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace Kavrel;
using namespace ValueTypesTest;

namespace
{

template <class T>
class ByteStrings : public ::testing::Test
{
};

typedef ::testing::Types<Types::ISO7String, Types::ISO8String> ByteStringClasses;
TYPED_TEST_SUITE(ByteStrings, ByteStringClasses);

template <class T>
class UnitStrings : public ::testing::Test
{
};

// UTF8String belongs in this group because it too writes two bytes per character, whatever its
// name suggests.
typedef ::testing::Types<Types::UTF16String, Types::UTF8String> UnitStringClasses;
TYPED_TEST_SUITE(UnitStrings, UnitStringClasses);

} // namespace

TYPED_TEST(ByteStrings, BuiltTextGetsOneTerminator)
{
    TypeParam const s("abc");
    EXPECT_EQ(Bytes({0x61, 0x62, 0x63, 0x00}), serialized(s));
    // size() leaves the terminator out, while serializedSize() counts it.
    EXPECT_EQ(3, s.size());
    EXPECT_EQ(3, s.stringLength());
    EXPECT_EQ(4, s.serializedSize());
    EXPECT_STREQ("abc", s.value());
    TypeParam const empty("");
    EXPECT_EQ(Bytes({0x00}), serialized(empty));
    EXPECT_STREQ("", empty.value());
}

TYPED_TEST(ByteStrings, ReadBytesAreKeptPastTheFirstZero)
{
    Bytes const bytes = {0x41, 0x42, 0x00, 0x43, 0x44};
    std::unique_ptr<TypeParam> s = read<TypeParam>(bytes);
    EXPECT_STREQ("AB", s->value());
    // stringLength() counts up to the first zero, but size() is the byte count less one: 5 - 1 =
    // 4, even though the last byte is 0x44 and no terminator.
    EXPECT_EQ(2, s->stringLength());
    EXPECT_EQ(4, s->size());
    EXPECT_EQ(bytes, serialized(*s));
    EXPECT_EQ(bytes, serialized(*s->clone()));
    // Equality stops at the first zero, so two values can be equal and still serialize
    // differently.
    EXPECT_TRUE(*s == TypeParam("AB"));
}

TYPED_TEST(ByteStrings, AWireFormWithoutTerminatorStillGivesText)
{
    Bytes const bytes = {0x41, 0x42, 0x43};
    std::unique_ptr<TypeParam> s = read<TypeParam>(bytes);
    // value() must end after the C although no zero was read, and that extra zero must not reach
    // the wire. size() still takes one off: 3 - 1 = 2.
    EXPECT_STREQ("ABC", s->value());
    EXPECT_EQ(3, s->stringLength());
    EXPECT_EQ(2, s->size());
    EXPECT_EQ(bytes, serialized(*s));
}

TYPED_TEST(ByteStrings, AnEmptyValueIsAnEmptyText)
{
    std::unique_ptr<TypeParam> s = read<TypeParam>(Bytes());
    EXPECT_STREQ("", s->value());
    EXPECT_EQ(0, s->stringLength());
    // Taking one off stops at 0 here. The buffer is not null and starts with a zero, so it can be
    // used as C text.
    EXPECT_EQ(0, s->size());
    EXPECT_EQ(0, s->serializedSize());
    ASSERT_NE(nullptr, s->rawBuffer());
    EXPECT_EQ(0, s->rawBuffer()[0]);
    EXPECT_TRUE(serialized(*s).empty());
}

TYPED_TEST(ByteStrings, CompareAsTextsWithUnsignedBytes)
{
    EXPECT_TRUE(TypeParam("ab") < TypeParam("abc"));
    EXPECT_FALSE(TypeParam("abc") < TypeParam("ab"));
    // With signed characters 0x80 would be -128 and sort before 0x7F.
    EXPECT_TRUE(TypeParam("a\x7F") < TypeParam("a\x80"));
    EXPECT_FALSE(TypeParam("ab") == TypeParam("abc"));
    TypeParam a("x");
    a = TypeParam("yz");
    EXPECT_STREQ("yz", a.value());
}

TYPED_TEST(ByteStrings, AShortSourceFailsWithTheBytesItHad)
{
    Bytes const bytes = {0x41, 0x42};
    // The claimed length is 2^31, yet just the two bytes that arrived are reported.
    WireValue wire(bytes, 1ull << 31);
    try
    {
        TypeParam s(wire.value);
        FAIL() << "no exception";
    }
    catch (Exceptions::InvalidLength const& e)
    {
        EXPECT_EQ(2u, e.readDataLength());
    }
}

TEST(UTF16, OneBigEndianUnit)
{
    EXPECT_EQ(Bytes({0x20, 0xAC}), serialized(Types::UTF16(L'\u20AC')));
    // 0x1F600 needs more than 16 bits; its low half F600 is kept, and no surrogate pair is made.
    Types::UTF16 const high(static_cast<wchar_t>(0x1F600));
    EXPECT_EQ(Bytes({0xF6, 0x00}), serialized(high));
    EXPECT_EQ(static_cast<wchar_t>(0xF600), high.value());
    // FF FE is taken as the number 0xFFFE and not as a byte order mark, and the third byte is
    // ignored.
    std::unique_ptr<Types::UTF16> read2 = read<Types::UTF16>({0xFF, 0xFE, 0x00});
    EXPECT_EQ(static_cast<wchar_t>(0xFFFE), read2->value());
    EXPECT_TRUE(Types::UTF16(L'A') < Types::UTF16(L'B'));
    EXPECT_TRUE(Types::UTF16(L'A') == *read<Types::UTF16>({0x00, 0x41}));
    EXPECT_THROW(read<Types::UTF16>({0x00}), Exceptions::InvalidLength);
}

TYPED_TEST(UnitStrings, BuiltTextIsUnitsAndTwoZeroBytes)
{
    TypeParam const s(L"Ab");
    EXPECT_EQ(Bytes({0x00, 0x41, 0x00, 0x62, 0x00, 0x00}), serialized(s));
    EXPECT_EQ(std::wstring(L"Ab"), s.value());
    EXPECT_EQ(2, s.stringLength());
    // Here size() includes the terminator, unlike in the byte strings: two units of two bytes plus
    // two zero bytes make 6.
    EXPECT_EQ(6, s.size());
    // Characters beyond 16 bits keep their low bits only.
    wchar_t const high[] = {static_cast<wchar_t>(0x1F600), 0};
    EXPECT_EQ(Bytes({0xF6, 0x00, 0x00, 0x00}), serialized(TypeParam(high)));
}

TYPED_TEST(UnitStrings, ReadUnitsAreDecodedWithoutInterpretation)
{
    // A little-endian mark is not taken as one: the text is the raw units.
    Bytes const bytes = {0xFF, 0xFE, 0x41, 0x00};
    std::unique_ptr<TypeParam> s = read<TypeParam>(bytes);
    wchar_t const expected[] = {static_cast<wchar_t>(0xFFFE), static_cast<wchar_t>(0x4100), 0};
    EXPECT_EQ(std::wstring(expected), s->value());
    EXPECT_EQ(2, s->stringLength());
    EXPECT_EQ(bytes, serialized(*s));
    // A second call gives the same text.
    EXPECT_EQ(s->value(), s->value());
}

TYPED_TEST(UnitStrings, ComparesWireBytes)
{
    std::unique_ptr<TypeParam> a = read<TypeParam>({0x00, 0x41});
    std::unique_ptr<TypeParam> b = read<TypeParam>({0x00, 0x41, 0x00, 0x00});
    // Both values show the text "A", but the shorter one is a prefix of the other and therefore
    // unequal and lower. Built text carries the two zero bytes, so it matches b and not a.
    EXPECT_FALSE(*a == *b);
    EXPECT_TRUE(*a < *b);
    EXPECT_FALSE(*b < *a);
    EXPECT_EQ(std::wstring(a->value()), std::wstring(b->value()));
    EXPECT_TRUE(*b == TypeParam(L"A"));
}

TYPED_TEST(UnitStrings, CopiesKeepBytesAndText)
{
    TypeParam a(L"xyz");
    EXPECT_EQ(std::wstring(L"xyz"), a.value());
    TypeParam b(a);
    EXPECT_EQ(std::wstring(L"xyz"), b.value());
    // The texts are equal, so this compares pointers: the copy must own its decoded text.
    EXPECT_NE(a.value(), b.value());
    // b has already handed out a text, and nothing of it may survive the assignment.
    b = TypeParam(L"q");
    EXPECT_EQ(std::wstring(L"q"), b.value());
    EXPECT_EQ(std::wstring(L"xyz"), a.value());
    std::unique_ptr<Types::SimpleDataType> c = a.clone();
    EXPECT_EQ(serialized(a), serialized(*c));
}

TYPED_TEST(UnitStrings, AnEmptyValue)
{
    std::unique_ptr<TypeParam> s = read<TypeParam>(Bytes());
    EXPECT_EQ(std::wstring(), s->value());
    EXPECT_EQ(0, s->stringLength());
    // There is no buffer here, in contrast to the byte strings, yet value() must still give an
    // empty text.
    EXPECT_EQ(nullptr, s->rawBuffer());
    EXPECT_TRUE(serialized(*s).empty());
}

TYPED_TEST(UnitStrings, TooLongATextIsNotWrittenTruncated)
{
    // 32766 characters take 65532 bytes, and the terminator makes 65534. One more character gives
    // 65536, just past the 16-bit limit of 65535.
    std::wstring const text(32766, L'a');
    EXPECT_EQ(65534u, serialized(TypeParam(text.c_str())).size());
    TypeParam const tooLong((text + L"a").c_str());
    DataIO::Memory::MemoryDataSink sink;
    EXPECT_THROW(tooLong.serialize(sink), Exceptions::InvalidLength);
    EXPECT_EQ(0u, sink.absoluteOffset());
}

// Three bytes are one and a half units. UTF8String accepts the same bytes further down.
TEST(UTF16String, AnOddByteCountIsRefused)
{
    WireValue wire(Bytes({0x41, 0x42, 0x43}));
    try
    {
        Types::UTF16String s(wire.value);
        FAIL() << "no exception";
    }
    catch (Exceptions::InvalidLength const& e)
    {
        EXPECT_EQ(std::wstring(L"source.remaining () % sizeof (Platform::UInt16) == 0: "
                               L"UTF-16 data must have a even number of bytes."),
                  e.message());
    }
}

TEST(UTF16String, AHighSurrogateCountsWithTheUnitAfterIt)
{
    // D83D and DE00 form a surrogate pair and count as one character, so with 0041 the length is
    // 2. UTF8String counts the three units.
    EXPECT_EQ(2, read<Types::UTF16String>({0xD8, 0x3D, 0xDE, 0x00, 0x00, 0x41})->stringLength());
    EXPECT_EQ(3, read<Types::UTF8String>({0xD8, 0x3D, 0xDE, 0x00, 0x00, 0x41})->stringLength());
    // Counting stops at the first zero unit; a mark read as FEFF counts.
    EXPECT_EQ(1, read<Types::UTF16String>({0x00, 0x41, 0x00, 0x00, 0x00, 0x42})->stringLength());
    EXPECT_EQ(2, read<Types::UTF16String>({0xFF, 0xFE, 0x41, 0x00, 0x00, 0x00})->stringLength());
    // A surrogate at the end counts once.
    EXPECT_EQ(2, read<Types::UTF16String>({0x00, 0x41, 0xD8, 0x00})->stringLength());
}

TEST(UTF8String, AnOddLastByteIsTheHighByteOfALastUnit)
{
    Bytes const bytes = {0x41, 0x42, 0x43};
    std::unique_ptr<Types::UTF8String> s = read<Types::UTF8String>(bytes);
    // The lone 0x43 becomes 0x4300, as if a zero byte followed. size() stays at the 3 bytes read,
    // while stringLength() counts 2 units.
    wchar_t const expected[] = {static_cast<wchar_t>(0x4142), static_cast<wchar_t>(0x4300), 0};
    EXPECT_EQ(std::wstring(expected), s->value());
    EXPECT_EQ(3, s->size());
    EXPECT_EQ(2, s->stringLength());
    EXPECT_EQ(bytes, serialized(*s));
}

TEST(UTF16String, AShortSourceFailsWithTheBytesItHad)
{
    Bytes const bytes = {0x00, 0x41, 0x00, 0x42};
    // This length is even and fits in 32 bits, so neither of those checks can hide the missing
    // data.
    WireValue wire(bytes, 0xFFFFFFFEull);
    try
    {
        Types::UTF16String s(wire.value);
        FAIL() << "no exception";
    }
    catch (Exceptions::InvalidLength const& e)
    {
        EXPECT_EQ(std::wstring(L"Invalid data size in Value"), e.message());
        EXPECT_EQ(4u, e.readDataLength());
    }
}
