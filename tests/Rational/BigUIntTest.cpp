/*
 * Checks BigUInt against native 64-bit arithmetic in several bases, and looks into its Impl to see
 * the digits themselves. A number is a vector of digits with the least significant first, and zero
 * is the empty vector. Multiplication and comparison require both operands to share a base and
 * throw InvalidValue otherwise. Numbers beyond 64 bits can still be multiplied and ordered, but
 * value() then returns false.
 */
#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/Platform/BigUInt.h>

#include "Platform/BigUIntImpl.h"

#include <ByteFixtures.h>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace Kavrel;
using Platform::BigUInt;

namespace
{

// One element per digit whatever the base, so a base 2 number spends a whole byte on each bit.
typedef std::vector<Platform::UInt8> Digits;

using ByteFixtures::messageOf;

// Shared by the comparison operators tested below; multiplication names its operand differently
// and has its own text.
std::wstring const mixedBases = L"base_ == compar.base_: The two objects, must have the same base.";

} // namespace

TEST(BigUInt, DigitsInTheirBase)
{
    struct Row
    {
        unsigned long long value;
        unsigned short base;
        Digits digits;
    };
    // For example, 6 is 110 in binary and is stored as {0, 1, 1}, while 256 in base 256 is {0, 1}.
    // The largest 64-bit value in base 2 takes 64 ones.
    Row const rows[] = {
        {0, 256, {}},
        {256, 256, {0, 1}},
        {255, 256, {255}},
        {0x0102030405060708ULL, 256, {8, 7, 6, 5, 4, 3, 2, 1}},
        {1234, 10, {4, 3, 2, 1}},
        {6, 2, {0, 1, 1}},
        {std::numeric_limits<unsigned long long>::max(), 2, Digits(64, 1)},
    };
    for (Row const& r : rows)
    {
        BigUInt::Impl impl(r.value, r.base);
        EXPECT_EQ(impl.littleEndian_, r.digits) << r.value << " base " << r.base;
        // Starts at 1 so that the zero row shows value() really stores a 0.
        unsigned long long back = 1;
        EXPECT_TRUE(BigUInt(r.value, r.base).value(back));
        EXPECT_EQ(back, r.value);
    }
    EXPECT_TRUE(BigUInt(0, 256) == BigUInt(0, 256));
    EXPECT_FALSE(BigUInt(0, 256) < BigUInt(0, 256));

    std::wstring const invalidBase = L"IS_INSIDE(Kavrel::Platform::Int16 (BINARY), base, "
                                     L"Kavrel::Platform::Int16 (HEXADECIMAL)): Invalid base.";
    // 1 and 257 sit directly outside 2 and 256, the smallest and largest bases used successfully
    // in these tests.
    for (unsigned short base : {0, 1, 257, 65535})
        EXPECT_EQ(messageOf<Exceptions::InvalidValue>([&] { BigUInt(5, base); }), invalidBase) << base;
}

