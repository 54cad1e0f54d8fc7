// Sequential time code providers: the start value first, then one frame more
// per call under the time code's own rate and drop-frame rule, user bits
// carried along; and the provider interfaces as a client implements them.

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/GenericContainer/SequentialTimeCode.h>
#include <Kavrel/GenericContainer/SequentialTimeCodeExtended.h>
#include <Kavrel/GenericContainer/TimeCodeExtendedProvider.h>
#include <Kavrel/GenericContainer/TimeCodeProvider.h>
#include <Kavrel/Templates/SharedPtr.h>
#include <Kavrel/Utils/TimeCode.h>
#include <Kavrel/Utils/TimeCodeExtended.h>

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

using namespace Kavrel;
using GenericContainer::SequentialTimeCode;
using GenericContainer::SequentialTimeCodeExtended;
using GenericContainer::TimeCodeExtendedProvider;
using GenericContainer::TimeCodeProvider;

namespace
{

// Prints a time code the way the tests compare it. The wide characters are narrowed one by one,
// which is right only for plain ASCII such as 00:01:00:02 (DF). A TimeCodeExtended can be passed
// too, through the reference to its base.
std::string text(Utils::TimeCode const& tc)
{
    std::wstring const wide = tc.toString(true, true);
    return std::string(wide.begin(), wide.end());
}

// Gives user bits in which the eight groups run 15, 14, down to 8. They all differ, so a lost,
// shifted or swapped group makes the comparison fail.
Utils::TimeCodeExtended::BinaryGroups someGroups()
{
    Utils::TimeCodeExtended::BinaryGroups groups;
    groups.binaryGroupFlags[0] = 1;
    groups.binaryGroupFlags[2] = 1;
    for (unsigned char i = 0; i < 8; ++i)
        groups.binaryGroups[i] = static_cast<unsigned char>(15 - i);
    return groups;
}

/// A client's provider: counts down from a time code it was given.
class CountDown : public TimeCodeProvider
{
public:
    explicit CountDown(long long from) : next_(from) {}
    // Hands out the current count and lowers it afterwards, so CountDown(100) gives frame 100
    // first and then 99.
    Utils::TimeCode nextTimeCode() override
    {
        ++calls;
        return Utils::TimeCode(25, next_--, false);
    }
    // The rate is fixed at 25 in nextTimeCode, so a rate set from outside is ignored.
    void roundedFrameRate(unsigned char) override {}
    int calls = 0;

private:
    long long next_;
};

} // namespace

TEST(SequentialTimeCode, StartsWithTheStartAndCountsFrames)
{
    SequentialTimeCode provider(Utils::TimeCode(25, 10, 0, 0, 0, false, false));
    EXPECT_EQ(text(provider.nextTimeCode()), "10:00:00:00");
    EXPECT_EQ(text(provider.nextTimeCode()), "10:00:00:01");
    // The two calls above gave frames 0 and 1; these 23 take frames 2 to 24. The next one is 25
    // frames after the start, which at 25 fps is exactly one second.
    for (int i = 2; i < 25; ++i)
        provider.nextTimeCode();
    EXPECT_EQ(text(provider.nextTimeCode()), "10:00:01:00");
}

TEST(SequentialTimeCode, FollowsTheTimeCodesOwnRules)
{
    struct Case
    {
        Utils::TimeCode start;
        char const* first;
        char const* second;
        char const* third;
    };
    // Each row crosses a boundary between its second and third value. Minute 10 is a multiple of
    // ten, so its frame numbers start at 0 where minute 1 starts at 2. At 50 fps the frame number
    // runs to 24 with phases .0 and .1, so 24.1 rolls over to the next second.
    Case const cases[] = {
        // Drop frame skips frames 0 and 1 at the start of most minutes.
        {Utils::TimeCode(30, 0, 0, 59, 28, true, false), "00:00:59:28 (DF)", "00:00:59:29 (DF)", "00:01:00:02 (DF)"},
        {Utils::TimeCode(30, 0, 9, 59, 28, true, false), "00:09:59:28 (DF)", "00:09:59:29 (DF)", "00:10:00:00 (DF)"},
        // The day wraps.
        {Utils::TimeCode(25, 23, 59, 59, 23, false, false), "23:59:59:23", "23:59:59:24", "00:00:00:00"},
        // At 50 fps a frame pair is counted through its field phase.
        {Utils::TimeCode(50, 1, 0, 0, 24, false, false), "01:00:00:24.0", "01:00:00:24.1", "01:00:01:00.0"},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.first);
        SequentialTimeCode provider(c.start);
        EXPECT_EQ(text(provider.nextTimeCode()), c.first);
        EXPECT_EQ(text(provider.nextTimeCode()), c.second);
        EXPECT_EQ(text(provider.nextTimeCode()), c.third);
    }
}

TEST(SequentialTimeCode, KeepsItsOwnCopyOfTheStart)
{
    Utils::TimeCode start(25, 10, 0, 0, 0, false, false);
    SequentialTimeCode provider(start);
    // Changed after the provider was built: a provider that kept a reference would now start at
    // 11:00:00:00.
    start.hours(11);
    EXPECT_EQ(text(provider.nextTimeCode()), "10:00:00:00");
    EXPECT_EQ(text(start), "11:00:00:00");
}

