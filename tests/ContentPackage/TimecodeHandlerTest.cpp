// The time code track handler: frame rates from edit rates, the first
// component, discontinuities, constant time code, precharge and defaults.

#include "ContentPackageSupport.h"

#include <Kavrel/ConfigurationSingleton.h>
#include <Kavrel/GenericContainer/TimecodeHandler.h>
#include <Kavrel/Metadata/Structural/PackageHelpers.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/TimecodeComponent.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Types/Boolean.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/UInt16.h>
#include <Kavrel/Types/UInt32.h>

#include <gtest/gtest.h>

using namespace ContentPackage;
using GC::TimecodeHandler;

namespace
{

// Runs a TimecodeHandler over a fresh header and file package and checks the timecode track it
// leaves there. The usual path is to construct the handler, push edit units through feed, close
// with finish and compare the track's components as start and duration pairs. Some tests call
// setupTimecodeTrack or createTimecodeTrack directly instead, to fix the track's number, ID,
// origin or duration. Anything that shapes the track, such as the TimecodeInfo or the precharge,
// has to be given before the first edit unit, because that unit can already create the track.
struct Component
{
    long long start;
    long long duration;
    bool operator==(Component const& o) const { return start == o.start && duration == o.duration; }
};

// GoogleTest prints the two sides of a failed comparison through this operator. Without it a
// mismatch would show up as raw bytes.
std::ostream& operator<<(std::ostream& os, Component const& c)
{
    return os << "{" << c.start << ", " << c.duration << "}";
}

// Gives the first timecode track of the package, or null if there is none. A caller that expects a
// track asserts on the result or compares the components first.
St::TimelineTrack* timecodeTrack(Header const& h)
{
    for (unsigned int i = 0; i < h.package->tracksCount(); ++i)
        if (St::isTimeCodeTrack(h.package->track(i)))
            return dynamic_cast<St::TimelineTrack*>(h.package->track(i));
    return nullptr;
}

// Without a timecode track the result is empty, just as for a track that holds no components.
// Tests that must tell the two apart look at the package's track count. A duration of -1 is passed
// on as it is.
std::vector<Component> components(Header const& h)
{
    std::vector<Component> out;
    St::TimelineTrack* t = timecodeTrack(h);
    if (t == nullptr)
        return out;
    for (unsigned int i = 0; i < t->sequence()->structuralComponentsCount(); ++i)
    {
        St::TimecodeComponent* c = dynamic_cast<St::TimecodeComponent*>(t->sequence()->structuralComponent(i));
        out.push_back({c->startTimecode()->value(), c->duration()->value()});
    }
    return out;
}

/// Feeds one edit unit of 1/25 s per frame counter (-1: no time code).
void feed(TimecodeHandler& handler, std::vector<long long> const& counters, unsigned char frameRate = 25,
          R rate = R(25))
{
    for (long long c : counters)
    {
        GC::EditUnit unit;
        unit.valid = true;
        // The duration is the inverse of the rate, so one unit lasts exactly one frame at whatever
        // rate is passed: 25/1 gives 1/25 s.
        unit.duration = R(rate.den, rate.num);
        // Zero is a real frame counter, so the check is for negative values. For those the unit
        // keeps its default time code.
        if (c >= 0)
            unit.timeCode = K::Utils::TimeCode(frameRate, c, false);
        handler.checkTimeCode(unit, rate);
    }
}

// Tests that feed edit units read durations after this, component first and sequence second. It is
// also called where no track was ever made, and the handler has to accept that.
void finish(TimecodeHandler& handler)
{
    handler.updateTimecodeComponent();
    handler.updateTimecodeSequenceDuration();
}

} // namespace

