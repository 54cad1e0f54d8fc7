#ifndef KAVREL_PROTECTED_GENERICCONTAINER_FRAMERATE_H
#define KAVREL_PROTECTED_GENERICCONTAINER_FRAMERATE_H

#include <Kavrel/Templates/Rational.h>

namespace Kavrel
{
namespace GenericContainer
{

/// The edit rate rounded up to whole frames per second: the nominal rate of
/// a time code running at it (30000/1001 counts at 30). Worked in 64 bits,
/// so that no rate overflows on the way.
inline long long roundedUpFrameRate(Templates::Rational<int> const& rate)
{
    long long const num = rate.num;
    long long const den = rate.den;
    long long const sum = num + den - 1;
    // Integer division truncates toward zero; a negative rate stays no rate.
    return sum / den;
}

} // namespace GenericContainer
} // namespace Kavrel

#endif
