/*
 * Turns a sample rate that is no whole multiple of the edit rate into whole sample counts per
 * element, so that no sample is lost over a cycle. The constructor sets up the first element;
 * nextElement moves on by one, adding the fraction to an accumulator and giving one extra sample
 * when that reaches 1. At 48000 Hz and 30000/1001 the ratio is 8008/5, and five elements carry
 * 1601, 1602, 1601, 1602 and 1602 samples, 8008 in all.
 */
#include <Kavrel/Essence/SampleCountSelector.h>

#include "Exceptions/Raise.h"

namespace Kavrel
{
namespace Essence
{

Templates::Rational<int> const EDIT_RATE_24(24, 1);
Templates::Rational<int> const EDIT_RATE_PAL_FRAME(25, 1);
Templates::Rational<int> const EDIT_RATE_PAL_FIELD(50, 1);
Templates::Rational<int> const EDIT_RATE_30(30, 1);
Templates::Rational<int> const EDIT_RATE_NTSC_FRAME(30000, 1001);
Templates::Rational<int> const EDIT_RATE_NTSC_FIELD(60000, 1001);
Templates::Rational<int> const AES3_SAMPLE_RATE(48000, 1);

namespace
{

// The largest count an element header can carry.
int const MAXIMUM_COUNT = 0xFFFF;

Templates::Rational<int> dividedBy(Templates::Rational<int> value, Templates::Rational<int> const& divisor)
{
    value /= divisor;
    return value;
}

} // namespace

SampleCountSelector::SampleCountSelector(Templates::Rational<int> const& sampleRate,
                                         Templates::Rational<int> const& editRate)
    : samplesPerEditUnit_(dividedBy(sampleRate, editRate)), fraction_(0), accumulator_(0), baseCount_(0),
      currentCount_(0), variable_(false), sequence_(0)
{
    int const base = samplesPerEditUnit_.num / samplesPerEditUnit_.den;
    fraction_ = samplesPerEditUnit_;
    fraction_ -= Templates::Rational<int>(base);
    bool const variable = fraction_.num != 0;
    // A count beyond 16 bits would be written truncated into every element.
    KAVREL_ENFORCE(samplesPerEditUnit_.num >= 0 && base <= MAXIMUM_COUNT - (variable ? 1 : 0),
                   Exceptions::InvalidValue, "0 <= samplesPerEditUnit && maximumSampleCount <= 65535",
                   "The number of audio samples per edit unit does not fit 16 bits.");
    baseCount_ = static_cast<unsigned short>(base);
    currentCount_ = baseCount_;
    variable_ = variable;
    if (variable_)
    {
        // The first element already counts its own fraction, and 1 is kept for the element that
        // brings the accumulator to 0: a cycle of five runs 2, 3, 4, 5, 1.
        sequence_ = 2;
        accumulator_ = fraction_;
    }
}

unsigned short SampleCountSelector::maximumSampleCount() const
{
    return static_cast<unsigned short>(baseCount_ + (variable_ ? 1 : 0));
}

void SampleCountSelector::nextElement()
{
    if (!variable_)
        return;
    accumulator_ += fraction_;
    if (accumulator_ >= 1)
    {
        // Only the whole sample paid out is taken off: 3/5 + 3/5 leaves 1/5 for the next element.
        accumulator_ -= Templates::Rational<int>(1);
        currentCount_ = static_cast<unsigned short>(baseCount_ + 1);
    }
    else
    {
        currentCount_ = baseCount_;
    }
    if (accumulator_.num == 0)
        sequence_ = 1;
    else
        ++sequence_;
}

} // namespace Essence
} // namespace Kavrel
