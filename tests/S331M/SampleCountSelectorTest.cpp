// The sample cadence of audio cut into edit units, the usual rates, and the
// fixed NTSC alignment patterns.

#include <Kavrel/Essence/Audio/SampleAlignmentVector.h>
#include <Kavrel/Essence/SampleCountSelector.h>
#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/Exceptions/InvalidValue.h>
#include <Kavrel/Exceptions/NotImplemented.h>

#include "S331MTestSupport.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

using namespace Kavrel;
using Essence::SampleCountSelector;
using Essence::Audio::SampleAlignmentVector;
using Templates::Rational;

namespace
{

// Checks how a sample rate divided by an edit rate turns into whole sample counts. The cadence
// tests step a SampleCountSelector through edit units, reading the count and sequence number of
// the current unit before moving on, and compare them with tables or with the exact total. The
// alignment tests call static fill functions that append one flag per edit unit to a vector; in
// the NTSC patterns 1 marks a unit with the smaller count and 0 a unit with one sample more.
// Because these functions append, a vector reused within a test has to be cleared between calls.
struct Step
{
    unsigned short count;
    unsigned char sequence;
};

// The selector comes in by value, so the caller's own selector is not moved by the run.
std::vector<Step> run(SampleCountSelector selector, int units)
{
    std::vector<Step> steps;
    for (int i = 0; i < units; ++i)
    {
        steps.push_back(Step{selector.currentSampleCount(), selector.sequenceCount()});
        selector.nextElement();
    }
    return steps;
}

// One cycle of expected results for a pair of rates. counts and sequences must have the same
// length, because both are indexed modulo counts.size(). A constant rate is a cycle of one unit
// with sequence number 0.
struct CadenceCase
{
    int rateNum;
    int rateDen;
    int editNum;
    int editDen;
    std::vector<unsigned short> counts;
    std::vector<unsigned char> sequences;
    bool variable;
    unsigned short maximum;
};

class Cadence : public ::testing::TestWithParam<CadenceCase>
{
};

TEST_P(Cadence, CountsAndSequenceNumbersRepeat)
{
    CadenceCase const& c = GetParam();
    SampleCountSelector selector(Rational<int>(c.rateNum, c.rateDen), Rational<int>(c.editNum, c.editDen));
    EXPECT_EQ(selector.isVBE(), c.variable);
    EXPECT_EQ(selector.maximumSampleCount(), c.maximum);
    std::size_t const cycle = c.counts.size();
    // Three cycles show that the selector comes back to its first state; a single pass would not
    // notice a wrong restart.
    std::vector<Step> const steps = run(selector, static_cast<int>(3 * cycle));
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        EXPECT_EQ(steps[i].count, c.counts[i % cycle]) << "edit unit " << i;
        EXPECT_EQ(steps[i].sequence, c.sequences[i % cycle]) << "edit unit " << i;
    }
}

// The counts follow from rounding the running total down. 48000 x 1001 / 30000 is 1601.6, so the
// totals 1601, 3203, 4804, 6406 and 8008 give 1601, 1602, 1601, 1602, 1602. Sequence numbers start
// at 2 and the last unit of the cycle has 1. Two negative signs cancel out, and a sample rate of 0
// gives a constant count of 0.
INSTANTIATE_TEST_SUITE_P(
    Rates, Cadence,
    ::testing::Values(CadenceCase{48000, 1, 30000, 1001, {1601, 1602, 1601, 1602, 1602}, {2, 3, 4, 5, 1}, true, 1602},
                      CadenceCase{48000, 1, 60000, 1001, {800, 801, 801, 801, 801}, {2, 3, 4, 5, 1}, true, 801},
                      CadenceCase{44100, 1, 24, 1, {1837, 1838}, {2, 1}, true, 1838},
                      CadenceCase{48000, 1, -30000, -1001, {1601, 1602, 1601, 1602, 1602}, {2, 3, 4, 5, 1}, true,
                                  1602},
                      CadenceCase{48000, 1, 25, 1, {1920}, {0}, false, 1920},
                      CadenceCase{48000, 1, 24, 1, {2000}, {0}, false, 2000},
                      CadenceCase{48000, 1, 24000, 1001, {2002}, {0}, false, 2002},
                      CadenceCase{0, 1, 25, 1, {0}, {0}, false, 0}));

