/*
 * Pins down how a fraction of two 32-bit integers is stored, reduced, calculated, compared and
 * serialized. A value keeps its two numbers as given, on the wire too, until normalize or
 * arithmetic reduces them, while comparison goes by value. A zero denominator marks an undefined
 * value, which can be stored and read but makes arithmetic throw. The helpers check the exact
 * stored pair and turn an InvalidFormat exception into its message.
 */
#include "ValueTypesSupport.h"

#include <Kavrel/Types/Rational.h>

#include <gtest/gtest.h>

#include <climits>

using namespace Kavrel;
using namespace ValueTypesTest;

namespace
{

// Takes a plain function pointer, so a lambda passed here cannot capture anything and has to build
// its own operands. Exceptions of other types are not caught.
std::wstring failureOf(void (*operation)())
{
    try
    {
        operation();
    }
    catch (Exceptions::InvalidFormat const& e)
    {
        return e.message();
    }
    return L"(no exception)";
}

// Compares the stored numbers and not the quotient, so an unreduced 2/4 fails where 1/2 is
// expected.
void expectFraction(Types::Rational const& r, int numerator, int denominator)
{
    EXPECT_EQ(numerator, r.numerator());
    EXPECT_EQ(denominator, r.denominator());
}

} // namespace

TEST(Rational, KeepsTheNumbersAsGivenUntilNormalized)
{
    Types::Rational r(2, 4);
    EXPECT_EQ(Bytes({0, 0, 0, 2, 0, 0, 0, 4}), serialized(r));
    // Equality sees through the missing reduction, although the two values serialize differently.
    EXPECT_TRUE(r == Types::Rational(1, 2));
    r.normalize();
    EXPECT_EQ(Bytes({0, 0, 0, 1, 0, 0, 0, 2}), serialized(r));
    EXPECT_EQ(Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0x00, 0x00, 0x00, 0x03}), serialized(Types::Rational(-2, 3)));
}

TEST(Rational, NormalizeReducesAndMovesTheSign)
{
    // Dividing 4/-6 by 2 gives 2/-3, and the sign then moves to the numerator: -2/3.
    Types::Rational r(4, -6);
    r.normalize();
    expectFraction(r, -2, 3);
    // Zero is left alone and does not become 0/1.
    Types::Rational zero(0, 5);
    zero.normalize();
    expectFraction(zero, 0, 5);
    // The magnitude 2^31 does not fit an int, so the reduction must not simply negate both numbers
    // first.
    Types::Rational extreme(INT_MIN, INT_MIN);
    extreme.normalize();
    expectFraction(extreme, 1, 1);
}

TEST(Rational, ANegationThatDoesNotFitKeepsTheSign)
{
    // 2^31 does not fit: the nearest value of the right sign over the same
    // denominator (INT_MAX is prime, so nothing reduces).
    struct Row
    {
        int numerator, denominator, expectedNumerator, expectedDenominator;
    };
    // In the last two rows the denominator is the number that cannot be negated, so it becomes
    // INT_MAX and the sign goes to the numerator: 1/-2^31 gives -1/INT_MAX.
    Row const rows[] = {
        {INT_MIN, -1, INT_MAX, 1},
        {INT_MIN, -3, INT_MAX, 3},
        {1, INT_MIN, -1, INT_MAX},
        {-5, INT_MIN, 5, INT_MAX},
    };
    for (Row const& row : rows)
    {
        SCOPED_TRACE(row.numerator);
        Types::Rational r(row.numerator, row.denominator);
        r.normalize();
        expectFraction(r, row.expectedNumerator, row.expectedDenominator);
    }
    // Arithmetic follows the same limit as normalize: -2^31 divided by -3 would be 2^31/3 and
    // comes out as INT_MAX/3.
    expectFraction(Types::Rational(INT_MIN, -1) + Types::Rational(0, 1), INT_MAX, 1);
    expectFraction(Types::Rational(INT_MIN, -1) * Types::Rational(1, 1), INT_MAX, 1);
    expectFraction(Types::Rational(INT_MIN, 1) / Types::Rational(-1, 1), INT_MAX, 1);
    expectFraction(Types::Rational(INT_MIN, 1) / Types::Rational(-3, 1), INT_MAX, 3);
    EXPECT_TRUE(Types::Rational(INT_MIN, -1) == Types::Rational(INT_MAX, 1));
}

