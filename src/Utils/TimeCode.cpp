/*
 * Keeps a time code both as hour, minute, second and frame labels and as a frame counter, and
 * converts between the two, with drop-frame counting and paired frames at 50 and 60 fps. Labels
 * given to a constructor or parsed by setFromString() go through count(); a given counter goes
 * through label(). The setters edit a copy of the labels and hand it to change(), while operator++
 * moves the counter and calls relabel(). Both conversions validate the labels before they are
 * stored. TimeCodeExtended adds binary groups and a color frame flag.
 */
#include <Kavrel/Utils/TimeCode.h>
#include <Kavrel/Utils/TimeCodeExtended.h>

#include "Exceptions/Raise.h"

#include <climits>
#include <cstdio>
#include <cwctype>
#include <string>

namespace Kavrel
{
namespace Utils
{

// While isDefined_ is true, frameRate_ is above zero and the labels match frameCounter_ reduced to
// one day.
class TimeCode::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    unsigned char frameRate_ = 0;
    // May be negative or exceed a day, since the counter constructor and operator++ store it
    // unreduced.
    long long frameCounter_ = 0;
    unsigned char hours_ = 0;
    unsigned char minutes_ = 0;
    unsigned char seconds_ = 0;
    // Counts pairs of frames at 50 and 60 fps, so it ends at 24 or 29 there.
    unsigned char frames_ = 0;
    bool dropFrame_ = false;
    bool isDefined_ = false;
    // Marks the second frame of a pair.
    bool fieldPhase_ = false;
    // Affects what toFrameCounter() returns, not how frameCounter_ is stored.
    bool maintainDayOverflow_ = false;
};

namespace
{

// Labels as wide numbers: parsed text may hold values that do not fit a
// label byte, and they must reach validation unchanged to be refused.
struct Labels
{
    unsigned long hours = 0;
    unsigned long minutes = 0;
    unsigned long seconds = 0;
    unsigned long frames = 0;
    bool fieldPhase = false;
    bool dropFrame = false;
};

// Number of frames that share one frames label.
unsigned multiplexFactorOf(bool defined, unsigned rate)
{
    return defined && (rate == 50 || rate == 60) ? 2 : 1;
}

// The day length is a multiple of the rate and is used as a divisor, so zero has to be stopped
// before any conversion.
void requireFrameRate(unsigned rate)
{
    KAVREL_ENFORCE(rate > 0, Exceptions::InvalidValue, "frameRate_ > 0", "Invalid frameRate.");
}

// Drop-frame counting exists only for the 1000/1001 rates of the 30-frame
// family; 23.976 material counts its frames without dropping any labels.
void requireDropFrameAllowed(unsigned rate)
{
    if (rate != 30 && rate != 60)
    {
        std::string message("Drop frame only allowed in 30 or 60 fps timecode and not for ");
        message += std::to_string(rate);
        message += " fps timecode.";
        throw Exceptions::InvalidValue(message.c_str(), __FILE__, __LINE__);
    }
}

std::string twoDigits(unsigned long value)
{
    // Pads to two digits but does not cut longer values, so a refused label such as 100 appears in
    // full in the message.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02lu", value);
    return buffer;
}

std::string labelText(unsigned long h, unsigned long m, unsigned long s, unsigned long f)
{
    return twoDigits(h) + ":" + twoDigits(m) + ":" + twoDigits(s) + ":" + twoDigits(f);
}

// Only a frames label that counts pairs of frames has a second frame for the
// field phase to mark.
void requireFieldPhaseAllowed(unsigned mf, Labels const& l)
{
    KAVREL_ENFORCE(!(l.fieldPhase && mf == 1), Exceptions::InvalidValue, "this -> multiplexFactor () != 1",
                   "Field Phase value is only supported for frame rate of 60 or 50.");
}

void validate(unsigned rate, unsigned mf, Labels const& l)
{
    requireFieldPhaseAllowed(mf, l);
    // The frames limit applies to the label, not to single frames: at 60 fps with mf 2 it is 60 /
    // 2, so 29 passes and 30 is refused.
    if (l.hours >= 24 || l.minutes > 59 || l.seconds >= 60 || l.frames >= rate / mf)
    {
        std::string message("Invalid value of ");
        message += labelText(l.hours, l.minutes, l.seconds, l.frames);
        message += " for " + std::to_string(rate) + " fps timecode";
        throw Exceptions::InvalidValue(message.c_str(), __FILE__, __LINE__);
    }
    // Drop-frame counting skips labels 00 and 01 at the start of each minute that is not a
    // multiple of ten: 00:01:00:01 is refused, 00:10:00:01 is accepted.
    if (l.dropFrame && l.seconds == 0 && l.minutes % 10 != 0 && l.frames <= 1)
    {
        std::string message("Invalid value of ");
        message += labelText(l.hours, l.minutes, 0, l.frames);
        message += " for " + std::to_string(rate) + " fps drop frame timecode";
        throw Exceptions::InvalidValue(message.c_str(), __FILE__, __LINE__);
    }
}

// Labels to counter, validating the labels.
long long count(unsigned rate, unsigned mf, Labels const& l)
{
    requireFrameRate(rate);
    if (l.dropFrame)
        requireDropFrameAllowed(rate);
    long long const h = static_cast<long long>(l.hours);
    long long const m = static_cast<long long>(l.minutes);
    long long const s = static_cast<long long>(l.seconds);
    // The labels are not validated yet at this point, but readNumber() keeps parsed ones below
    // 1000000000, so these products fit in 64 bits.
    long long counter = (h * 3600 + m * 60 + s) * rate + static_cast<long long>(mf * l.frames);
    requireFieldPhaseAllowed(mf, l);
    if (l.fieldPhase)
        counter += 1;
    // Takes out the skipped labels: 54 minutes of each full hour skip 2 * mf frames, and m - m /
    // 10 counts such minutes in the current hour. At 30 fps, 00:01:00:02 gives 1802 - 2 = 1800 and
    // 01:00:00:00 gives 108000 - 108 = 107892.
    if (l.dropFrame)
        counter -= 2 * static_cast<long long>(mf) * (54 * h + m - m / 10);
    validate(rate, mf, l);
    return counter;
}

long long framesPerDay(unsigned rate, unsigned mf, bool dropFrame)
{
    long long const r = rate;
    // With 54 skipping minutes of 2 * mf frames, an hour is 108 * mf frames shorter. At 30 fps a
    // day has 2592000 frames, or 2589408 with drop frame.
    return dropFrame ? 24 * (r * 3600 - 108 * static_cast<long long>(mf)) : r * 86400;
}

long long intoOneDay(long long counter, long long day)
{
    long long c = counter % day;
    // The remainder takes the sign of the counter. At 30 fps without drop frame, -1 becomes
    // 2591999, which is 23:59:59:29.
    if (c < 0)
        c += day;
    return c;
}

// Counter to labels.
Labels label(unsigned rate, unsigned mf, long long counter, bool dropFrame)
{
    requireFrameRate(rate);
    Labels l;
    l.dropFrame = dropFrame;
    if (dropFrame)
        requireDropFrameAllowed(rate);
    long long const r = rate;
    long long c = intoOneDay(counter, framesPerDay(rate, mf, dropFrame));
    if (!dropFrame)
    {
        l.hours = static_cast<unsigned long>(c / (r * 3600));
        c -= static_cast<long long>(l.hours) * r * 3600;
        l.minutes = static_cast<unsigned long>(c / (r * 60));
        c -= static_cast<long long>(l.minutes) * r * 60;
        l.seconds = static_cast<unsigned long>(c / r);
        l.frames = static_cast<unsigned long>(c - static_cast<long long>(l.seconds) * r);
    }
    else
    {
        // The skip pattern repeats every ten minutes, so hours are equally long and can be split
        // off by division. Minutes are not, hence the loop below.
        long long const perHour = r * 3600 - 108 * static_cast<long long>(mf);
        l.hours = static_cast<unsigned long>(c / perHour);
        c -= static_cast<long long>(l.hours) * perHour;
        // Each pass takes off one nominal minute, then adds the skipped frames when the minute
        // entered is not a multiple of ten. At 30 fps, 1800 leaves c = 0 + 2 in minute 1, giving
        // 00:01:00:02. For 17982 the tenth pass adds nothing, c ends at 0 and the result is
        // 00:10:00:00.
        while (c > 0)
        {
            if (c < r * 60)
            {
                l.seconds = static_cast<unsigned long>(c / r);
                l.frames = static_cast<unsigned long>(c - static_cast<long long>(l.seconds) * r);
                break;
            }
            l.minutes += 1;
            c -= r * 60;
            if (l.minutes % 10 != 0)
                c += 2 * static_cast<long long>(mf);
        }
    }
    // Until here frames counts single frames. The low bit becomes the field phase and the rest the
    // pair number: at 50 fps, 27 becomes label 13 with phase 1, which count() turns back into 2 *
    // 13 + 1.
    if (mf == 2)
    {
        l.fieldPhase = (l.frames & 1) != 0;
        l.frames /= 2;
    }
    validate(rate, mf, l);
    return l;
}

// Gives the setters a copy to edit, so the stored labels stay untouched until change() accepts it.
Labels labelsOf(TimeCode::Impl const& impl)
{
    Labels l;
    l.hours = impl.hours_;
    l.minutes = impl.minutes_;
    l.seconds = impl.seconds_;
    l.frames = impl.frames_;
    l.fieldPhase = impl.fieldPhase_;
    l.dropFrame = impl.dropFrame_;
    return l;
}

// The casts keep the values intact only for validated labels, so count() or label() must have
// passed first.
void store(TimeCode::Impl& impl, Labels const& l)
{
    impl.hours_ = static_cast<unsigned char>(l.hours);
    impl.minutes_ = static_cast<unsigned char>(l.minutes);
    impl.seconds_ = static_cast<unsigned char>(l.seconds);
    impl.frames_ = static_cast<unsigned char>(l.frames);
    impl.fieldPhase_ = l.fieldPhase;
    impl.dropFrame_ = l.dropFrame;
}

// Validates the labels as they would be after a change and, when they pass,
// stores them and recounts.
void change(TimeCode::Impl& impl, Labels const& l)
{
    unsigned const mf = multiplexFactorOf(impl.isDefined_, impl.frameRate_);
    if (l.dropFrame)
        requireDropFrameAllowed(impl.frameRate_);
    validate(impl.frameRate_, mf, l);
    long long const counter = count(impl.frameRate_, mf, l);
    // Stored only after the checks that can throw, so a refused change leaves the time code as it
    // was.
    store(impl, l);
    // Built from the labels alone, so whole days held in the previous counter are dropped.
    impl.frameCounter_ = counter;
}

// Rebuilds the labels but leaves frameCounter_ unreduced. The rate, the drop-frame flag and
// isDefined_ must be set beforehand, because they select the arithmetic.
void relabel(TimeCode::Impl& impl)
{
    unsigned const mf = multiplexFactorOf(impl.isDefined_, impl.frameRate_);
    store(impl, label(impl.frameRate_, mf, impl.frameCounter_, impl.dropFrame_));
}

// A decimal number after optional blanks; what follows it is ignored.
bool readNumber(std::wstring const& text, unsigned long& value)
{
    std::size_t i = 0;
    while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i])))
        ++i;
    if (i == text.size() || text[i] < L'0' || text[i] > L'9')
        return false;
    unsigned long v = 0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i)
    {
        // Anything this large fails validation; stop growing before it wraps.
        if (v < 100000000ul)
            v = v * 10 + static_cast<unsigned long>(text[i] - L'0');
    }
    // Written only on success: "12x" gives 12, while blank text or a leading sign returns false.
    value = v;
    return true;
}

} // namespace

