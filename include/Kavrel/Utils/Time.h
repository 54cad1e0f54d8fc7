#ifndef KAVREL_UTILS_TIME_H
#define KAVREL_UTILS_TIME_H

#include <Kavrel/Export.h>
#include <Kavrel/Templates/Rational.h>

namespace Kavrel
{
namespace Utils
{
namespace Time
{

/// A duration in seconds as a whole number of edit units, truncated toward
/// zero; -1/1 (an unknown duration) stays -1. Exceptions::InvalidValue when
/// the result does not fit 64 bits.
KAVREL_API long long convertSecondsToEditUnit(Templates::Rational<long long> const& seconds,
                                              Templates::Rational<int> const& editRate);
KAVREL_API long long convertSecondsToEditUnit(Templates::Rational<int> const& seconds,
                                              Templates::Rational<int> const& editRate);

} // namespace Time
} // namespace Utils
} // namespace Kavrel

#endif
