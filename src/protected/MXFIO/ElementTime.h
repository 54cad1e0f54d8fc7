#ifndef KAVREL_PROTECTED_MXFIO_ELEMENTTIME_H
#define KAVREL_PROTECTED_MXFIO_ELEMENTTIME_H

// Small exact arithmetic the element readers share: the rational type has
// only compound operators, and the readers round in two ways.

#include <Kavrel/Templates/Rational.h>

namespace Kavrel
{
namespace MXFIO
{
namespace ElementTime
{

typedef Templates::Rational<long long> Span;

inline Span plus(Span a, Span const& b)
{
    a += b;
    return a;
}

inline Span minus(Span a, Span const& b)
{
    a -= b;
    return a;
}

inline Span times(Span a, Templates::Rational<int> const& rate)
{
    a *= Span(rate.num, rate.den);
    return a;
}

/// Towards zero, as the integer division of the reduced fraction.
inline long long trunc(Span const& r) { return r.num / r.den; }

inline long long floorDiv(long long n, long long d)
{
    long long q = n / d;
    return (n % d != 0 && ((n < 0) != (d < 0))) ? q - 1 : q;
}

/// Nearest integer, halves upwards.
inline long long roundHalfUp(Span const& r) { return floorDiv(2 * r.num + r.den, 2 * r.den); }

/// Smallest integer not below r.
inline long long ceil(Span const& r) { return -floorDiv(-r.num, r.den); }

} // namespace ElementTime
} // namespace MXFIO
} // namespace Kavrel

#endif