// 44100 x 1001 / 30000 is 1471.47, which becomes whole only after 100 units, so the sequence
// number runs 2 to 100 and then 1. The second hundred units must repeat the first.
TEST(Cadence, HundredUnitCycleOf44100AtNtsc)
{
    SampleCountSelector selector(Rational<int>(44100), Rational<int>(30000, 1001));
    EXPECT_EQ(selector.maximumSampleCount(), 1472);
    std::vector<Step> const steps = run(selector, 200);
    unsigned long total = 0;
    for (int i = 0; i < 100; ++i)
    {
        EXPECT_TRUE(steps[i].count == 1471 || steps[i].count == 1472);
        EXPECT_EQ(steps[i].sequence, i == 99 ? 1 : i + 2) << i;
        EXPECT_EQ(steps[i].count, steps[i + 100].count);
        total += steps[i].count;
    }
    // 44100 x 100 x 1001 / 30000 samples in one cycle.
    EXPECT_EQ(total, 147147u);
}

TEST(Cadence, RunningTotalNeverDriftsAWholeSample)
{
    SampleCountSelector selector(Rational<int>(48000), Rational<int>(30000, 1001));
    unsigned long long total = 0;
    for (unsigned long long unit = 1; unit <= 3000; ++unit)
    {
        total += selector.currentSampleCount();
        selector.nextElement();
        // The exact total is 8008 / 5 per unit.
        long long const exact5 = static_cast<long long>(8008 * unit);
        // Both totals are scaled by 5 to stay in integers, so a difference below 5 is less than
        // one sample. After unit 1 it is 1601 x 5 - 8008 = -3, after unit 3 it is 24020 - 24024 =
        // -4, and after unit 5 it is 0.
        long long const drift5 = static_cast<long long>(total * 5) - exact5;
        EXPECT_LT(drift5 < 0 ? -drift5 : drift5, 5) << unit;
    }
}

// 48000 / 25 divides evenly, so nextElement() leaves both the count and the sequence number 0 as
// they were.
TEST(Cadence, ConstantCountDoesNotMove)
{
    SampleCountSelector selector(Essence::AES3_SAMPLE_RATE, Essence::EDIT_RATE_PAL_FRAME);
    for (int i = 0; i < 4; ++i)
        selector.nextElement();
    EXPECT_EQ(selector.currentSampleCount(), 1920);
    EXPECT_EQ(selector.sequenceCount(), 0);
}

// The constructor itself throws, so a selector with no samples-per-unit quotient never comes into
// being.
TEST(Cadence, ZeroEditRateIsAnAssertion)
{
    EXPECT_EQ(S331MTest::messageOf<Exceptions::Assertion>(
                  [] { SampleCountSelector(Rational<int>(48000), Rational<int>(0, 1)); }),
              L"r_num != zero");
}

TEST(Cadence, CountsBeyondSixteenBitsAreRefused)
{
    // 65535 whole samples still fit; 65535.5 would need 65536 in some units.
    EXPECT_EQ(SampleCountSelector(Rational<int>(65535), Rational<int>(1)).currentSampleCount(), 65535);
    EXPECT_THROW(SampleCountSelector(Rational<int>(65536), Rational<int>(1)), Exceptions::InvalidValue);
    // 131071 / 2 is 65535.5: the rounded-down count fits in 16 bits, but the larger count of the
    // cadence does not. The next line asks for 96000 samples per unit, the last one for a negative
    // count.
    EXPECT_THROW(SampleCountSelector(Rational<int>(131071), Rational<int>(2)), Exceptions::InvalidValue);
    EXPECT_THROW(SampleCountSelector(Rational<int>(48000), Rational<int>(1, 2)), Exceptions::InvalidValue);
    EXPECT_THROW(SampleCountSelector(Rational<int>(-48000), Rational<int>(25)), Exceptions::InvalidValue);
}

