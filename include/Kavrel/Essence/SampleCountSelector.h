#ifndef KAVREL_ESSENCE_SAMPLECOUNTSELECTOR_H
#define KAVREL_ESSENCE_SAMPLECOUNTSELECTOR_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Rational.h>

namespace Kavrel
{
namespace Essence
{

/// The usual edit rates and the AES3 sampling rate, as arguments for the
/// cadence and the converters.
extern KAVREL_API Templates::Rational<int> const EDIT_RATE_24;
extern KAVREL_API Templates::Rational<int> const EDIT_RATE_PAL_FRAME;
extern KAVREL_API Templates::Rational<int> const EDIT_RATE_PAL_FIELD;
extern KAVREL_API Templates::Rational<int> const EDIT_RATE_30;
extern KAVREL_API Templates::Rational<int> const EDIT_RATE_NTSC_FRAME;
extern KAVREL_API Templates::Rational<int> const EDIT_RATE_NTSC_FIELD;
extern KAVREL_API Templates::Rational<int> const AES3_SAMPLE_RATE;

/// The number of audio samples in each successive edit unit when audio at a
/// sampling rate is cut into edit units of an edit rate. A whole number of
/// samples per edit unit gives every edit unit that number; otherwise the
/// counts alternate between the integer part and one more, so that the
/// running total never drifts a whole sample from the exact total
/// (1601, 1602, 1601, 1602, 1602 for 48 kHz at 30000/1001).
///
/// Read currentSampleCount() (and sequenceCount()) for an edit unit, then
/// call nextElement() once it has been produced. sequenceCount() numbers the
/// edit units within the repeating cadence: 1 where the carried fraction
/// returns to zero, the first edit unit being 2; it is 0 when the count never
/// varies.
///
/// A plain value: copy it freely; one owner at a time.
class KAVREL_API SampleCountSelector
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Positioned on the first edit unit; the arguments are only read here. An
    /// edit rate of zero throws Exceptions::Assertion. A negative rate of
    /// samples, or one whose edit units would carry more than 65535 samples,
    /// throws Exceptions::InvalidValue: a count must fit the 16 bits of an
    /// element header.
    SampleCountSelector(Templates::Rational<int> const& sampleRate, Templates::Rational<int> const& editRate);

    /// Samples in the current edit unit.
    unsigned short currentSampleCount() const { return currentCount_; }
    /// Position of the current edit unit in the cadence (0 when not variable).
    unsigned char sequenceCount() const { return sequence_; }
    /// True when the samples per edit unit are not a whole number.
    bool isVBE() const { return variable_; }
    /// The largest count any edit unit gets.
    unsigned short maximumSampleCount() const;
    /// Moves to the next edit unit.
    void nextElement();

private:
    Templates::Rational<int> samplesPerEditUnit_;
    Templates::Rational<int> fraction_;
    Templates::Rational<int> accumulator_;
    unsigned short baseCount_;
    unsigned short currentCount_;
    bool variable_;
    unsigned char sequence_;
};

} // namespace Essence
} // namespace Kavrel

#endif