TEST(SequentialTimeCode, RoundedFrameRateChangesNothing)
{
    SequentialTimeCode provider(Utils::TimeCode(25, 10, 0, 0, 0, false, false));
    // Called before the first value and again between two values, as neither the value handed out
    // nor the step to the next may depend on it.
    provider.roundedFrameRate(30);
    EXPECT_EQ(text(provider.nextTimeCode()), "10:00:00:00");
    provider.roundedFrameRate(60);
    Utils::TimeCode const second = provider.nextTimeCode();
    EXPECT_EQ(text(second), "10:00:00:01");
    EXPECT_EQ(second.frameRate(), 25);
}

TEST(SequentialTimeCode, UndefinedStartFailsWhenAdvanced)
{
    // The extra parentheses are needed: without them this line would declare a function named
    // provider instead of an object.
    SequentialTimeCode provider((Utils::TimeCode()));
    // The first call returns the start without stepping it, so an undefined start comes out as it
    // is. The second call must add a frame, and that raises the Assertion.
    EXPECT_FALSE(provider.nextTimeCode().isDefined());
    EXPECT_THROW(provider.nextTimeCode(), Exceptions::Assertion);
}

TEST(SequentialTimeCodeExtended, BothGettersStepOneSequence)
{
    SequentialTimeCodeExtended provider(Utils::TimeCodeExtended(25, 10, 0, 0, 0, false, someGroups(), true, false));
    Utils::TimeCode const first = provider.nextTimeCode();
    Utils::TimeCodeExtended const second = provider.nextTimeCodeExtended();
    EXPECT_EQ(text(first), "10:00:00:00");
    EXPECT_EQ(text(second), "10:00:00:01");
    EXPECT_EQ(text(provider.nextTimeCode()), "10:00:00:02");
    EXPECT_EQ(text(provider.nextTimeCodeExtended()), "10:00:00:03");
    // The plain getter gives a plain time code.
    EXPECT_EQ(typeid(first), typeid(Utils::TimeCode));
}

TEST(SequentialTimeCodeExtended, UserBitsTravelUnchanged)
{
    Utils::TimeCodeExtended const start(30, 0, 0, 59, 28, true, someGroups(), true, false);
    SequentialTimeCodeExtended provider(start);
    Utils::TimeCodeExtended value;
    // The first call returns the start, so 100 calls advance it 99 times.
    for (int i = 0; i < 100; ++i)
    {
        value = provider.nextTimeCodeExtended();
        ASSERT_TRUE(value.binaryGroups() == someGroups()) << i;
        ASSERT_TRUE(value.colorFrame()) << i;
        ASSERT_TRUE(value.dropFrame()) << i;
    }
    // 99 frames on from 00:00:59:28, two dropped at the minute.
    EXPECT_EQ(text(value), "00:01:03:09 (DF)");
    // One frame leads to 00:00:59:29, the next to 00:01:00:02, and the other 97 run from frame 2
    // to 99, which is 3 seconds and 9 frames. The counter counts frames and not labels, so the two
    // skipped numbers do not add to the 99.
    EXPECT_EQ(value.toFrameCounter(), start.toFrameCounter() + 99);
}

TEST(TimeCodeProvider, SharedAndToldApartByType)
{
    Templates::SharedPtr<TimeCodeProvider> plain(new SequentialTimeCode(Utils::TimeCode(25, 1, 0, 0, 0, false, false)));
    Templates::SharedPtr<TimeCodeProvider> extended(
        new SequentialTimeCodeExtended(Utils::TimeCodeExtended(25, 2, 0, 0, 0, false, someGroups(), false, false)));
    EXPECT_EQ(dynamic_cast<TimeCodeExtendedProvider*>(plain.get()), nullptr);
    TimeCodeExtendedProvider* const asExtended = dynamic_cast<TimeCodeExtendedProvider*>(extended.get());
    ASSERT_NE(asExtended, nullptr);
    EXPECT_EQ(text(plain->nextTimeCode()), "01:00:00:00");
    EXPECT_EQ(text(extended->nextTimeCode()), "02:00:00:00");
    // Both pointers reach one object and one sequence, so this goes on from the 02:00:00:00 just
    // taken through the base interface.
    Utils::TimeCodeExtended const next = asExtended->nextTimeCodeExtended();
    EXPECT_EQ(text(next), "02:00:00:01");
    EXPECT_TRUE(next.binaryGroups() == someGroups());
}

TEST(TimeCodeProvider, ClientProviderIsCalledThroughTheInterface)
{
    // Kept raw so that `calls` can be read later; the SharedPtr built from it owns the object and
    // deletes it at the end of the test.
    CountDown* const countDown = new CountDown(100);
    Templates::SharedPtr<TimeCodeProvider> provider(countDown);
    EXPECT_EQ(provider->nextTimeCode().toFrameCounter(), 100);
    EXPECT_EQ(provider->nextTimeCode().toFrameCounter(), 99);
    EXPECT_EQ(countDown->calls, 2);
}