TEST(BigUInt, MultiplyAndValue)
{
    struct Row
    {
        unsigned long long a, b;
        unsigned short base;
    };
    // Each product fits in 64 bits, so the native multiplication used as reference is exact.
    // 4294967295 * 4294967297 is 2^64 - 1, the largest that can.
    Row const rows[] = {
        {65535, 65537, 256}, {0, 12345, 256}, {12345, 0, 10}, {999, 999, 10},
        {4294967295ULL, 4294967297ULL, 256}, {123456789, 987654321, 7},
    };
    for (Row const& r : rows)
    {
        BigUInt product(r.a, r.base);
        product *= BigUInt(r.b, r.base);
        unsigned long long out = 0;
        EXPECT_TRUE(product.value(out)) << r.a << " * " << r.b;
        EXPECT_EQ(out, r.a * r.b);
        EXPECT_TRUE(product == BigUInt(r.a * r.b, r.base));
    }

    // 2^32 squared is 2^64, one more than value() can return.
    BigUInt squared(4294967296ULL, 256);
    squared *= BigUInt(4294967296ULL, 256);
    unsigned long long out = 0;
    EXPECT_FALSE(squared.value(out));
    EXPECT_TRUE(BigUInt(std::numeric_limits<unsigned long long>::max(), 256) < squared);

    // 2^64 - 1 squared still orders exactly against its neighbours.
    BigUInt max(std::numeric_limits<unsigned long long>::max(), 256);
    BigUInt maxSquared = max;
    maxSquared *= max;
    // This product is (2^64 - 2) * (2^64 - 1), smaller than the square by 2^64 - 1.
    BigUInt below(std::numeric_limits<unsigned long long>::max() - 1, 256);
    below *= BigUInt(std::numeric_limits<unsigned long long>::max(), 256);
    EXPECT_TRUE(below < maxSquared);
    EXPECT_TRUE(maxSquared > below);
    EXPECT_TRUE(below != maxSquared);
    EXPECT_FALSE(maxSquared.value(out));

    // Copies are independent.
    BigUInt copy = max;
    copy *= BigUInt(2, 256);
    EXPECT_TRUE(max.value(out));
    EXPECT_EQ(out, std::numeric_limits<unsigned long long>::max());
}

TEST(BigUInt, Comparisons)
{
    struct Row
    {
        unsigned long long a, b;
    };
    // 255 against 256 crosses a digit boundary in base 256: {255} must sort below {0, 1} despite
    // its larger low digit. The last pair differs just in the lowest digit.
    Row const rows[] = {{0, 0}, {0, 1}, {255, 256}, {256, 255}, {65536, 65536}, {1ULL << 63, (1ULL << 63) + 1}};
    for (Row const& r : rows)
    {
        for (unsigned short base : {2, 10, 256})
        {
            BigUInt const a(r.a, base);
            BigUInt const b(r.b, base);
            EXPECT_EQ(a < b, r.a < r.b) << r.a << " " << r.b << " base " << base;
            EXPECT_EQ(a <= b, r.a <= r.b);
            EXPECT_EQ(a > b, r.a > r.b);
            EXPECT_EQ(a >= b, r.a >= r.b);
            EXPECT_EQ(a == b, r.a == r.b);
            EXPECT_EQ(a != b, r.a != r.b);
        }
    }
}

TEST(BigUInt, MixedBasesThrow)
{
    // Both hold 100, so even equality of the same number throws when the bases differ.
    BigUInt const a(100, 256);
    BigUInt const b(100, 10);
    EXPECT_EQ(messageOf<Exceptions::InvalidValue>([&] { (void)(a < b); }), mixedBases);
    EXPECT_EQ(messageOf<Exceptions::InvalidValue>([&] { (void)(a == b); }), mixedBases);
    EXPECT_EQ(messageOf<Exceptions::InvalidValue>([&] { (void)(a >= b); }), mixedBases);
    BigUInt c(100, 256);
    EXPECT_EQ(messageOf<Exceptions::InvalidValue>([&] { c *= b; }),
              L"base_ == multiplier.base_: The two objects, must have the same base.");
    // The rejected multiplication must leave its left operand as it was.
    unsigned long long out = 0;
    EXPECT_TRUE(c.value(out));
    EXPECT_EQ(out, 100u);
}

TEST(BigUInt, AddIntPositions)
{
    BigUInt::Impl impl(255, 256);
    impl.addInt(1, 0); // carries into a new digit
    EXPECT_EQ(impl.littleEndian_, (Digits{0, 1}));
    // Position 2 equals the current digit count, so the 3 is appended as a new top digit.
    impl.addInt(3, 2);
    EXPECT_EQ(impl.littleEndian_, (Digits{0, 1, 3}));
    // There are three digits now, so position 3 would still be accepted, but 4 would leave a gap
    // and trips the assertion.
    EXPECT_EQ(messageOf<Exceptions::Assertion>([&] { impl.addInt(1, 4); }), L"littleEndian_.size () >= iPos");
}
