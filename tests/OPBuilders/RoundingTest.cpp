// Durations carried in seconds and counted in edit units only when written:
// the rounding up, unknown durations, and edit units back to seconds.

#include "OPBuilders/ProxyBase.h"

#include "OPFixtures.h"

#include <climits>

using namespace OPFixtures;

TEST(Rounding, SecondsRoundUpToWholeEditUnits)
{
    struct Case
    {
        Rational<long long> seconds;
        Rational<int> rate;
        long long expected;
    } const cases[] = {
        {Rational<long long>(1), Rational<int>(25), 25},
        {Rational<long long>(48001, 48000), Rational<int>(25), 26},
        {Rational<long long>(0), Rational<int>(25), 0},
        // 1001/30000 s is one NTSC frame exactly; a sample more is a second frame.
        {Rational<long long>(1001, 30000), Rational<int>(30000, 1001), 1},
        {Rational<long long>(1602 * 5 + 1, 48000), Rational<int>(30000, 1001), 6},
        {Rational<long long>(8008, 48000), Rational<int>(30000, 1001), 5},
        // Products past 64 bits stay exact.
        {Rational<long long>(LLONG_MAX / 2, 1000000007), Rational<int>(1000000007), LLONG_MAX / 2},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.expected, OP::roundToEditUnits(c.seconds, c.rate)) << c.seconds.num << "/" << c.seconds.den;
}

TEST(Rounding, UnknownDurationsAreMinusOne)
{
    EXPECT_EQ(-1, OP::roundToEditUnits(OP::unknownDuration(), Rational<int>(25)));
    EXPECT_EQ(-1, OP::roundToEditUnits(Rational<long long>(-3, 25), Rational<int>(25)));
    EXPECT_TRUE(OP::isUnknownDuration(Rational<long long>(-1, 50)));
    EXPECT_FALSE(OP::isUnknownDuration(Rational<long long>(0)));
}

TEST(Rounding, AResultBeyondALengthIsRefused)
{
    EXPECT_EQ("units <= LLONG_MAX: Duration does not fit a Length", messageOf<Ex::InvalidValue>([] {
                  OP::roundToEditUnits(Rational<long long>(LLONG_MAX), Rational<int>(48000));
              }));
}

TEST(Rounding, EditUnitsToSeconds)
{
    EXPECT_TRUE(OP::editUnitsToSeconds(50, Rational<int>(25)) == Rational<long long>(2));
    EXPECT_TRUE(OP::editUnitsToSeconds(1, Rational<int>(30000, 1001)) == Rational<long long>(1001, 30000));
    EXPECT_EQ("den != zero", messageOf<Ex::Assertion>([] { OP::editUnitsToSeconds(1, Rational<int>(0)); }));
}