TEST(TimecodeHandler, FrameRateAndDropFrameFollowTheEditRate)
{
    struct Case
    {
        R rate;
        int frameRate; // 0: no track
        bool dropFrame;
    };
    // 30000/1001 is about 29.97 and counts on base 30, 60000/1001 is about 59.94 and counts on
    // base 60. 50/3 is about 16.67 and 1/3 lies below one frame a second; neither may give a
    // track.
    Case const cases[] = {{R(30000, 1001), 30, true}, {R(25), 25, false}, {R(60000, 1001), 60, true},
                          {R(50), 50, false},         {R(50, 3), 0, false}, {R(1, 3), 0, false},
                          // Rounds to no frame rate at all.
                          {R(1, 1001), 0, false}};
    for (Case const& c : cases)
    {
        Header h;
        TimecodeHandler handler(h.metadata, h.package, c.rate, GC::TimecodeInfo());
        // The refused cases still pass a well-formed time code at 25, so that the edit rate is
        // what makes the difference.
        unsigned char const tcRate = c.frameRate != 0 ? static_cast<unsigned char>(c.frameRate) : 25;
        handler.setupTimecodeTrack(K::Utils::TimeCode(tcRate, 0LL, c.dropFrame), c.rate, R(-1), 3, 4);
        St::TimelineTrack* t = timecodeTrack(h);
        if (c.frameRate == 0)
        {
            // Counting tracks is stricter than testing t for null, since a track of another kind
            // would fail here too.
            EXPECT_EQ(h.package->tracksCount(), 0u) << c.rate.num << "/" << c.rate.den;
            continue;
        }
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->trackNumber()->value(), 3u);
        EXPECT_EQ(t->trackID()->value(), 4u);
        EXPECT_EQ(t->editRate()->value(), c.rate);
        St::TimecodeComponent* tc = dynamic_cast<St::TimecodeComponent*>(t->sequence()->structuralComponent(0));
        ASSERT_NE(tc, nullptr);
        EXPECT_EQ(tc->roundedTimecodeBase()->value(), c.frameRate);
        EXPECT_EQ(tc->dropFrame()->value(), c.dropFrame);
        // No edit unit was fed and nothing was updated, so the -1 given as the duration above is
        // still in place.
        EXPECT_EQ(tc->duration()->value(), -1);
    }
}

TEST(TimecodeHandler, DropFrameOfAStartItMakesItselfOnlyAt2997And5994)
{
    // Essence without time code: the start is the default (01:00:00:00) or
    // 00:00:00:00, counted with drop frame only where SMPTE 12M drops labels.
    struct Case
    {
        R rate;
        int frameRate;
        bool dropFrame;
        long long start; // 01:00:00:00 counted at the rate
    };
    // One hour is 3600 s, so the plain counts are 3600 times the base: 24 gives 86400, 48 gives
    // 172800, 120 gives 432000. Drop frame skips 2 labels at base 30 in 54 of the 60 minutes, so
    // 108000 - 108 = 107892; at base 60 it skips 4, so 216000 - 216 = 215784.
    Case const cases[] = {{R(24000, 1001), 24, false, 86400},  {R(24), 24, false, 86400},
                          {R(30000, 1001), 30, true, 107892},  {R(60000, 1001), 60, true, 215784},
                          {R(48000, 1001), 48, false, 172800}, {R(120000, 1001), 120, false, 432000}};
    for (Case const& c : cases)
    {
        for (bool withDefault : {true, false})
        {
            SCOPED_TRACE(std::to_string(c.rate.num) + "/" + std::to_string(c.rate.den) +
                         (withDefault ? " default start" : " no default"));
            Header h;
            GC::TimecodeInfo info;
            info.defaultStartSet = withDefault;
            // The hour is set in both passes, so defaultStartSet alone decides whether it counts.
            // Without it the start is expected to be 0, not one hour.
            info.hours = 1;
            TimecodeHandler handler(h.metadata, h.package, c.rate, info);
            // Without a default the first edit unit's time code starts the track.
            handler.setupTimecodeTrack(K::Utils::TimeCode(), c.rate, R(-1), 3, 4);
            if (!withDefault)
                handler.setupTimecodeTrack(K::Utils::TimeCode(static_cast<unsigned char>(c.frameRate), 0LL,
                                                              c.dropFrame),
                                           c.rate, R(-1), 3, 4);
            St::TimelineTrack* t = timecodeTrack(h);
            ASSERT_NE(t, nullptr);
            St::TimecodeComponent* tc = dynamic_cast<St::TimecodeComponent*>(t->sequence()->structuralComponent(0));
            ASSERT_NE(tc, nullptr);
            EXPECT_EQ(tc->roundedTimecodeBase()->value(), c.frameRate);
            EXPECT_EQ(tc->dropFrame()->value(), c.dropFrame);
            EXPECT_EQ(tc->startTimecode()->value(), withDefault ? c.start : 0);
        }
    }
}

TEST(TimecodeHandler, WithoutTimeCodeOrDefaultThereIsNoTrack)
{
    Header h;
    TimecodeHandler handler(h.metadata, h.package, R(25), GC::TimecodeInfo());
    feed(handler, {-1, -1, -1});
    finish(handler);
    EXPECT_EQ(h.package->tracksCount(), 0u);
}

TEST(TimecodeHandler, DefaultStartServesEssenceWithoutTimeCode)
{
    Header h;
    GC::TimecodeInfo info;
    info.defaultStartSet = true;
    info.hours = 1;
    TimecodeHandler handler(h.metadata, h.package, R(25), info);
    feed(handler, {-1, -1, -1});
    finish(handler);
    // 01:00:00:00 at 25 fps is 3600 * 25 = 90000, and the three units without time code still
    // count towards the duration.
    EXPECT_EQ(components(h), (std::vector<Component>{{90000, 3}}));
    EXPECT_EQ(timecodeTrack(h)->sequence()->duration()->value(), 3);
}