#define KAVREL_TIMECODE_DEFINED() KAVREL_ASSERT(impl_->isDefined_, "impl_ -> isDefined_")

// Starts undefined, so the setters assert; setFromString() can define it.
TimeCode::TimeCode() : impl_(new Impl) {}

// Defined at once as 00:00:00:00 without drop frame, matching a counter of 0.
TimeCode::TimeCode(unsigned char frameRate) : impl_(new Impl)
{
    requireFrameRate(frameRate);
    impl_->frameRate_ = frameRate;
    impl_->isDefined_ = true;
}

TimeCode::TimeCode(unsigned char frameRate, unsigned char hours, unsigned char minutes, unsigned char seconds,
                   unsigned char frames, bool dropFrame, bool fieldPhase)
    : impl_(new Impl)
{
    Labels l;
    l.hours = hours;
    l.minutes = minutes;
    l.seconds = seconds;
    l.frames = frames;
    l.fieldPhase = fieldPhase;
    l.dropFrame = dropFrame;
    // Also validates the labels, so it comes before they are narrowed into impl_.
    long long const counter = count(frameRate, multiplexFactorOf(true, frameRate), l);
    impl_->frameRate_ = frameRate;
    impl_->isDefined_ = true;
    store(*impl_, l);
    impl_->frameCounter_ = counter;
}

