/*
 * Turns the time codes of successive edit units into a time code track made of components, one for
 * each unbroken run of codes. checkTimeCode is called for each unit in stream order: it starts the
 * track through setupTimecodeTrack, predicts the next code, and closes and opens a component where
 * the stream departs from the prediction. After the last unit, updateTimecodeComponent has to run
 * before updateTimecodeSequenceDuration, because the sequence length is taken from the components
 * already closed. A stream whose code stands still is marked constant, which stops the tracking
 * and leaves the lengths unknown.
 */
#include <Kavrel/GenericContainer/TimecodeHandler.h>

#include <Kavrel/ConfigurationSingleton.h>
#include <Kavrel/GenericContainer/ContainerData.h>
#include <Kavrel/GenericContainer/EditUnit.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/DataDefinitionULs.h>
#include <Kavrel/Metadata/Structural/PackageHelpers.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Metadata/Structural/TimecodeComponent.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Types/Boolean.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/UInt16.h>
#include <Kavrel/Types/UUID.h>
#include <Kavrel/Utils/Time.h>

#include "Exceptions/Raise.h"

namespace Kavrel
{
namespace GenericContainer
{

namespace St = Metadata::Structural;

// Holds the state shared by the public methods. The prediction fields work without metadata too,
// while track_, timecodeSequence_ and currentComponent_ then stay null, so code that touches these
// must check for that.
class TimecodeHandler::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(Templates::SharedPtr<Metadata::PartitionMetadata> const& metadata, St::SourcePackage* sourcePackage,
         Templates::Rational<int> const& rate, TimecodeInfo const& options)
        : constant_(false), componentTime_(0), track_(nullptr), timecodeSequence_(nullptr),
          currentComponent_(nullptr), closed_(0), metadata_(metadata), sourcePackage_(sourcePackage),
          precharge_(0), rate_(rate), options_(options)
    {
    }

    // Once set it is not cleared: checkTimeCode returns at once from then on, and both update
    // methods write -1 as the duration.
    bool constant_;
    // The code the next edit unit should carry. It is recomputed from componentStart_ and
    // componentTime_ after each unit rather than stepped.
    Utils::TimeCode expected_;
    Utils::TimeCode componentStart_;
    // Seconds since componentStart_, kept as an exact fraction so that rates such as 30000/1001
    // gather no rounding error. It is reset together with componentStart_ whenever a new run
    // begins.
    Templates::Rational<long long> componentTime_;
    St::TimelineTrack* track_;
    St::Sequence* timecodeSequence_;
    St::TimecodeComponent* currentComponent_;
    // Edit units of all components closed so far, including precharge units and components that
    // were dropped for lying wholly inside the precharge.
    unsigned long long closed_;
    Templates::SharedPtr<Metadata::PartitionMetadata> metadata_;
    St::SourcePackage* sourcePackage_;
    Templates::Rational<int> precharge_;
    Templates::Rational<int> rate_;
    TimecodeInfo options_;

    long long eu(Templates::Rational<long long> const& seconds) const
    {
        return Utils::Time::convertSecondsToEditUnit(seconds, rate_);
    }
    long long prechargeEU() const { return Utils::Time::convertSecondsToEditUnit(precharge_, rate_); }

    /// The precharge not yet consumed by closed components, in edit units.
    long long unconsumedPrecharge() const
    {
        long long const p = prechargeEU();
        long long const rest = p - static_cast<long long>(closed_);
        return rest > 0 ? rest : 0;
    }

    // Gives the configured start code, or an undefined one when none is set or the values don't
    // form a valid code at this rate. In the invalid case both option flags are cleared, so a
    // forced start is given up and the stream's own codes are used instead.
    Utils::TimeCode defaultTimeCode(unsigned char frameRate, bool dropFrame)
    {
        if (!options_.defaultStartSet)
            return Utils::TimeCode();
        try
        {
            Utils::TimeCode tc(frameRate, options_.hours, options_.minutes, options_.seconds, options_.frames,
                               dropFrame, false);
            if (tc.isDefined())
                return tc;
        }
        catch (Exceptions::BaseException const&)
        {
        }
        options_.defaultStartSet = false;
        options_.forceDefaultStart = false;
        return Utils::TimeCode();
    }

