/*
 * Checks construction, arithmetic and ordering of Rational over int and long long, together with
 * the common divisor and common multiple functions. Table rows feed operands through the
 * constructor, which reduces them, then through an operator, and the helper compares the stored
 * numerator and denominator with the expected pair. This pins one canonical form: lowest terms, a
 * positive denominator, and zero as 0/1. Refused operations are recognised by the text of the
 * Assertion they raise. Many operands sit at the limits of their type, where a plain negation or
 * cross product would not fit.
 */
#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/Templates/Rational.h>
#include <Kavrel/Utils/GreatestCommonDivider.h>

#include <ByteFixtures.h>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

using namespace Kavrel;
using Templates::Rational;

namespace
{

typedef Rational<int> R;
typedef Rational<long long> RL;

using ByteFixtures::messageOf;

// Compares the stored fields rather than the value, so an unreduced 2/4 fails against 1/2.
// Returning an AssertionResult lets a failure print both fractions.
template <class T>
::testing::AssertionResult is(Rational<T> const& r, T num, T den)
{
    if (r.num == num && r.den == den)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << r.num << "/" << r.den << " instead of " << num << "/" << den;
}

} // namespace

TEST(Rational, NormalizesOnConstruction)
{
    struct Row
    {
        int num, den, expectedNum, expectedDen;
    };
    // 6/-4 divides by 2 and moves the sign up, giving -3/2. In min/min the common divisor is 2^31,
    // which an int cannot hold, yet the result must be 1/1.
    Row const rows[] = {
        {6, -4, -3, 2}, {0, -5, 0, 1}, {-6, -4, 3, 2}, {7, 1, 7, 1}, {30000, 1001, 30000, 1001},
        {50, 2, 25, 1}, {std::numeric_limits<int>::min(), std::numeric_limits<int>::min(), 1, 1},
        {std::numeric_limits<int>::min(), 2, std::numeric_limits<int>::min() / 2, 1},
    };
    for (Row const& r : rows)
        EXPECT_TRUE(is(R(r.num, r.den), r.expectedNum, r.expectedDen)) << r.num << "/" << r.den;
    EXPECT_TRUE(is(R(5), 5, 1));
    EXPECT_TRUE(is(RL(-10, 4), -5LL, 2LL));

    // The message is the text of the failed condition, so rewording that condition in Rational
    // breaks these lines. 0/0 is refused like any other zero denominator.
    EXPECT_EQ(messageOf<Exceptions::Assertion>([] { R(3, 0); }), L"den != zero");
    EXPECT_EQ(messageOf<Exceptions::Assertion>([] { RL(0, 0); }), L"den != zero");
}

TEST(Rational, MostNegativeValuesStayDefined)
{
    // Results that do not fit wrap; the point is that nothing is undefined
    // (the sanitizer build runs this) and nothing traps.
    int const min = std::numeric_limits<int>::min();
    R r(min, -1);
    EXPECT_EQ(r.den, 1);
    R q(min, 1);
    q /= R(-1);
    EXPECT_EQ(q.den, 1);
    RL big(std::numeric_limits<long long>::min(), -1);
    EXPECT_EQ(big.den, 1);
    R huge(1, 1 << 30);
    huge *= R(1, 4); // the denominator wraps to 0
    // The numerator and the denominator can both be 0 from here on, and the common divisor of two
    // zeros is 0, so a reduction that divided by it unchecked would trap. The results are
    // discarded because reaching the end is the check.
    huge *= R(0);
    (void)(huge < 3);
    (void)(huge < R(1, 3));
    huge /= R(1, 2);
}

TEST(Rational, ANegationThatDoesNotFitKeepsTheSign)
{
    // -(-2^31) is 2^31, one past INT_MAX: the value becomes the largest
    // magnitude of the same sign over the same denominator, reduced again
    // (2^63 - 1 is a multiple of 7).
    int const min = std::numeric_limits<int>::min();
    int const max = std::numeric_limits<int>::max();
    long long const lmin = std::numeric_limits<long long>::min();
    long long const lmax = std::numeric_limits<long long>::max();
    EXPECT_TRUE(is(R(min, -1), max, 1));
    // 2^31 does not fit, so the numerator becomes 2147483647, which 3 does not divide: the
    // denominator stays 3.
    EXPECT_TRUE(is(R(min, -3), max, 3));
    // Here it is the denominator that cannot be negated. It is clamped to INT_MAX and the sign
    // moves to the numerator.
    EXPECT_TRUE(is(R(1, min), -1, max));
    EXPECT_TRUE(is(R(-3, min), 3, max));
    EXPECT_TRUE(is(RL(lmin, -1), lmax, 1LL));
    EXPECT_TRUE(is(RL(lmin, -7), lmax / 7, 1LL));

    // The same clamping has to hold when the negative denominator arises inside a division instead
    // of in the constructor.
    R quotient(min);
    quotient /= R(-1);
    EXPECT_TRUE(is(quotient, max, 1));
    R third(min);
    third /= R(-3);
    EXPECT_TRUE(is(third, max, 3));
}