TimeCode::TimeCode(unsigned char frameRate, long long frameCounter, bool dropFrame) : impl_(new Impl)
{
    requireFrameRate(frameRate);
    impl_->frameRate_ = frameRate;
    impl_->isDefined_ = true;
    impl_->dropFrame_ = dropFrame;
    impl_->frameCounter_ = frameCounter;
    // Reads the members set above, so it has to come last. A rate of 30 and a counter of 1800 with
    // drop frame give 00:01:00:02.
    relabel(*impl_);
}

// Defaulted below the definition of Impl, so that copying and destroying it can see the complete
// type.
TimeCode::TimeCode(TimeCode const& other) = default;
TimeCode& TimeCode::operator=(TimeCode const& other) = default;
TimeCode::~TimeCode() = default;

unsigned char TimeCode::frameRate() const
{
    KAVREL_TIMECODE_DEFINED();
    return impl_->frameRate_;
}

unsigned char TimeCode::hours() const
{
    KAVREL_TIMECODE_DEFINED();
    return impl_->hours_;
}

unsigned char TimeCode::minutes() const
{
    KAVREL_TIMECODE_DEFINED();
    return impl_->minutes_;
}

unsigned char TimeCode::seconds() const
{
    KAVREL_TIMECODE_DEFINED();
    return impl_->seconds_;
}

