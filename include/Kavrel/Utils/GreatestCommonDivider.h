#ifndef KAVREL_UTILS_GREATESTCOMMONDIVIDER_H
#define KAVREL_UTILS_GREATESTCOMMONDIVIDER_H

#include <type_traits>

namespace Kavrel
{
namespace Utils
{

namespace Detail
{

/// |v| as the unsigned type of T; defined for the most negative value too.
template <class T>
typename std::make_unsigned<T>::type magnitude(T v)
{
    typedef typename std::make_unsigned<T>::type U;
    if constexpr (std::is_signed<T>::value)
        return v < 0 ? U(U(0) - U(v)) : U(v);
    else
        return v;
}

template <class U>
U unsignedGcd(U a, U b)
{
    while (b != 0)
    {
        U r = a % b;
        a = b;
        b = r;
    }
    return a;
}

} // namespace Detail

/// The greatest common divisor of |a| and |b|; gcd(0, 0) = 0. The result is
/// computed without overflow; only when it is 2^(N-1) for a signed N-bit T
/// (a and b each 0 or the most negative value) it does not fit and arrives
/// as the most negative value.
template <class T>
T greatestCommonDivider(T a, T b)
{
    static_assert(std::is_integral<T>::value, "greatestCommonDivider needs an integer type");
    return static_cast<T>(Detail::unsignedGcd(Detail::magnitude(a), Detail::magnitude(b)));
}

/// 0 when a or b is 0, else a / gcd(a, b) * b, wrapping when it does not fit.
template <class T>
T leastCommonMultiple(T a, T b)
{
    static_assert(std::is_unsigned<T>::value && sizeof(T) >= sizeof(unsigned int),
                  "leastCommonMultiple needs an unsigned type of at least int width");
    if (a == 0 || b == 0)
        return 0;
    return static_cast<T>(a / greatestCommonDivider(a, b) * b);
}

} // namespace Utils
} // namespace Kavrel

#endif
