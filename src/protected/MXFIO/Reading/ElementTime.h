#ifndef KAVREL_PROTECTED_MXFIO_READING_ELEMENTTIME_H
#define KAVREL_PROTECTED_MXFIO_READING_ELEMENTTIME_H

// Small exact arithmetic the element readers share: the rational type has
// only compound operators, and the readers round in two ways.

#include <Kavrel/Templates/Rational.h>

#include <initializer_list>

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

inline unsigned long long magnitude(long long v)
{
    return v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
}

/// extent edit units of rate from counted in edit units of rate to, rounded
/// up and one more for the rounding; extent itself for a rate that counts
/// nothing (a zero part), and at most 2^64 - 1.
inline unsigned long long inUnitsOf(unsigned long long extent, Templates::Rational<int> const& from,
                                    Templates::Rational<int> const& to)
{
    unsigned __int128 const num = static_cast<unsigned __int128>(extent) * magnitude(to.num) * magnitude(from.den);
    unsigned __int128 const den = static_cast<unsigned __int128>(magnitude(to.den)) * magnitude(from.num);
    if (num == 0 || den == 0)
        return extent;
    unsigned __int128 const units = num / den + 1;
    return units > ~0ull ? ~0ull : static_cast<unsigned long long>(units);
}

/// Whether positions of up to extent edit units of the first rate go from
/// any of the rates to any other through seconds inside 64 bits, with room
/// for the sums and the rounding the readers make of them: the extent, in
/// edit units of one rate, times that rate's denominator and the numerator
/// of another stays below 2^63 / 16. (A clip's container counts one edit
/// unit per clip: its rate is small, and so is the extent in its units.)
/// Positions from a damaged file may be anything; beyond this bound no edit
/// rate of the clip counts them.
inline bool countable(unsigned long long extent, std::initializer_list<Templates::Rational<int>> rates)
{
    Templates::Rational<int> const& first = *rates.begin();
    for (Templates::Rational<int> const& a : rates)
    {
        unsigned long long const units = inUnitsOf(extent, first, a);
        for (Templates::Rational<int> const& b : rates)
        {
            unsigned long long const cross = magnitude(a.den) * magnitude(b.num);
            unsigned long long product = 0;
            if (__builtin_mul_overflow(units, cross, &product) || product > (~0ull >> 1) / 16)
                return false;
        }
    }
    return true;
}

} // namespace ElementTime
} // namespace MXFIO
} // namespace Kavrel

#endif