TEST(Rates, ExportedConstants)
{
    EXPECT_TRUE(Essence::EDIT_RATE_24 == Rational<int>(24, 1));
    EXPECT_TRUE(Essence::EDIT_RATE_PAL_FRAME == Rational<int>(25, 1));
    EXPECT_TRUE(Essence::EDIT_RATE_PAL_FIELD == Rational<int>(50, 1));
    EXPECT_TRUE(Essence::EDIT_RATE_30 == Rational<int>(30, 1));
    // Reading num and den pins the stored pair itself and does not depend on how Rational
    // compares.
    EXPECT_EQ(Essence::EDIT_RATE_NTSC_FRAME.num, 30000);
    EXPECT_EQ(Essence::EDIT_RATE_NTSC_FRAME.den, 1001);
    EXPECT_EQ(Essence::EDIT_RATE_NTSC_FIELD.num, 60000);
    EXPECT_EQ(Essence::EDIT_RATE_NTSC_FIELD.den, 1001);
    EXPECT_TRUE(Essence::AES3_SAMPLE_RATE == Rational<int>(48000, 1));
}

// ---- alignment patterns

std::vector<unsigned char> pattern(std::initializer_list<int> smallUnits, std::size_t length)
{
    std::vector<unsigned char> v(length, 0);
    // Positions count from 1, so {3, 8} with length 10 sets v[2] and v[7]. A position of 0 would
    // index before the vector.
    for (int p : smallUnits)
        v[p - 1] = 1;
    return v;
}

// Two flags of 1 in five units give 2 x 1601 + 3 x 1602 = 8008 samples, the same total as the
// selector's cycle but in another order. At the field rate it is 2 x 800 + 8 x 801 = 8008 over ten
// units. The decimal forms 2997/100 and 2997/50 must choose the same patterns as the exact
// fractions.
TEST(SampleAlignment, FortyEightKilohertzAtNtscRates)
{
    std::vector<unsigned char> const expected{0, 1, 0, 1, 0};
    for (Rational<int> rate : {Rational<int>(30000, 1001), Rational<int>(2997, 100)})
    {
        std::vector<unsigned char> v;
        SampleAlignmentVector::fillSampleAlignmentVector(v, 48000, rate);
        EXPECT_EQ(v, expected);
    }
    std::vector<unsigned char> v;
    SampleAlignmentVector::fillSampleAlignmentVector(v, 48000, Rational<int>(60000, 1001));
    EXPECT_EQ(v, pattern({3, 8}, 10));
    v.clear();
    SampleAlignmentVector::fillSampleAlignmentVector(v, 48000, Rational<int>(2997, 50));
    EXPECT_EQ(v, pattern({3, 8}, 10));
}

// A pattern in figures: its length in edit units, how many of them are small, and the count of a
// small unit. The other units have one sample more.
struct Table
{
    unsigned int rate;
    std::size_t length;
    std::size_t small;
    unsigned int smallCount;
};