    bool metadataPresent() const { return metadata_.get() != nullptr; }

    // Needs both metadata and a source package, and replaces track_ and timecodeSequence_. The new
    // sequence gets no component here; that is left to addComponent.
    void createTrack(long long origin, Templates::Rational<int> const& editRate,
                     Templates::Rational<int> const& duration, unsigned int trackNumber, unsigned int trackID)
    {
        KAVREL_ASSERT(sourcePackage_ != nullptr, "sourcePackage_ != 0");
        long long const d = Utils::Time::convertSecondsToEditUnit(duration, editRate);
        track_ = St::createTimelineTrack(*metadata_, *sourcePackage_, St::DataDefinitionULs::timecode12MInactive(),
                                         trackID, trackNumber, Types::Position(0LL), editRate, d);
        timecodeSequence_ = track_->sequence();
        Types::Position const o(origin);
        track_->origin(&o);
    }

    // Falls back to rate_ when there is no track or the track has no edit rate.
    Templates::Rational<int> trackEditRate() const
    {
        Types::Rational const* r = track_ != nullptr ? track_->editRate() : nullptr;
        return r != nullptr ? r->value() : rate_;
    }

    // Appends at the end of the sequence, so components must be added in stream order. Does
    // nothing without metadata; with it, a track must have been created first.
    void addComponent(Utils::TimeCode const& start, Templates::Rational<int> const& duration)
    {
        if (!metadataPresent())
            return;
        KAVREL_ASSERT(timecodeSequence_ != nullptr, "timecodeSequence_ != 0");
        St::TimecodeComponent* c =
            St::createMetadataSet<St::TimecodeComponent>(*metadata_, St::StructuralMetadataKeys::timecodeComponent());
        c->dataDefinition(&St::DataDefinitionULs::timecode12MInactive());
        Types::Length const d(Utils::Time::convertSecondsToEditUnit(duration, trackEditRate()));
        c->duration(&d);
        Types::UInt16 const base(static_cast<unsigned short>(start.frameRate()));
        c->roundedTimecodeBase(&base);
        Types::Position const s(start.toFrameCounter());
        c->startTimecode(&s);
        Types::Boolean const df(start.dropFrame());
        c->dropFrame(&df);
        timecodeSequence_->addStructuralComponent(timecodeSequence_->structuralComponentsCount(), c);
        currentComponent_ = c;
    }