unsigned char TimeCode::frames() const
{
    KAVREL_TIMECODE_DEFINED();
    return impl_->frames_;
}

bool TimeCode::dropFrame() const
{
    KAVREL_TIMECODE_DEFINED();
    return impl_->dropFrame_;
}

bool TimeCode::fieldPhase() const
{
    KAVREL_TIMECODE_DEFINED();
    return impl_->fieldPhase_;
}

// Like the other label setters, this recounts frameCounter_ and throws if the resulting
// combination is invalid.
void TimeCode::hours(unsigned char hours)
{
    KAVREL_TIMECODE_DEFINED();
    Labels l = labelsOf(*impl_);
    l.hours = hours;
    change(*impl_, l);
}

void TimeCode::minutes(unsigned char minutes)
{
    KAVREL_TIMECODE_DEFINED();
    Labels l = labelsOf(*impl_);
    l.minutes = minutes;
    change(*impl_, l);
}

void TimeCode::seconds(unsigned char seconds)
{
    KAVREL_TIMECODE_DEFINED();
    Labels l = labelsOf(*impl_);
    l.seconds = seconds;
    change(*impl_, l);
}

void TimeCode::frames(unsigned char frames)
{
    KAVREL_TIMECODE_DEFINED();
    Labels l = labelsOf(*impl_);
    l.frames = frames;
    change(*impl_, l);
}

// Keeps the labels and changes the counter: at 30 fps, 00:01:00:02 goes from 1802 to 1800 when
// drop frame is switched on. At 00:01:00:00 switching on is refused, since drop frame skips that
// label.
void TimeCode::dropFrame(bool dropFrame)
{
    KAVREL_TIMECODE_DEFINED();
    Labels l = labelsOf(*impl_);
    l.dropFrame = dropFrame;
    change(*impl_, l);
}

void TimeCode::fieldPhase(bool fieldPhase)
{
    KAVREL_TIMECODE_DEFINED();
    Labels l = labelsOf(*impl_);
    l.fieldPhase = fieldPhase;
    change(*impl_, l);
}