TEST(TimecodeHandler, ForcedDefaultStartReplacesTheEssenceTimeCodeAndSuppressesDiscontinuities)
{
    Header h;
    GC::TimecodeInfo info;
    info.defaultStartSet = true;
    info.forceDefaultStart = true;
    info.minutes = 1;
    TimecodeHandler handler(h.metadata, h.package, R(25), info);
    // Without the forced start these jumps would open three components. suppressDiscontinuities is
    // left unset, so the forced start alone has to hold them together; one minute is 60 * 25 =
    // 1500.
    feed(handler, {100, 500, 900});
    finish(handler);
    EXPECT_EQ(components(h), (std::vector<Component>{{1500, 3}}));
}

TEST(TimecodeHandler, AnInvalidDefaultStartIsDropped)
{
    Header h;
    GC::TimecodeInfo info;
    info.defaultStartSet = true;
    info.forceDefaultStart = true;
    info.frames = 40; // no such frame at 25 fps
    TimecodeHandler handler(h.metadata, h.package, R(25), info);
    feed(handler, {100, 101});
    finish(handler);
    // Forcing does not rescue the invalid start: the track begins at the first counter from the
    // essence, as if no default had been given.
    EXPECT_EQ(components(h), (std::vector<Component>{{100, 2}}));
}

TEST(TimecodeHandler, ContinuityAndDiscontinuities)
{
    struct Case
    {
        std::vector<long long> counters;
        std::vector<Component> components;
    };
    // The expected counter runs on from the component's start and is not reset to the value
    // received. In the first row the second 11 comes where 12 is expected, and 13 then fits
    // exactly. In the second row 20 comes where 13 is expected and 18 where 22 is; in the third,
    // 11 comes where 14 is.
    Case const cases[] = {
        // Equal to the expected one, or one frame behind it: continuous.
        {{10, 11, 11, 13}, {{10, 4}}},
        // Ahead of the expected one, or three frames behind: a new component.
        {{10, 11, 12, 20, 21, 18}, {{10, 3}, {20, 2}, {18, 1}}},
        {{10, 11, 12, 13, 11}, {{10, 4}, {11, 1}}},
    };
    for (Case const& c : cases)
    {
        Header h;
        TimecodeHandler handler(h.metadata, h.package, R(25), GC::TimecodeInfo());
        feed(handler, c.counters);
        finish(handler);
        EXPECT_EQ(components(h), c.components);
        // The components share out the units fed without gaps, so their durations add up to the
        // number of counters: 3 + 2 + 1 = 6 in the second row.
        EXPECT_EQ(timecodeTrack(h)->sequence()->duration()->value(), static_cast<long long>(c.counters.size()));
        EXPECT_FALSE(handler.constantTimecode());
    }
}

TEST(TimecodeHandler, SuppressedDiscontinuitiesKeepOneComponent)
{
    Header h;
    GC::TimecodeInfo info;
    info.suppressDiscontinuities = true;
    TimecodeHandler handler(h.metadata, h.package, R(25), info);
    // One jump ahead and one back. The start stays at the first counter, and the duration counts
    // units, whatever their time codes say.
    feed(handler, {10, 50, 20});
    finish(handler);
    EXPECT_EQ(components(h), (std::vector<Component>{{10, 3}}));
}

TEST(TimecodeHandler, RepeatingTimeCodeBecomesConstant)
{
    Header h;
    TimecodeHandler handler(h.metadata, h.package, R(25), GC::TimecodeInfo());
    // The second 100 is one frame behind the expected 101, which still passes as continuous, so
    // two equal counters do not make the time code constant.
    feed(handler, {100, 100});
    EXPECT_FALSE(handler.constantTimecode());
    feed(handler, {100, 57});
    EXPECT_TRUE(handler.constantTimecode());
    finish(handler);
    // Once the time code is constant, the later 57 opens no component, and finish leaves the
    // durations at -1 instead of writing the four units fed.
    EXPECT_EQ(components(h), (std::vector<Component>{{100, -1}}));
    EXPECT_EQ(timecodeTrack(h)->sequence()->duration()->value(), -1);
}

TEST(TimecodeHandler, WithoutMetadataTheTimeCodeIsStillFollowed)
{
    TimecodeHandler handler(K::Templates::SharedPtr<K::Metadata::PartitionMetadata>(), nullptr, R(25),
                            GC::TimecodeInfo());
    // With neither metadata nor package there is nothing to write to, yet the repetition is still
    // detected. Three equal counters are enough for that.
    feed(handler, {100, 100, 100});
    EXPECT_TRUE(handler.constantTimecode());
    finish(handler);
}