TEST(SampleAlignment, EachTableAddsUpToTheExactTotal)
{
    for (Table t : {Table{48000, 5, 2, 1601}, Table{44100, 100, 53, 1471}, Table{22050, 200, 53, 735},
                    Table{8000, 15, 1, 266}, Table{96000, 5, 4, 3203}})
    {
        std::vector<unsigned char> v;
        SampleAlignmentVector::fillSampleAlignmentVector(v, t.rate, Rational<int>(30000, 1001));
        ASSERT_EQ(v.size(), t.length) << t.rate;
        std::size_t ones = static_cast<std::size_t>(std::accumulate(v.begin(), v.end(), 0));
        EXPECT_EQ(ones, t.small) << t.rate;
        unsigned long long samples = 0;
        for (unsigned char flag : v)
            samples += flag ? t.smallCount : t.smallCount + 1;
        // Compared without division, so no remainder is lost. For 8000 Hz, 266 + 14 x 267 = 4004
        // samples, and 4004 x 30000 equals 8000 x 15 x 1001. The leading 1ULL keeps the product in
        // 64 bits; at 44100 Hz it exceeds 32 bits.
        EXPECT_EQ(samples * 30000, 1ULL * t.rate * t.length * 1001) << t.rate;
    }
    std::vector<unsigned char> v;
    SampleAlignmentVector::fill8000HzNTSC(v);
    EXPECT_EQ(v, pattern({8}, 15));
    v.clear();
    SampleAlignmentVector::fill96000HzNTSC(v);
    EXPECT_EQ(v, (std::vector<unsigned char>{1, 1, 1, 1, 0}));
    v.clear();
    SampleAlignmentVector::fill22050HzNTSC(v);
    // The long patterns are only sampled here, near their ends and at two neighbouring small
    // units; the sums above cover their totals.
    EXPECT_EQ(v[1], 1);
    EXPECT_EQ(v[198], 1);
    EXPECT_EQ(v[199], 0);
    v.clear();
    SampleAlignmentVector::fill44100HzNTSC(v);
    EXPECT_EQ(v[15], 1);
    EXPECT_EQ(v[16], 1);
    EXPECT_EQ(v[99], 1);
}

// The single 0 depends on the edit rate, not on an even division: 44100 / 25 is 1764, while 44100
// / 24 is 1837.5.
TEST(SampleAlignment, OtherEditRatesGiveOneFlag)
{
    for (Rational<int> rate : {Rational<int>(25), Rational<int>(24)})
    {
        std::vector<unsigned char> v;
        SampleAlignmentVector::fillSampleAlignmentVector(v, 44100, rate);
        EXPECT_EQ(v, std::vector<unsigned char>{0});
    }
    // 5994/100 is not reduced by the caller: it matches no NTSC rate.
    Rational<int> unreduced(1, 1);
    // The fields are set directly so that the call sees exactly 5994 and 100, whatever the
    // constructor does with a pair. The value equals 2997/50, which is accepted above.
    unreduced.num = 5994;
    unreduced.den = 100;
    std::vector<unsigned char> v;
    SampleAlignmentVector::fillSampleAlignmentVector(v, 48000, unreduced);
    EXPECT_EQ(v, std::vector<unsigned char>{0});
}

// The 7 put in beforehand shows that both refusals come before anything is appended.
TEST(SampleAlignment, UnsupportedRatesThrowAndAppendNothing)
{
    std::vector<unsigned char> v{7};
    EXPECT_EQ(S331MTest::messageOf<Exceptions::NotImplemented>([&] {
                  SampleAlignmentVector::fillSampleAlignmentVector(v, 32000, Rational<int>(30000, 1001));
              }),
              L"30000/1001 Edit Rate supported only for 96 KHz, 48KHz, 44.1KHz, 22.05KHz and 8KHz.");
    EXPECT_EQ(S331MTest::messageOf<Exceptions::NotImplemented>([&] {
                  SampleAlignmentVector::fillSampleAlignmentVector(v, 44100, Rational<int>(60000, 1001));
              }),
              L"60000/1001 Edit Rate only supported for 48KHz.");
    EXPECT_EQ(v, std::vector<unsigned char>{7});
}

// The 9 survives and the second pattern follows the first, so a caller who wants one pattern has
// to pass an empty vector.
TEST(SampleAlignment, CallsAppend)
{
    std::vector<unsigned char> v{9};
    SampleAlignmentVector::fillSampleAlignmentVector(v, 48000, Rational<int>(30000, 1001));
    SampleAlignmentVector::fillSampleAlignmentVector(v, 48000, Rational<int>(30000, 1001));
    EXPECT_EQ(v, (std::vector<unsigned char>{9, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0}));
}

} // namespace