TimeCode& TimeCode::operator++()
{
    KAVREL_TIMECODE_DEFINED();
    long long counter = impl_->frameCounter_;
    if (counter == LLONG_MAX)
    {
        // Only a counter kept across days gets here; wrap it rather than
        // overflow.
        unsigned const mf = multiplexFactorOf(true, impl_->frameRate_);
        // Removing whole days does not alter the labels, because they depend only on the position
        // within the day.
        counter = intoOneDay(counter, framesPerDay(impl_->frameRate_, mf, impl_->dropFrame_));
    }
    // The labels wrap at midnight while the stored counter grows on: one step after 23:59:59:29 at
    // 30 fps without drop frame, it can hold 2592000 with labels 00:00:00:00.
    impl_->frameCounter_ = counter + 1;
    relabel(*impl_);
    return *this;
}

TimeCode TimeCode::operator++(int)
{
    TimeCode before(*this);
    ++*this;
    return before;
}

long long TimeCode::toFrameCounter() const
{
    KAVREL_ASSERT(impl_->isDefined_, "isDefined_");
    // With the flag set, a stored 2592001 at 30 fps without drop frame is returned as it is;
    // otherwise the result is 1.
    if (impl_->maintainDayOverflow_)
        return impl_->frameCounter_;
    unsigned const mf = multiplexFactorOf(true, impl_->frameRate_);
    return intoOneDay(impl_->frameCounter_, framesPerDay(impl_->frameRate_, mf, impl_->dropFrame_));
}

unsigned char TimeCode::multiplexFactor() const
{
    return static_cast<unsigned char>(multiplexFactorOf(impl_->isDefined_, impl_->frameRate_));
}

bool TimeCode::isDefined() const
{
    return impl_->isDefined_;
}

// The stored counter is not touched, so switching the flag on later still reveals days already
// counted. setFromString() resets it to false.
void TimeCode::maintainDayOverflowInFrameCounter(bool maintain)
{
    impl_->maintainDayOverflow_ = maintain;
}

bool TimeCode::maintainDayOverflowInFrameCounter() const
{
    return impl_->maintainDayOverflow_;
}

// With both flags on, a 60 fps drop-frame value reads like 00:01:00:02.1 (DF), a form that
// setFromString() can parse. The dashes of an undefined time code are rejected there.
std::wstring TimeCode::toString(bool withDropFrameMark, bool withFieldPhase) const
{
    if (!impl_->isDefined_)
        return L"--:--:--:--";
    std::string text = labelText(impl_->hours_, impl_->minutes_, impl_->seconds_, impl_->frames_);
    if (multiplexFactor() == 2 && withFieldPhase)
        text += impl_->fieldPhase_ ? ".1" : ".0";
    if (impl_->dropFrame_ && withDropFrameMark)
        text += " (DF)";
    // Widening character by character is enough because the text holds only ASCII.
    return std::wstring(text.begin(), text.end());
}

// Returns false for text that cannot be parsed, but throws when count() refuses the numbers, as
// for 25:00:00:00. In both cases the time code keeps its previous state.
bool TimeCode::setFromString(std::wstring text, unsigned char frameRate, bool dropFrame)
{
    Labels l;
    unsigned long* const fields[3] = {&l.hours, &l.minutes, &l.seconds};
    std::wstring rest = text;
    for (unsigned long* field : fields)
    {
        std::size_t const colon = rest.find(L':');
        if (colon == std::wstring::npos || !readNumber(rest.substr(0, colon), *field))
            return false;
        rest.erase(0, colon + 1);
    }

    l.dropFrame = dropFrame;
    std::size_t const dot = rest.find(L'.');
    if (dot != std::wstring::npos)
    {
        std::wstring phase = rest.substr(dot + 1);
        std::size_t const mark = phase.find(L"(DF)");
        if (mark != std::wstring::npos)
        {
            phase.erase(mark);
            // The mark can only turn drop frame on; without it the argument stands.
            l.dropFrame = true;
        }
        unsigned long phaseValue = 0;
        if (!readNumber(rest.substr(0, dot), l.frames) || !readNumber(phase, phaseValue) || phaseValue > 1)
            return false;
        l.fieldPhase = phaseValue == 1;
    }
    else
    {
        std::size_t const mark = rest.find(L"(DF)");
        if (mark != std::wstring::npos)
        {
            rest.erase(mark);
            l.dropFrame = true;
        }
        if (!readNumber(rest, l.frames))
            return false;
    }

    // Nothing is changed until the labels have been counted and validated.
    long long const counter = count(frameRate, multiplexFactorOf(true, frameRate), l);
    impl_->frameRate_ = frameRate;
    impl_->maintainDayOverflow_ = false;
    impl_->isDefined_ = true;
    store(*impl_, l);
    impl_->frameCounter_ = counter;
    return true;
}

