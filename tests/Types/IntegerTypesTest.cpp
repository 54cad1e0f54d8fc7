#include <Kavrel/Exceptions/InvalidLength.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/Boolean.h>
#include <Kavrel/Types/Int16.h>
#include <Kavrel/Types/Int32.h>
#include <Kavrel/Types/Int64.h>
#include <Kavrel/Types/Int8.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Orientation.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/SignalStandard.h>
#include <Kavrel/Types/UInt16.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UInt64.h>
#include <Kavrel/Types/UInt8.h>

#include <TypesTestBytes.h>

#include <gtest/gtest.h>

#include <string>

using namespace Kavrel;
using TypesTest::Bytes;
using TypesTest::hex;

namespace
{

template <class T>
Bytes wire(T const& value)
{
    TypesTest::ByteSink sink;
    value.serialize(sink);
    EXPECT_EQ(1, sink.writes);
    return sink.bytes;
}

template <class T>
T readFrom(Bytes const& bytes)
{
    TypesTest::ByteSource source(bytes);
    KLV::Value value(source, bytes.size());
    return T(value);
}

// Number -> wire bytes -> number, and the bytes read back give the number.
template <class T, class N>
void checkWireForm(N number, std::string const& bytes)
{
    T value(number);
    EXPECT_EQ(hex(bytes), wire(value)) << bytes;
    EXPECT_EQ(number, value.value());
    EXPECT_EQ(hex(bytes).size(), value.serializedSize());
    T read = readFrom<T>(hex(bytes));
    EXPECT_EQ(number, read.value()) << bytes;
    EXPECT_EQ(hex(bytes), wire(read));
}

} // namespace

TEST(IntegerTypes, WireFormsAreBigEndianTwosComplement)
{
    checkWireForm<Types::Int8>(static_cast<signed char>(-1), "ff");
    checkWireForm<Types::Int8>(static_cast<signed char>(-128), "80");
    checkWireForm<Types::Int16>(static_cast<short>(-2), "ff fe");
    checkWireForm<Types::Int16>(static_cast<short>(0x1234), "12 34");
    checkWireForm<Types::Int32>(-2147483647 - 1, "80 00 00 00");
    checkWireForm<Types::Int32>(0x01020304, "01 02 03 04");
    checkWireForm<Types::Int64>(1LL, "00 00 00 00 00 00 00 01");
    checkWireForm<Types::Int64>(-256LL, "ff ff ff ff ff ff ff 00");
    checkWireForm<Types::UInt8>(static_cast<unsigned char>(0xab), "ab");
    checkWireForm<Types::UInt16>(static_cast<unsigned short>(0x8000), "80 00");
    checkWireForm<Types::UInt32>(258u, "00 00 01 02");
    checkWireForm<Types::UInt32>(0xfffffffeu, "ff ff ff fe");
    checkWireForm<Types::UInt64>(0x0102030405060708ULL, "01 02 03 04 05 06 07 08");
    checkWireForm<Types::UInt64>(0xffffffffffffffffULL, "ff ff ff ff ff ff ff ff");
    checkWireForm<Types::Length>(-1LL, "ff ff ff ff ff ff ff ff");
    checkWireForm<Types::Position>(0x100000000LL, "00 00 00 01 00 00 00 00");
    checkWireForm<Types::Orientation>(static_cast<unsigned char>(0xfe), "fe");
    checkWireForm<Types::SignalStandard>(static_cast<unsigned char>(4), "04");
}

TEST(IntegerTypes, SignedAndUnsignedOrder)
{
    Types::Int16 minimum = readFrom<Types::Int16>(hex("80 00"));
    EXPECT_EQ(-32768, minimum.value());
    EXPECT_TRUE(minimum < Types::Int16(0));
    EXPECT_FALSE(Types::Int16(0) < minimum);

    Types::UInt16 big = readFrom<Types::UInt16>(hex("80 00"));
    EXPECT_EQ(32768, big.value());
    EXPECT_TRUE(Types::UInt16(0x7fff) < big);

    EXPECT_TRUE(Types::Int64(-1) < Types::Int64(0));
    EXPECT_TRUE(Types::UInt64(1) < Types::UInt64(0xffffffffffffffffULL));
    EXPECT_TRUE(Types::Int8(static_cast<signed char>(-1)) < Types::Int8(static_cast<signed char>(1)));
    EXPECT_TRUE(Types::UInt8(1) < Types::UInt8(0xff));
    EXPECT_TRUE(Types::Length(5) == Types::Length(5));
    EXPECT_TRUE(Types::Position(-3) < Types::Position(2));
}

TEST(IntegerTypes, ReadsExactlyTheWidth)
{
    Bytes bytes = hex("00 00 01 00 aa bb");
    TypesTest::ByteSource source(bytes);
    KLV::Value value(source, bytes.size());
    Types::Int32 number(value);
    EXPECT_EQ(256, number.value());
    EXPECT_EQ(2u, value.remaining());
}

TEST(IntegerTypes, ShortValueThrowsWithTheBytesRead)
{
    struct Case
    {
        char const* bytes;
        unsigned long long carried;
    };
    for (Case c : {Case{"", 0}, Case{"7f", 1}, Case{"7f 01 02", 3}})
    {
        Bytes bytes = hex(c.bytes);
        TypesTest::ByteSource source(bytes);
        KLV::Value value(source, bytes.size());
        try
        {
            Types::Int32 number(value);
            ADD_FAILURE() << "no exception for " << c.bytes;
        }
        catch (Exceptions::InvalidLength const& e)
        {
            EXPECT_STREQ(L"Invalid data size in Value", e.message());
            ASSERT_EQ(c.carried, e.readDataLength());
            if (c.carried != 0)
            {
                EXPECT_EQ(0, std::memcmp(bytes.data(), e.readData(), c.carried));
            }
        }
    }
}

