#ifndef KAVREL_TEMPLATES_RATIONAL_H
#define KAVREL_TEMPLATES_RATIONAL_H

#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/Platform/BigUInt.h>
#include <Kavrel/Utils/GreatestCommonDivider.h>

#include <limits>
#include <type_traits>

namespace Kavrel
{
namespace Templates
{

namespace RationalDetail
{

// Arithmetic on T that wraps instead of overflowing: results that do not fit
// are not checked, but they must not be undefined behaviour either.
template <class T>
T wrapAdd(T a, T b)
{
    typedef typename std::make_unsigned<T>::type U;
    return static_cast<T>(U(U(a) + U(b)));
}

template <class T>
T wrapSub(T a, T b)
{
    typedef typename std::make_unsigned<T>::type U;
    return static_cast<T>(U(U(a) - U(b)));
}

template <class T>
T wrapMul(T a, T b)
{
    typedef typename std::make_unsigned<T>::type U;
    return static_cast<T>(U(U(a) * U(b)));
}

template <class T>
T wrapNeg(T a)
{
    typedef typename std::make_unsigned<T>::type U;
    return static_cast<T>(U(U(0) - U(a)));
}

// a / b where b is a divisor found by gcd: never -1, and 0 only when a
// wrapped result has broken the invariant; such a value is left as it is.
template <class T>
T divide(T a, T b)
{
    if (b == 0)
        return a;
    if (b == T(-1))
        return wrapNeg(a);
    return a / b;
}

// a * b exactly, when it fits in 64 bits.
inline bool multiply(unsigned long long a, unsigned long long b, unsigned long long& product)
{
#if defined(__GNUC__) || defined(__clang__)
    return !__builtin_mul_overflow(a, b, &product);
#else
    if (a != 0 && b > ~0ULL / a)
        return false;
    product = a * b;
    return true;
#endif
}

} // namespace RationalDetail

/// A fraction in lowest terms with a positive denominator (zero is 0/1).
/// Sums, products and quotients cross-reduce by greatest common divisors
/// before they multiply, so that edit rates and positions stay inside T;
/// results that still do not fit wrap without a check. Ordering is exact for
/// any operands.
template <class T>
class Rational
{
    static_assert(std::is_integral<T>::value && std::is_signed<T>::value && sizeof(T) >= sizeof(int),
                  "Rational needs a signed integer type of at least int width");

public:
    T num;
    T den;

    /// num / den in lowest terms; a zero den throws Exceptions::Assertion.
    Rational(T numerator, T denominator = 1) : num(numerator), den(denominator) { normalize(); }

    void normalize()
    {
        if (den == 0)
            throw Exceptions::Assertion("den != zero", "Templates/Rational.h", __LINE__);
        if (num == 0)
        {
            den = 1;
            return;
        }
        T g = Utils::greatestCommonDivider(num, den);
        num = RationalDetail::divide(num, g);
        den = RationalDetail::divide(den, g);
        if (den < 0)
            makeDenominatorPositive(num, den);
    }

    Rational& operator+=(Rational const& other) { return addOrSubtract(other, false); }
    Rational& operator-=(Rational const& other) { return addOrSubtract(other, true); }

    Rational& operator*=(Rational const& other)
    {
        using namespace RationalDetail;
        T g1 = Utils::greatestCommonDivider(num, other.den);
        T g2 = Utils::greatestCommonDivider(other.num, den);
        T n = wrapMul(divide(num, g1), divide(other.num, g2));
        T d = wrapMul(divide(den, g2), divide(other.den, g1));
        num = n;
        den = d;
        return *this;
    }

    /// A zero divisor throws Exceptions::Assertion and changes nothing.
    Rational& operator/=(Rational const& other)
    {
        using namespace RationalDetail;
        if (other.num == 0)
            throw Exceptions::Assertion("r_num != zero", "Templates/Rational.h", __LINE__);
        if (num == 0)
        {
            den = 1;
            return *this;
        }
        T g1 = Utils::greatestCommonDivider(num, other.num);
        T g2 = Utils::greatestCommonDivider(other.den, den);
        T n = wrapMul(divide(num, g1), divide(other.den, g2));
        T d = wrapMul(divide(den, g2), divide(other.num, g1));
        if (d < 0)
            makeDenominatorPositive(n, d);
        num = n;
        den = d;
        return *this;
    }

