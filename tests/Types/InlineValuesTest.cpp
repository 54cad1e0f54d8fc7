// Header metadata is made of millions of small values: each scalar keeps its
// wire bytes inside the object, so that making, copying and assigning one
// costs no heap block, and a copy never shares bytes with its original.

#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/Types/AUID.h>
#include <Kavrel/Types/Boolean.h>
#include <Kavrel/Types/Int16.h>
#include <Kavrel/Types/Int32.h>
#include <Kavrel/Types/Int64.h>
#include <Kavrel/Types/ISO7String.h>
#include <Kavrel/Types/J2KPictureComponent.h>
#include <Kavrel/Types/ISO8String.h>
#include <Kavrel/Types/Int8.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/LocalTag.h>
#include <Kavrel/Types/Orientation.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/ProductVersion.h>
#include <Kavrel/Types/RGBALayout.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/SignalStandard.h>
#include <Kavrel/Types/StrongReference.h>
#include <Kavrel/Types/Timestamp.h>
#include <Kavrel/Types/UInt16.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UInt64.h>
#include <Kavrel/Types/UInt8.h>
#include <Kavrel/Types/UMID32.h>
#include <Kavrel/Types/UMID64.h>
#include <Kavrel/Types/UTF16.h>
#include <Kavrel/Types/UTF16String.h>
#include <Kavrel/Types/UTF8String.h>
#include <Kavrel/Types/UUID.h>
#include <Kavrel/Types/UniversalLabel.h>
#include <Kavrel/Types/VersionType.h>
#include <Kavrel/Types/WeakReference.h>

#include <TypesTestBytes.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace Kavrel;
using namespace Kavrel::Types;
using TypesTest::Bytes;

namespace
{

// Long enough for the largest identifier; shorter types read only the front. From position 4 on,
// each byte is its position minus 3, so the last one, at 63, is 0x3c.
unsigned char const someBytes[64] = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09,
                                     0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16,
                                     0x17, 0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f, 0x20, 0x21, 0x22, 0x23,
                                     0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x2b, 0x2c, 0x2d, 0x2e, 0x2f, 0x30,
                                     0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x3b, 0x3c};

// Tells whether the wire bytes lie within the object's own memory. The size must come from the
// caller, because sizeof on the base reference would give the size of SimpleDataType and not of
// the full type. The end may equal the end of the object: 16 bytes starting at offset 8 fit an
// object of 24 bytes.
bool inside(SimpleDataType const& value, std::size_t objectSize)
{
    unsigned char const* object = reinterpret_cast<unsigned char const*>(&value);
    unsigned char const* bytes = value.rawBuffer();
    return bytes >= object && bytes + value.serializedSize() <= object + objectSize;
}

// The wire bytes of value, of a copy and of an assigned object: each inside
// its own object, all equal.
template <class T>
void checkInline(std::string const& name, T const& value, unsigned short size)
{
    // Every type runs through the same EXPECT lines, so the name is needed to tell which one
    // failed.
    SCOPED_TRACE(name);
    EXPECT_EQ(size, value.serializedSize());
    // sizeof uses T, the complete type, which is why this function is a template and does not take
    // the base class.
    EXPECT_TRUE(inside(value, sizeof value));
    T copy(value);
    EXPECT_TRUE(inside(copy, sizeof copy));
    EXPECT_EQ(0, std::memcmp(value.rawBuffer(), copy.rawBuffer(), size));
    // Started as a copy so that T needs no default constructor. After the assignment the bytes
    // must still lie inside this object and not in the one assigned from.
    T assigned(value);
    assigned = copy;
    EXPECT_TRUE(inside(assigned, sizeof assigned));
    EXPECT_EQ(0, std::memcmp(value.rawBuffer(), assigned.rawBuffer(), size));
}

} // namespace

TEST(InlineValues, ScalarsKeepTheirWireBytesInTheObject)
{
    // The last argument is the number of wire bytes, not sizeof the object, which may be larger.
    // The casts choose the exact argument type for the constructors. Byte order is not examined
    // here, since the bytes are only compared between a value and its copies. A new scalar type
    // needs a line of its own to be covered.
    checkInline("Int8", Int8(static_cast<signed char>(-2)), 1);
    checkInline("Int16", Int16(static_cast<short>(-2)), 2);
    checkInline("Int32", Int32(-2), 4);
    checkInline("Int64", Int64(-2LL), 8);
    checkInline("UInt8", UInt8(static_cast<unsigned char>(2)), 1);
    checkInline("UInt16", UInt16(static_cast<unsigned short>(2)), 2);
    checkInline("UInt32", UInt32(2u), 4);
    checkInline("UInt64", UInt64(2ULL), 8);
    checkInline("Length", Length(2LL), 8);
    checkInline("Position", Position(2LL), 8);
    checkInline("Orientation", Orientation(static_cast<unsigned char>(2)), 1);
    checkInline("SignalStandard", SignalStandard(static_cast<unsigned char>(2)), 1);
    checkInline("Boolean", Boolean(true), 1);
    checkInline("UniversalLabel", UniversalLabel(someBytes), 16);
    checkInline("UUID", UUID(someBytes), 16);
    checkInline("AUID", AUID(someBytes), 16);
    checkInline("UMID32", UMID32(someBytes), 32);
    checkInline("UMID64", UMID64(someBytes), 64);
    checkInline("LocalTag", LocalTag(someBytes), 2);
    checkInline("StrongReference", StrongReference(someBytes), 16);
    checkInline("WeakReference", WeakReference(someBytes), 16);
    checkInline("Rational", Rational(30000, 1001), 8);
    checkInline("VersionType", VersionType(1, 2), 2);
    checkInline("Timestamp", Timestamp(2026, 12, 29, 14, 45, 0, static_cast<unsigned char>(0)), 8);
    checkInline("ProductVersion", ProductVersion(1, 2, 3, 4, ProductVersion::RELEASED_VERSION), 10);
    checkInline("RGBALayout", RGBALayout(), 16);
    checkInline("UTF16", UTF16(L'x'), 2);
    checkInline("J2KPictureComponent", J2KPictureComponent(7, 1, 1), 3);
}