TEST(Boolean, OddByteIsTrueAndWrittenBackUnchanged)
{
    Types::Boolean odd = readFrom<Types::Boolean>(hex("02"));
    EXPECT_TRUE(odd.value());
    EXPECT_TRUE(odd == Types::Boolean(true));
    EXPECT_EQ(hex("02"), wire(odd));
    EXPECT_EQ(hex("01"), wire(Types::Boolean(true)));
    EXPECT_EQ(hex("00"), wire(Types::Boolean(false)));

    Types::Boolean copy(odd);
    EXPECT_EQ(hex("02"), wire(copy));
    std::unique_ptr<Types::SimpleDataType> clone = odd.clone();
    EXPECT_EQ(hex("02"), wire(*clone));

    EXPECT_TRUE(Types::Boolean(false) < Types::Boolean(true));
    EXPECT_FALSE(Types::Boolean(true) < odd);
    EXPECT_FALSE(odd < Types::Boolean(true));
    EXPECT_FALSE(readFrom<Types::Boolean>(hex("00")).value());
}

TEST(IntegerTypes, CloneAndAssignmentAreDeep)
{
    Types::Position position(42);
    std::unique_ptr<Types::SimpleDataType> clone = position.clone();
    Types::Position* cloned = dynamic_cast<Types::Position*>(clone.get());
    ASSERT_NE(nullptr, cloned);
    EXPECT_EQ(42, cloned->value());
    EXPECT_NE(position.rawBuffer(), cloned->rawBuffer());
    *cloned = Types::Position(7);
    EXPECT_EQ(42, position.value());
    EXPECT_EQ(7, cloned->value());

    Types::UInt32 a(1), b(2);
    a = b;
    b = Types::UInt32(3);
    EXPECT_EQ(2u, a.value());
    a = a;
    EXPECT_EQ(2u, a.value());

    EXPECT_NE(nullptr, dynamic_cast<Types::Length*>(Types::Length(1).clone().get()));
    EXPECT_NE(nullptr, dynamic_cast<Types::Orientation*>(Types::Orientation(1).clone().get()));
    EXPECT_NE(nullptr, dynamic_cast<Types::SignalStandard*>(Types::SignalStandard(1).clone().get()));
}

namespace
{

// One integer class over its whole width: the value read from 80 00 ... 00
// and from FF ... FF (worked out by hand: the most negative number and -1
// for a signed class, 2^(8N-1) and 2^(8N)-1 for an unsigned one), the order
// of the two and against 1, and a value one byte short refused with the bytes it had.
template <class T, class N>
void checkWidth(std::string const& name, int width, N topBit, N allOnes, bool isSigned)
{
    SCOPED_TRACE(name);
    Bytes top(width, 0);
    top[0] = 0x80;
    Bytes ones(width, 0xff);
    T const high = readFrom<T>(top);
    T const full = readFrom<T>(ones);
    EXPECT_EQ(width, high.serializedSize());
    EXPECT_EQ(topBit, high.value());
    EXPECT_EQ(allOnes, full.value());
    EXPECT_EQ(top, wire(T(topBit)));
    EXPECT_EQ(ones, wire(T(allOnes)));
    T const one(static_cast<N>(1));
    EXPECT_EQ(isSigned, high < one);
    EXPECT_EQ(!isSigned, one < high);
    EXPECT_EQ(isSigned, full < one);
    EXPECT_TRUE(high < full);
    EXPECT_FALSE(high == full);

    Bytes shortValue(ones.begin(), ones.end() - 1);
    TypesTest::ByteSource source(shortValue);
    KLV::Value value(source, shortValue.size());
    try
    {
        T refused(value);
        ADD_FAILURE() << "no exception";
    }
    catch (Exceptions::InvalidLength const& e)
    {
        EXPECT_EQ(static_cast<unsigned long long>(width - 1), e.readDataLength());
    }
}

} // namespace

TEST(IntegerTypes, EveryClassOverItsWholeWidth)
{
    checkWidth<Types::Int8>("Int8", 1, static_cast<signed char>(-128), static_cast<signed char>(-1), true);
    checkWidth<Types::Int16>("Int16", 2, static_cast<short>(-32768), static_cast<short>(-1), true);
    checkWidth<Types::Int32>("Int32", 4, -2147483647 - 1, -1, true);
    checkWidth<Types::Int64>("Int64", 8, -9223372036854775807LL - 1, -1LL, true);
    checkWidth<Types::Length>("Length", 8, -9223372036854775807LL - 1, -1LL, true);
    checkWidth<Types::Position>("Position", 8, -9223372036854775807LL - 1, -1LL, true);
    checkWidth<Types::UInt8>("UInt8", 1, static_cast<unsigned char>(0x80), static_cast<unsigned char>(0xff), false);
    checkWidth<Types::Orientation>("Orientation", 1, static_cast<unsigned char>(0x80),
                                   static_cast<unsigned char>(0xff), false);
    checkWidth<Types::SignalStandard>("SignalStandard", 1, static_cast<unsigned char>(0x80),
                                      static_cast<unsigned char>(0xff), false);
    checkWidth<Types::UInt16>("UInt16", 2, static_cast<unsigned short>(0x8000), static_cast<unsigned short>(0xffff),
                              false);
    checkWidth<Types::UInt32>("UInt32", 4, 0x80000000u, 0xffffffffu, false);
    checkWidth<Types::UInt64>("UInt64", 8, 0x8000000000000000ULL, 0xffffffffffffffffULL, false);
}