    bool operator<(Rational const& other) const
    {
        if (num < 0 && other.num >= 0)
            return true;
        if (num >= 0 && other.num <= 0)
            return false;
        if (num >= 0)
            return magnitudeLess(*this, other);
        // Both negative: the larger magnitude is the smaller number.
        return magnitudeLess(other, *this);
    }
    bool operator>(Rational const& other) const
    {
        if (num == other.num && den == other.den)
            return false;
        return !(*this < other);
    }
    bool operator>=(Rational const& other) const { return !(*this < other); }
    bool operator<=(Rational const& other) const { return !(*this > other); }

    bool operator<(T value) const
    {
        if (num < 0 && value >= 0)
            return true;
        if (num >= 0 && value <= 0)
            return false;
        return floorOf() < value;
    }
    bool operator>(T value) const
    {
        if (num == value && den == 1)
            return false;
        return !(*this < value);
    }
    bool operator>=(T value) const { return !(*this < value); }
    bool operator<=(T value) const { return !(*this > value); }

    bool operator==(Rational const& other) const { return num == other.num && den == other.den; }

private:
    // n / d with d < 0, in lowest terms, becomes -n / -d. When n or d is the
    // most negative value its negation does not fit T: the magnitude
    // becomes the largest one T holds instead, so that the value keeps its
    // sign and moves by the least step this denominator allows, rather
    // than wrapping to the opposite sign.
    static void makeDenominatorPositive(T& n, T& d)
    {
        T const lowest = std::numeric_limits<T>::min();
        T const highest = std::numeric_limits<T>::max();
        if (n == lowest)
        {
            n = highest;
            d = T(-d);
        }
        else if (d == lowest)
        {
            n = T(-n);
            d = highest;
        }
        else
        {
            n = T(-n);
            d = T(-d);
            return;
        }
        T const g = Utils::greatestCommonDivider(n, d);
        if (g > 1)
        {
            n /= g;
            d /= g;
        }
    }

    Rational& addOrSubtract(Rational const& other, bool subtract)
    {
        using namespace RationalDetail;
        if (den == other.den && den > 0)
        {
            // The common case of positions stepped by one period: the sum
            // over the shared denominator, reduced as the general path
            // reduces it, without forming gcd(den, den).
            T n = subtract ? wrapSub(num, other.num) : wrapAdd(num, other.num);
            if (den == 1)
            {
                num = n;
                return *this;
            }
            T g2 = Utils::greatestCommonDivider(n, den);
            num = divide(n, g2);
            den = divide(den, g2);
            return *this;
        }
        T g = Utils::greatestCommonDivider(den, other.den);
        T d = divide(den, g);
        T otherPart = wrapMul(other.num, d);
        T n = wrapMul(num, divide(other.den, g));
        n = subtract ? wrapSub(n, otherPart) : wrapAdd(n, otherPart);
        T g2 = Utils::greatestCommonDivider(n, g);
        num = divide(n, g2);
        den = wrapMul(d, divide(other.den, g2));
        return *this;
    }

    // |a| < |b| for a, b of equal sign: |a.num| * b.den < |b.num| * a.den.
    // Dividing both cross products by gcd(|a.num|, |b.num|) * gcd(a.den, b.den)
    // does not change their order, so the reduction is only made when the
    // products do not fit in 64 bits, and then they are formed exactly.
    static bool magnitudeLess(Rational const& a, Rational const& b)
    {
        typedef typename std::make_unsigned<T>::type U;
        U aNum = Utils::Detail::magnitude(a.num);
        U bNum = Utils::Detail::magnitude(b.num);
        U aDen = U(a.den);
        U bDen = U(b.den);
        if (aDen == bDen && aDen != 0)
            return aNum < bNum; // the order of the cross products
        unsigned long long x = 0;
        unsigned long long y = 0;
        if (RationalDetail::multiply(aNum, bDen, x) && RationalDetail::multiply(bNum, aDen, y))
            return x < y;
        U g1 = Utils::Detail::unsignedGcd(aNum, bNum);
        U g2 = Utils::Detail::unsignedGcd(bDen, aDen);
        if (g1 == 0)
            g1 = 1;
        if (g2 == 0)
            g2 = 1;
        Platform::BigUInt bigX(aNum / g1, 256);
        bigX *= Platform::BigUInt(bDen / g2, 256);
        Platform::BigUInt bigY(bNum / g1, 256);
        bigY *= Platform::BigUInt(aDen / g2, 256);
        return bigX < bigY;
    }

    // num / den rounded toward minus infinity.
    T floorOf() const
    {
        T q = RationalDetail::divide(num, den);
        if (den != 0 && den != T(-1) && q * den != num && ((num < 0) != (den < 0)))
            --q;
        return q;
    }
};

} // namespace Templates
} // namespace Kavrel

#endif