// The bytes of an identifier, by hand: what was given, in order, whatever
// class holds them; a change through operator[] stays in that object.
TEST(InlineValues, IdentifiersHoldTheBytesGivenInOrder)
{
    UMID64 umid(someBytes);
    UMID64 copy(umid);
    // Only the last byte of the copy changes, from 0x3c to 0xff. The original keeps its own, and
    // that single byte is enough to order the two.
    copy[63] = 0xff;
    EXPECT_EQ(0x3c, umid[63]);
    EXPECT_EQ(0xff, copy[63]);
    EXPECT_TRUE(umid < copy);
    EXPECT_EQ(0, std::memcmp(someBytes, umid.rawBuffer(), 64));

    LocalTag tag(someBytes);
    EXPECT_EQ(0x06, tag[0]);
    EXPECT_EQ(0x0e, tag[1]);
    // The tag reads as 0x060e, which falls in the static range from 0x0100 to 0x7fff.
    EXPECT_TRUE(tag.isStaticLocalTag());
    EXPECT_EQ(2, tag.size());
}

namespace
{

// Tries positions just outside both ends, reading through the const overload and writing through
// the other. T must be named by the caller, and size must be at most 64 because the expected bytes
// come from someBytes.
template <class T>
void checkPositions(std::string const& name, int size)
{
    SCOPED_TRACE(name);
    T value(someBytes);
    // A const reference selects the const overload of operator[], which has to make its own range
    // check.
    T const& constant = value;
    EXPECT_EQ(someBytes[size - 1], constant[size - 1]);
    // -1 must be refused with the same message as a position that is too large.
    for (int position : {-1, size, size + 1})
    {
        EXPECT_EQ(L"position < this -> size ()",
                  TypesTest::messageOf<Exceptions::Assertion>([&] { (void)constant[position]; }))
            << position;
        EXPECT_EQ(L"position < this -> size ()", TypesTest::messageOf<Exceptions::Assertion>([&] { value[position] = 0; }))
            << position;
    }
    // The refused writes tried to store 0. Unchanged bytes show that the check came before the
    // write.
    EXPECT_EQ(0, std::memcmp(someBytes, value.rawBuffer(), size));
}

} // namespace

TEST(InlineValues, PositionsOutsideTheIdentifierAreRefused)
{
    // The sizes repeat the wire sizes given to checkInline; a wrong one would make a valid
    // position look refused or the reverse.
    checkPositions<UniversalLabel>("UniversalLabel", 16);
    checkPositions<UUID>("UUID", 16);
    checkPositions<AUID>("AUID", 16);
    checkPositions<UMID32>("UMID32", 32);
    checkPositions<UMID64>("UMID64", 64);
    checkPositions<LocalTag>("LocalTag", 2);
}

namespace
{

// A string copied or assigned holds its own bytes, with the text the original
// had, whether or not the original had decoded its text yet.
template <class S, class Char>
void checkStringCopies(std::string const& name, Char const* first, Char const* second, std::string const& secondWire)
{
    // Here b has its text decoded before it is assigned, while fresh has not, so both states of
    // the source are covered. The first text is longer than the second, and a target that kept its
    // old length or old text would be noticed.
    SCOPED_TRACE(name);
    S a(first);
    S b(second);
    S fresh(second);
    (void)b.value();
    a = b;
    EXPECT_TRUE(a == b);
    // Equal contents in different buffers: the assignment copied the bytes and did not share them.
    EXPECT_NE(a.rawBuffer(), b.rawBuffer());
    // The wire form includes the terminator, so "xy" takes three bytes in the 8-bit strings and
    // six in the 16-bit ones.
    EXPECT_EQ(TypesTest::hex(secondWire), Bytes(a.rawBuffer(), a.rawBuffer() + a.serializedSize()));
    // a held the first text before the assignment, so a decoded text left over from then would
    // show here.
    EXPECT_EQ(std::basic_string<Char>(second), a.value());
    S c(first);
    c = fresh;
    EXPECT_EQ(std::basic_string<Char>(second), c.value());
    // Assigning through a reference reaches the self-assignment case without writing c = c, which
    // compilers may warn about.
    S& alias = c;
    c = alias;
    EXPECT_EQ(std::basic_string<Char>(second), c.value());
    // Copy construction is checked apart from assignment, and its buffer must be separate too.
    S copy(c);
    EXPECT_EQ(std::basic_string<Char>(second), copy.value());
    EXPECT_NE(c.rawBuffer(), copy.rawBuffer());
}

} // namespace

TEST(InlineValues, StringsCopyAndAssignTheirOwnBytes)
{
    // Char follows from the literals: char for the ISO strings, wchar_t for the UTF ones.
    // UTF8String is expected to have the same wire bytes as UTF16String, two per character with
    // the high byte first, whatever its name suggests.
    checkStringCopies<ISO7String>("ISO7String", "abc", "xy", "78 79 00");
    checkStringCopies<ISO8String>("ISO8String", "abc", "xy", "78 79 00");
    checkStringCopies<UTF8String>("UTF8String", L"abc", L"xy", "00 78 00 79 00 00");
    checkStringCopies<UTF16String>("UTF16String", L"abc", L"xy", "00 78 00 79 00 00");
}