TEST(Rational, Arithmetic)
{
    enum Op
    {
        Add,
        Sub,
        Mul,
        Div
    };
    struct Row
    {
        int an, ad;
        Op op;
        int bn, bd;
        int rn, rd;
    };
    // Expected values are in lowest terms: 1/6 + 1/10 is 8/30, stored as 4/15, and 48000 /
    // (30000/1001) is 1601.6, stored as 8008/5.
    Row const rows[] = {
        {1, 2, Add, 1, 3, 5, 6},          {1, 2, Sub, 1, 2, 0, 1},     {2, 3, Mul, 3, 4, 1, 2},
        {1, 2, Div, -1, 4, -2, 1},        {1, 6, Add, 1, 10, 4, 15},   {3, 4, Sub, 5, 6, -1, 12},
        {-1, 2, Add, 1, 2, 0, 1},         {0, 1, Mul, 7, 3, 0, 1},     {0, 1, Div, 7, 3, 0, 1},
        {-3, 5, Div, -9, 10, 2, 3},       {30000, 1001, Mul, 1001, 30000, 1, 1},
        {1000000, 30000, Add, 1, 30000, 1000001, 30000}, // a position in edit units of 30000/1001
        {48000, 1, Div, 30000, 1001, 8008, 5},
    };
    for (Row const& row : rows)
    {
        R r(row.an, row.ad);
        R const s(row.bn, row.bd);
        switch (row.op)
        {
        case Add: r += s; break;
        case Sub: r -= s; break;
        case Mul: r *= s; break;
        case Div: r /= s; break;
        }
        EXPECT_TRUE(is(r, row.rn, row.rd)) << row.an << "/" << row.ad << " op" << int(row.op) << " " << row.bn
                                           << "/" << row.bd;
    }

    // Cross-reduction keeps products inside T where a naive product would not.
    RL big(3000000000LL, 1);
    big *= RL(1, 3000000000LL);
    EXPECT_TRUE(is(big, 1LL, 1LL));
    // Multiplying the two denominators would give 1.6e19, beyond the 9.22e18 a long long holds.
    // The sum has to work over the common denominator: 2/4000000000, reduced to 1/2000000000.
    RL sum(1, 4000000000LL);
    sum += RL(1, 4000000000LL);
    EXPECT_TRUE(is(sum, 1LL, 2000000000LL));

    // Both operands are the same object, so an operator that overwrote a field before its last
    // read of the right side would give a wrong result here.
    R self(2, 3);
    self += self;
    EXPECT_TRUE(is(self, 4, 3));
    self *= self;
    EXPECT_TRUE(is(self, 16, 9));
    self /= self;
    EXPECT_TRUE(is(self, 1, 1));

    R unchanged(5, 7);
    // The check has to come before any change to the left operand, which must still be 5/7 after
    // the exception.
    EXPECT_EQ(messageOf<Exceptions::Assertion>([&] { unchanged /= R(0); }), L"r_num != zero");
    EXPECT_TRUE(is(unchanged, 5, 7));
}

TEST(Rational, CompareRationals)
{
    struct Row
    {
        int an, ad, bn, bd;
        bool less;
    };
    // The last row compares 1 + 1/(max-1) with 1 + 1/(max-2): the first is smaller by a tiny
    // margin, and its cross products exceed 32 bits.
    Row const rows[] = {
        {-1, 2, -1, 3, true}, {-1, 3, -1, 2, false}, {1, 3, 1, 2, true},  {1, 2, 1, 3, false},
        {0, 1, 1, 5, true},   {0, 1, 0, 1, false},   {-1, 5, 0, 1, true}, {1, 5, -1, 5, false},
        {2, 4, 1, 2, false},  {std::numeric_limits<int>::min(), 1, -1, 1, true},
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::max() - 1,
         std::numeric_limits<int>::max() - 2, true},
    };
    for (Row const& row : rows)
    {
        R const a(row.an, row.ad);
        R const b(row.bn, row.bd);
        bool const equal = a == b;
        EXPECT_EQ(a < b, row.less) << row.an << "/" << row.ad << " < " << row.bn << "/" << row.bd;
        EXPECT_EQ(a >= b, !row.less);
        EXPECT_EQ(a > b, !row.less && !equal);
        EXPECT_EQ(a <= b, row.less || equal);
    }
}