    // Fixes the length of the running component, leaving out precharge units not yet accounted
    // for. With a precharge of 10, a first component of 100 units gets 90. If the first one has
    // only 4 units it is removed, and a following one of 100 gets 100 - 6 = 94. The caller resets
    // componentTime_ before the next run, or its time would be counted twice.
    void closeComponent()
    {
        long long const d = eu(componentTime_);
        long long const p = prechargeEU();
        long long const closed = static_cast<long long>(closed_);
        long long const duration = closed <= p ? d - (p - closed) : d;
        closed_ += static_cast<unsigned long long>(d);
        if (currentComponent_ != nullptr)
        {
            Types::Length const l(duration);
            currentComponent_->duration(&l);
            // Equality counts as well: a component ending exactly with the precharge would have
            // length 0. Only the first component in the sequence can get here, since earlier ones
            // of this kind were already removed.
            if (static_cast<long long>(closed_) <= p)
            {
                KAVREL_ASSERT(timecodeSequence_->structuralComponentsCount() == 1,
                              "timecodeSequence_ -> structuralComponentsCount () == 1");
                // Copied before the component is taken out, because instanceUID only yields a
                // pointer and the ID is still needed to remove the set from the metadata.
                Types::UUID const uid = *currentComponent_->instanceUID();
                timecodeSequence_->removeStructuralComponent(0);
                metadata_->removeMetadataSet(uid);
            }
        }
        currentComponent_ = nullptr;
    }
};

TimecodeHandler::TimecodeHandler(Templates::SharedPtr<Metadata::PartitionMetadata> const& metadata,
                                 St::SourcePackage* sourcePackage, Templates::Rational<int> const& rate,
                                 TimecodeInfo const& options)
    : impl_(new Impl(metadata, sourcePackage, rate, options))
{
}

TimecodeHandler::~TimecodeHandler() = default;

// Has to be set before the track is set up: the first component's label is derived from it there,
// and closeComponent reads it again for the length.
void TimecodeHandler::precharge(Templates::Rational<int> const& precharge)
{
    impl_->precharge_ = precharge;
}

bool TimecodeHandler::constantTimecode() const
{
    return impl_->constant_;
}

// Picks the start code, then creates the track and its first component. A defined stream code is
// used unless a valid default is forced; an undefined one is replaced by the default if there is
// one. With neither, only a zero-based count is begun and no track is made, so checkTimeCode tries
// again at the next unit when metadata is present.
void TimecodeHandler::setupTimecodeTrack(Utils::TimeCode const& timeCode, Templates::Rational<int> const& editRate,
                                         Templates::Rational<int> const& duration, unsigned int trackNumber,
                                         unsigned int trackID)
{
    Impl& m = *impl_;
    if (!m.options_.generateTimecodeTrack)
        return;
    long long const num = editRate.num;
    long long const den = editRate.den;
    // Rounds to the nearest whole number: 30000/1001 gives 61001 / 2002 = 30, and 25/1 gives 51 /
    // 2 = 25. Fractional rates with a denominator other than 1001 are turned away below, as is
    // anything that does not fit the unsigned char used for the frame rate.
    long long const frameRate = (den + 2 * num) / (2 * den);
    // A rate that rounds to no frame rate at all (0 or negative) has no time
    // code either.
    if (frameRate < 1 || frameRate >= 256 || (den != 1001 && num % den != 0))
        return;
    unsigned char const fr = static_cast<unsigned char>(frameRate);
    // Drop-frame counting exists only at 29.97 and 59.94; 23.976 and the
    // other 1000/1001 rates count every label.
    bool const dropFrame = den == 1001 && (fr == 30 || fr == 60);
    Utils::TimeCode const defaultStart = m.defaultTimeCode(fr, dropFrame);

    Utils::TimeCode tc = timeCode;
    long long origin = 0;
    if (!tc.isDefined())
    {
        if (defaultStart.isDefined())
            tc = defaultStart;
        else if (!m.componentStart_.isDefined())
            m.componentStart_ = Utils::TimeCode(fr, 0LL, dropFrame);
    }
    else if (m.options_.forceDefaultStart && defaultStart.isDefined())
    {
        // The stream's own codes no longer match the counted ones, so without this the next unit
        // could look like a break and end the forced run.
        m.options_.suppressDiscontinuities = true;
        tc = defaultStart;
    }
    else if (m.componentStart_.isDefined())
    {
        origin = -static_cast<long long>(m.componentStart_.frames());
        m.componentStart_ = Utils::TimeCode();
    }
    if (!tc.isDefined())
        return;

    m.expected_ = tc;
    m.componentStart_ = tc;
    m.componentTime_ = Templates::Rational<long long>(0);
    Utils::TimeCode first = tc;
    // Here the first component is labelled with the first unit after the precharge: a start of
    // 10:00:00:00 and 10 units of precharge give 10:00:00:10. expected_ and componentStart_ keep
    // the unshifted code because the precharge units pass through checkTimeCode as well.
    if (ConfigurationSingleton::instance()->prechargeHandling() == ConfigurationSingleton::PRECHARGE_HANDLING_DEFAULT)
        first = Utils::TimeCode(tc.frameRate(), tc.toFrameCounter() + m.prechargeEU(), tc.dropFrame());

    if (m.metadataPresent())
        m.createTrack(origin, editRate, duration, trackNumber, trackID);
    m.addComponent(first, duration);
}

// Adds a track without any component and leaves the prediction untouched. If no run was begun
// before, checkTimeCode then sees a started track but no expected code, and adds nothing to it.
void TimecodeHandler::createTimecodeTrack(long long origin, Templates::Rational<int> const& editRate,
                                          Templates::Rational<int> const& duration, unsigned int trackNumber,
                                          unsigned int trackID)
{
    Impl& m = *impl_;
    if (m.options_.generateTimecodeTrack && m.metadataPresent())
        m.createTrack(origin, editRate, duration, trackNumber, trackID);
}

// Compares the unit's code with the prediction, then moves the prediction on by the unit's
// duration. The order matters, since expected_ must still describe this unit when it is compared.
void TimecodeHandler::checkTimeCode(EditUnit const& editUnit, Templates::Rational<int> const& rate)
{
    Impl& m = *impl_;
    if (!m.options_.generateTimecodeTrack || m.constant_)
        return;
    Utils::TimeCode const& tc = editUnit.timeCode;
    // Without metadata no track is ever made: the set-up done is what counts.
    bool const started = m.track_ != nullptr || (!m.metadataPresent() && m.expected_.isDefined());
    if (!started)
    {
        setupTimecodeTrack(tc, rate, Templates::Rational<int>(-1), 0, 0);
    }
    else if (!m.options_.suppressDiscontinuities && tc.isDefined() && m.expected_.isDefined())
    {
        long long const c = tc.toFrameCounter();
        long long const e = m.expected_.toFrameCounter();
        // Accepts the expected code or the one just before it. With 100 expected, 99 and 100
        // continue the run, while 98 and 101 break it. The tolerance lets two units of half a
        // frame each share one code.
        if (!(c <= e && e <= c + 1))
        {
            Utils::TimeCode const twoAhead(tc.frameRate(), c + 2, tc.dropFrame());
            bool const tooMany = m.timecodeSequence_ != nullptr &&
                                 m.timecodeSequence_->structuralComponentsCount() > 4094;
            // A code that stands still ends up here at its third unit when each unit lasts one
            // frame: for code c the prediction goes c, c + 1, c + 2. Too many components lead to
            // the same result, which keeps the sequence from growing without limit.
            if (m.expected_ == twoAhead || tooMany)
            {
                m.constant_ = true;
                return;
            }
            if (m.currentComponent_ != nullptr)
                m.closeComponent();
            m.expected_ = tc;
            m.componentStart_ = tc;
            m.componentTime_ = Templates::Rational<long long>(0);
            Utils::TimeCode const start(tc.frameRate(), c + m.unconsumedPrecharge(), tc.dropFrame());
            m.addComponent(start, Templates::Rational<int>(-1));
        }
    }
    if (m.componentStart_.isDefined())
    {
        m.componentTime_ += Templates::Rational<long long>(editUnit.duration.num, editUnit.duration.den);
        Templates::Rational<long long> frames = m.componentTime_;
        frames *= Templates::Rational<long long>(rate.num, rate.den);
        // Rounds up to whole frames. At rate 25, a unit of 1/50 s is half a frame and advances by
        // 1; a second one brings the total to exactly 1 frame, so the advance is still 1.
        long long advance = frames.num / frames.den;
        if (advance * frames.den < frames.num)
            ++advance;
        m.expected_ = Utils::TimeCode(m.componentStart_.frameRate(), m.componentStart_.toFrameCounter() + advance,
                                      m.componentStart_.dropFrame());
    }
}

// Ends the last component once the stream is over. A repeated call does nothing, because
// currentComponent_ is null afterwards.
void TimecodeHandler::updateTimecodeComponent()
{
    Impl& m = *impl_;
    if (!m.options_.generateTimecodeTrack || m.currentComponent_ == nullptr)
        return;
    if (m.constant_)
    {
        Types::Length const unknown(-1LL);
        m.currentComponent_->duration(&unknown);
        m.currentComponent_ = nullptr;
    }
    else
        m.closeComponent();
}

// Takes the precharge off the closed units, so 104 closed units with a precharge of 10 give 94.
void TimecodeHandler::updateTimecodeSequenceDuration()
{
    Impl& m = *impl_;
    if (!m.options_.generateTimecodeTrack || m.track_ == nullptr)
        return;
    KAVREL_ASSERT(m.track_->origin() != nullptr, "origin != 0");
    long long duration = -1;
    if (!m.constant_)
        duration = static_cast<long long>(m.closed_) -
                   Utils::Time::convertSecondsToEditUnit(m.precharge_, m.trackEditRate());
    Types::Length const l(duration);
    m.timecodeSequence_->duration(&l);
}

} // namespace GenericContainer
} // namespace Kavrel