TEST(TimecodeHandler, PrechargeIsKeptOutOfTheTrack)
{
    // The configuration is one object for the whole process and the figures below hold for the
    // default handling. If another test changed it, this stops here instead of failing on the
    // components.
    ASSERT_EQ(K::ConfigurationSingleton::instance()->prechargeHandling(),
              K::ConfigurationSingleton::PRECHARGE_HANDLING_DEFAULT);
    Header h;
    TimecodeHandler handler(h.metadata, h.package, R(25), GC::TimecodeInfo());
    // 2/25 s is two edit units at 25 fps. Units 100 and 101 use it up, so the track starts at 102
    // and keeps three of the five units.
    handler.precharge(R(2, 25));
    feed(handler, {100, 101, 102, 103, 104});
    finish(handler);
    EXPECT_EQ(components(h), (std::vector<Component>{{102, 3}}));
    EXPECT_EQ(timecodeTrack(h)->sequence()->duration()->value(), 3);
}

TEST(TimecodeHandler, AComponentEndingInsideThePrechargeIsRemoved)
{
    Header h;
    TimecodeHandler handler(h.metadata, h.package, R(25), GC::TimecodeInfo());
    handler.precharge(R(2, 25));
    // Taken before feeding, because the first unit with a time code creates the track and its
    // sets.
    unsigned int const before = h.metadata->size();
    feed(handler, {100, 200, 201, 202});
    finish(handler);
    // One edit unit of precharge is left after the first component: the
    // second starts one frame late.
    EXPECT_EQ(components(h), (std::vector<Component>{{201, 2}}));
    EXPECT_EQ(timecodeTrack(h)->sequence()->duration()->value(), 2);
    // Track, sequence and one component are all that was added.
    EXPECT_EQ(h.metadata->size(), before + 3);
}

TEST(TimecodeHandler, ALazilyCreatedTrackHasNumberAndIDZero)
{
    Header h;
    GC::TimecodeInfo info;
    // Neither number may reach a track that feed creates. setupTimecodeTrack, by contrast, takes
    // number and ID as arguments.
    info.timecodeTrackNumber = 7;
    info.timecodeTrackID = 9;
    TimecodeHandler handler(h.metadata, h.package, R(25), info);
    feed(handler, {5});
    St::TimelineTrack* t = timecodeTrack(h);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->trackNumber()->value(), 0u);
    EXPECT_EQ(t->trackID()->value(), 0u);
    EXPECT_EQ(t->origin()->value(), 0);
}

TEST(TimecodeHandler, NoTrackWhenItIsNotToBeGenerated)
{
    Header h;
    GC::TimecodeInfo info;
    info.generateTimecodeTrack = false;
    TimecodeHandler handler(h.metadata, h.package, R(25), info);
    // Both ways to a track are tried, through an edit unit with a time code and through the direct
    // call, and the flag has to stop both.
    feed(handler, {5, 6});
    handler.createTimecodeTrack(0, R(25), R(-1), 1, 2);
    finish(handler);
    EXPECT_EQ(h.package->tracksCount(), 0u);
}

TEST(TimecodeHandler, CreateTimecodeTrackMakesATrackWithoutComponents)
{
    Header h;
    TimecodeHandler handler(h.metadata, h.package, R(25), GC::TimecodeInfo());
    // The duration is given in seconds and stored in edit units: 2 s at 25 per second is 50. The
    // origin of 4 is stored unchanged.
    handler.createTimecodeTrack(4, R(25), R(2), 1, 2);
    St::TimelineTrack* t = timecodeTrack(h);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->origin()->value(), 4);
    EXPECT_EQ(t->sequence()->duration()->value(), 50);
    EXPECT_EQ(t->sequence()->structuralComponentsCount(), 0u);
}

TEST(TimecodeHandler, ATrackNeedsAFilePackage)
{
    Header h;
    TimecodeHandler handler(h.metadata, nullptr, R(25), GC::TimecodeInfo());
    // The text is the asserted condition itself, so renaming that member in the handler changes
    // the expected string. Metadata is present here; a handler with neither metadata nor package
    // follows time code without this error.
    EXPECT_EQ(messageOf<K::Exceptions::Assertion>([&] { feed(handler, {5}); }), "sourcePackage_ != 0");
    EXPECT_EQ(messageOf<K::Exceptions::Assertion>([&] { handler.createTimecodeTrack(0, R(25), R(-1), 0, 0); }),
              "sourcePackage_ != 0");
}