TEST(Rational, ArithmeticIsExactAndReduced)
{
    expectFraction(Types::Rational(1, 2) + Types::Rational(1, 3), 5, 6);
    // A zero difference comes back as 0/1, whereas a zero dividend further down keeps its own
    // denominator: 0/5, not the 0/15 of a plain cross multiplication.
    expectFraction(Types::Rational(1, 2) - Types::Rational(1, 2), 0, 1);
    expectFraction(Types::Rational(2, 3) * Types::Rational(3, 4), 1, 2);
    expectFraction(Types::Rational(1, 2) / Types::Rational(-1, 4), -2, 1);
    expectFraction(Types::Rational(0, 5) / Types::Rational(3, 7), 0, 5);
    expectFraction(Types::Rational(30000, 1001) * Types::Rational(1001, 30000), 1, 1);
    Types::Rational r(1, 6);
    r += Types::Rational(1, 3);
    expectFraction(r, 1, 2);
    // Overflow wraps without a fault.
    EXPECT_NO_THROW(Types::Rational(INT_MAX, 1) + Types::Rational(INT_MAX, 1));
    // The numerator would be 65536 * 65536 = 2^32, which does not fit an int. Just the absence of
    // an exception is checked, not the result.
    EXPECT_NO_THROW(Types::Rational(65536, 1) / Types::Rational(1, 65536));
}

TEST(Rational, ArithmeticErrorsNameTheirCondition)
{
    struct Row
    {
        void (*operation)();
        wchar_t const* message;
    };
    // The messages also fix the order of the checks. With both operands undefined the left one is
    // named, and a zero divisor is refused even when the dividend is zero. 0/0 counts as
    // undefined, not as zero.
    Row const rows[] = {
        {[]() { Types::Rational(1, 2) / Types::Rational(0, 7); }, L"r_num != 0: Division by 0."},
        {[]() { Types::Rational(0, 5) / Types::Rational(0, 7); }, L"r_num != 0: Division by 0."},
        {[]() { Types::Rational(1, 0) + Types::Rational(1, 2); },
         L"this -> isUndefined () == false: Operation with undefined value."},
        {[]() { Types::Rational(1, 2) + Types::Rational(1, 0); },
         L"r.isUndefined () == false: Operation with undefined value."},
        {[]() { Types::Rational(1, 0) * Types::Rational(1, 0); },
         L"this -> isUndefined () == false: Operation with undefined value."},
        {[]() { Types::Rational(1, 2) / Types::Rational(1, 0); },
         L"r.isUndefined () == false: Operation with undefined value."},
        {[]() { Types::Rational(1, 2) - Types::Rational(0, 0); },
         L"r.isUndefined () == false: Operation with undefined value."},
    };
    for (Row const& row : rows)
        EXPECT_EQ(std::wstring(row.message), failureOf(row.operation));
    Types::Rational r(3, 4);
    EXPECT_THROW(r /= Types::Rational(0, 1), Exceptions::InvalidFormat);
    // The failed division must leave the left operand as it was.
    expectFraction(r, 3, 4);
}

TEST(Rational, UndefinedValues)
{
    Types::Rational const r(1, 0);
    EXPECT_TRUE(r.isUndefined());
    // For calculations 1/0 stands in as 1/1, while the stored denominator stays 0. It therefore
    // compares equal to a real 1/1, and isUndefined is what tells them apart.
    EXPECT_DOUBLE_EQ(1.0, r.toDouble());
    EXPECT_EQ(1, r.value().num);
    EXPECT_EQ(1, r.value().den);
    EXPECT_TRUE(r == Types::Rational(1, 1));
    Types::Rational normalized(r);
    normalized.normalize();
    EXPECT_TRUE(normalized.isUndefined());
    expectFraction(normalized, 1, 0);
    EXPECT_FALSE(Types::Rational(1, 2).isUndefined());
    EXPECT_TRUE(Types::Rational(Templates::Rational<int>(3, 6)) == Types::Rational(1, 2));
}

TEST(Rational, ReadValuesAreKeptAsTheyWere)
{
    // Reading accepts a zero denominator: 0x19 is 25, so this is 25/0, and the same bytes must
    // come out again.
    Bytes const bytes = {0x00, 0x00, 0x00, 0x19, 0x00, 0x00, 0x00, 0x00};
    std::unique_ptr<Types::Rational> r = read<Types::Rational>(bytes);
    EXPECT_TRUE(r->isUndefined());
    EXPECT_EQ(25, r->numerator());
    EXPECT_EQ(bytes, serialized(*r));
    // 0x7530 is 30000 and 0x03E9 is 1001, which gives about 29.97003.
    Bytes const ntsc = {0x00, 0x00, 0x75, 0x30, 0x00, 0x00, 0x03, 0xE9};
    std::unique_ptr<Types::Rational> rate = read<Types::Rational>(ntsc);
    expectFraction(*rate, 30000, 1001);
    EXPECT_NEAR(29.97, rate->toDouble(), 0.001);
    EXPECT_EQ(ntsc, serialized(*rate->clone()));
    EXPECT_THROW(read<Types::Rational>({0, 0, 0, 1}), Exceptions::InvalidLength);
}

TEST(Rational, OrderIsExact)
{
    EXPECT_TRUE(Types::Rational(-1, 2) < Types::Rational(1, 3));
    EXPECT_FALSE(Types::Rational(1, 3) < Types::Rational(-1, 2));
    Types::Rational const a(INT_MAX, INT_MAX - 1);
    Types::Rational const b(INT_MAX - 1, INT_MAX - 2);
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_FALSE(Types::Rational(2, 4) < Types::Rational(1, 2));
}
