#ifndef KAVREL_UTILS_TIMECODE_H
#define KAVREL_UTILS_TIMECODE_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

#include <string>

namespace Kavrel
{
namespace Utils
{

/// SMPTE 12M time code at an integer nominal frame rate. The labels
/// (hours, minutes, seconds, frames, field phase) and a frame counter that
/// numbers the frames from 00:00:00:00 are kept in step.
///
/// At 50 and 60 fps the frames label counts pairs of frames and the field
/// phase tells the two frames of a pair apart; the counter counts single
/// frames. Drop frame is accepted at 30 and 60 fps only (29.97 and 59.94
/// material); the constructors and setters refuse it at any other rate, and
/// a field phase at a rate without pairs of frames, with
/// Exceptions::InvalidValue.
class KAVREL_API TimeCode
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// An undefined time code.
    TimeCode();
    /// 00:00:00:00 at the given rate.
    explicit TimeCode(unsigned char frameRate);
    TimeCode(unsigned char frameRate, unsigned char hours, unsigned char minutes, unsigned char seconds,
             unsigned char frames, bool dropFrame, bool fieldPhase);
    /// Labels derived from the counter; counters outside one day wrap.
    TimeCode(unsigned char frameRate, long long frameCounter, bool dropFrame);
    TimeCode(TimeCode const& other);
    TimeCode& operator=(TimeCode const& other);
    virtual ~TimeCode();

    // Accessors and setters of a defined time code (Exceptions::Assertion
    // on an undefined one). A setter that fails changes nothing.
    unsigned char frameRate() const;
    unsigned char hours() const;
    unsigned char minutes() const;
    unsigned char seconds() const;
    unsigned char frames() const;
    bool dropFrame() const;
    bool fieldPhase() const;

    void hours(unsigned char hours);
    void minutes(unsigned char minutes);
    void seconds(unsigned char seconds);
    void frames(unsigned char frames);
    void dropFrame(bool dropFrame);
    void fieldPhase(bool fieldPhase);

    /// Advances by one frame.
    TimeCode& operator++();
    TimeCode operator++(int);

    /// The frame counter; brought into one day unless the day overflow is
    /// kept.
    long long toFrameCounter() const;

    /// 2 for a defined time code at 50 or 60 fps, else 1.
    unsigned char multiplexFactor() const;

    bool isDefined() const;
    void maintainDayOverflowInFrameCounter(bool maintain);
    bool maintainDayOverflowInFrameCounter() const;

    /// hh:mm:ss:ff, with ".0"/".1" for the field phase at 50/60 fps when
    /// asked, and " (DF)" for drop frame when asked; "--:--:--:--" when
    /// undefined.
    std::wstring toString(bool withDropFrameMark, bool withFieldPhase) const;

    /// Parses the text form. False, with nothing changed, when the text is
    /// not a time code; out-of-range labels throw, also with nothing changed.
    /// A "(DF)" mark switches drop frame on, else dropFrame decides.
    bool setFromString(std::wstring text, unsigned char frameRate, bool dropFrame);

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

/// Both undefined, or both defined with equal labels and drop frame (frame
/// rate and field phase are not compared).
KAVREL_API bool operator==(TimeCode const& a, TimeCode const& b);
/// Orders by hours, minutes, seconds, frames; both must be defined.
KAVREL_API bool operator<(TimeCode const& a, TimeCode const& b);

} // namespace Utils
} // namespace Kavrel

#endif