bool operator==(TimeCode const& a, TimeCode const& b)
{
    // Two undefined time codes are equal. This test also keeps the asserting accessors below from
    // being called on an undefined one.
    if (!a.isDefined() || !b.isDefined())
        return a.isDefined() == b.isDefined();
    // Frame rate and field phase take no part in this comparison.
    return a.hours() == b.hours() && a.minutes() == b.minutes() && a.seconds() == b.seconds() &&
           a.frames() == b.frames() && a.dropFrame() == b.dropFrame();
}

// Orders by labels rather than counters, so whole days and the field phase have no effect. Both
// sides must be defined, as the accessors assert.
bool operator<(TimeCode const& a, TimeCode const& b)
{
    if (a.hours() != b.hours())
        return a.hours() < b.hours();
    if (a.minutes() != b.minutes())
        return a.minutes() < b.minutes();
    if (a.seconds() != b.seconds())
        return a.seconds() < b.seconds();
    return a.frames() < b.frames();
}

// ---------------------------------------------------------------- extended

class TimeCodeExtended::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    BinaryGroups binaryGroups_;
    bool colorFrame_ = false;
};

TimeCodeExtended::TimeCodeExtended() : TimeCode(), extendedImpl_(new Impl) {}

TimeCodeExtended::TimeCodeExtended(unsigned char frameRate) : TimeCode(frameRate), extendedImpl_(new Impl) {}

TimeCodeExtended::TimeCodeExtended(unsigned char frameRate, unsigned char hours, unsigned char minutes,
                                   unsigned char seconds, unsigned char frames, bool dropFrame,
                                   BinaryGroups binaryGroups, bool colorFrame, bool fieldPhase)
    : TimeCode(frameRate, hours, minutes, seconds, frames, dropFrame, fieldPhase), extendedImpl_(new Impl)
{
    extendedImpl_->binaryGroups_ = binaryGroups;
    extendedImpl_->colorFrame_ = colorFrame;
}

// The field phase argument is ignored because label() derives the phase from the counter: at 50 or
// 60 fps an odd counter sets it.
TimeCodeExtended::TimeCodeExtended(unsigned char frameRate, long long frameCounter, bool dropFrame,
                                   BinaryGroups binaryGroups, bool colorFrame, bool /*fieldPhase*/)
    : TimeCode(frameRate, frameCounter, dropFrame), extendedImpl_(new Impl)
{
    extendedImpl_->binaryGroups_ = binaryGroups;
    extendedImpl_->colorFrame_ = colorFrame;
}

TimeCodeExtended::TimeCodeExtended(TimeCodeExtended const& other) = default;
TimeCodeExtended& TimeCodeExtended::operator=(TimeCodeExtended const& other) = default;
TimeCodeExtended::~TimeCodeExtended() = default;

// Unlike the label accessors, the extended ones do not require a defined time code.
TimeCodeExtended::BinaryGroups TimeCodeExtended::binaryGroups() const
{
    return extendedImpl_->binaryGroups_;
}

void TimeCodeExtended::binaryGroups(BinaryGroups binaryGroups)
{
    extendedImpl_->binaryGroups_ = binaryGroups;
}

bool TimeCodeExtended::colorFrame() const
{
    return extendedImpl_->colorFrame_;
}

void TimeCodeExtended::colorFrame(bool colorFrame)
{
    extendedImpl_->colorFrame_ = colorFrame;
}

bool operator==(TimeCodeExtended const& a, TimeCodeExtended const& b)
{
    if (!(static_cast<TimeCode const&>(a) == static_cast<TimeCode const&>(b)))
        return false;
    // Adds the field phase, which the base comparison leaves out. Checking a alone is enough,
    // since equal bases are either both defined or both undefined.
    if (a.isDefined() && a.fieldPhase() != b.fieldPhase())
        return false;
    return a.binaryGroups() == b.binaryGroups() && a.colorFrame() == b.colorFrame();
}

} // namespace Utils
} // namespace Kavrel