TEST(Rational, CompareBeyondSixtyFourBits)
{
    // The cross products are n(n-2) = n^2 - 2n and (n-1)^2 = n^2 - 2n + 1. They differ by 1 near
    // 2^126, so neither 64-bit products nor doubles can order these two.
    long long const n = std::numeric_limits<long long>::max();
    RL const a(n, n - 1);
    RL const b(n - 1, n - 2);
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_TRUE(b > a);
    EXPECT_FALSE(a > b);
    EXPECT_TRUE(a <= b);
    EXPECT_TRUE(b >= a);

    // The same with both negative: the order reverses.
    RL const na(-n, n - 1);
    RL const nb(-(n - 1), n - 2);
    EXPECT_TRUE(nb < na);
    EXPECT_FALSE(na < nb);

    // Equal values of different, unreduced-looking forms.
    RL const c(n - 1, n);
    RL const d(n - 1, n);
    EXPECT_FALSE(c < d);
    EXPECT_FALSE(c > d);
    EXPECT_TRUE(c <= d);

    // The most negative value against a large positive ratio.
    RL const m(std::numeric_limits<long long>::min(), n);
    EXPECT_TRUE(m < RL(-1, n));
    EXPECT_FALSE(RL(-1, n) < m);
}

TEST(Rational, CompareWithPlainValues)
{
    struct Row
    {
        int num, den, value;
        bool less, greater;
    };
    // Truncating division alone misjudges several rows: -5/2 truncates to -2 but is less than -2,
    // and 7/2 truncates to 3 but is greater than 3. The remainder and its sign have to decide.
    Row const rows[] = {
        {-5, 2, -2, true, false},      {-2, 1, -2, false, false}, {7, 2, 4, true, false},
        {7, 2, 3, false, true},        {0, 1, 0, false, false},   {30000, 1001, 30, true, false},
        {25, 1, 25, false, false},     {-1, 2, 0, true, false},   {1, 2, 0, false, true},
        {-7, 2, -4, false, true},      {-7, 2, -3, true, false},  {1, 3, 1, true, false},
    };
    for (Row const& row : rows)
    {
        R const r(row.num, row.den);
        EXPECT_EQ(r < row.value, row.less) << row.num << "/" << row.den << " < " << row.value;
        EXPECT_EQ(r > row.value, row.greater) << row.num << "/" << row.den << " > " << row.value;
        EXPECT_EQ(r >= row.value, !row.less);
        EXPECT_EQ(r <= row.value, !row.greater);
        RL const wide(row.num, row.den);
        EXPECT_EQ(wide < static_cast<long long>(row.value), row.less);
        EXPECT_EQ(wide > static_cast<long long>(row.value), row.greater);
    }
}

TEST(GreatestCommonDivider, SignedAndUnsigned)
{
    using Utils::greatestCommonDivider;
    using Utils::leastCommonMultiple;
    // The result is non-negative whatever the signs, and a zero operand yields the magnitude of
    // the other. Two zeros yield 0, so callers cannot divide by the result blindly.
    EXPECT_EQ(greatestCommonDivider(-12, 18), 6);
    EXPECT_EQ(greatestCommonDivider(0, -7), 7);
    EXPECT_EQ(greatestCommonDivider(-7, 0), 7);
    EXPECT_EQ(greatestCommonDivider(0, 0), 0);
    EXPECT_EQ(greatestCommonDivider(-12, -18), 6);
    EXPECT_EQ(greatestCommonDivider(30000LL, -1001LL), 1LL);
    EXPECT_EQ(greatestCommonDivider(48000u, 30000u), 6000u);
    EXPECT_EQ(greatestCommonDivider(std::numeric_limits<int>::min(), 6), 2);
    EXPECT_EQ(greatestCommonDivider(std::numeric_limits<long long>::min(), 1LL << 40), 1LL << 40);
    EXPECT_EQ(greatestCommonDivider(4000000000u, 3000000000u), 1000000000u);

    EXPECT_EQ(leastCommonMultiple(4u, 6u), 12u);
    EXPECT_EQ(leastCommonMultiple(0u, 5u), 0u);
    EXPECT_EQ(leastCommonMultiple(5u, 0u), 0u);
    // The least common multiple is 48000 / 300 * 44100.
    EXPECT_EQ(leastCommonMultiple(48000u, 44100u), 7056000u);
    // The true value 4295032832 is 65536 past 2^32, so both sides come to 65536.
    EXPECT_EQ(leastCommonMultiple(65536u, 65537u), 65536u * 65537u); // wraps in 32 bits
}
