#include <Kavrel/MXFIO/Reading/ContentStorageReaderHelpers.h>
#include <Kavrel/Utils/GreatestCommonDivider.h>

#include "Exceptions/Raise.h"

namespace Kavrel
{
namespace MXFIO
{

namespace
{

typedef Templates::Rational<long long> Span;

Span const UNKNOWN(-1, 1);

/// a/b × c/d, cancelled crosswise first so that no product grows past the
/// result (both fractions are in lowest terms with positive denominators).
Span crossMultiply(long long a, long long b, long long c, long long d)
{
    long long const g1 = Utils::greatestCommonDivider(a, d);
    long long const g2 = Utils::greatestCommonDivider(c, b);
    long long const n1 = g1 == 0 ? a : a / g1;
    long long const d2 = g1 == 0 ? d : d / g1;
    long long const n2 = g2 == 0 ? c : c / g2;
    long long const d1 = g2 == 0 ? b : b / g2;
    // Spans from a file may be of any size: one whose exact value does not
    // fit is refused, never wrapped.
    long long numerator = 0;
    long long denominator = 0;
    KAVREL_ENFORCE(!__builtin_mul_overflow(n1, n2, &numerator) && !__builtin_mul_overflow(d1, d2, &denominator),
                   Exceptions::InvalidValue, "n1 * n2 < 2^63 && d1 * d2 < 2^63",
                   "Edit unit conversion beyond 64 bits.");
    return Span(numerator, denominator);
}

/// u / r, u not negative and r positive.
Span divide(Span const& u, Templates::Rational<int> const& r)
{
    if (u.num == 0)
        return u;
    return crossMultiply(u.num, u.den, r.den, r.num);
}

} // namespace

Span seconds2EditUnits(Span const& seconds, Templates::Rational<int> const& editRate)
{
    KAVREL_ASSERT(editRate > 0, "editRate > 0");
    if (seconds < 0)
        return UNKNOWN;
    return crossMultiply(seconds.num, seconds.den, editRate.num, editRate.den);
}

Span editUnits2Seconds(Span const& editUnits, Templates::Rational<int> const& editRate)
{
    KAVREL_ENFORCE(editRate > 0, Exceptions::InvalidValue, "editRate > 0", "Edit rate non-greater than zero.");
    if (editUnits < 0)
        return UNKNOWN;
    return divide(editUnits, editRate);
}

Span editUnitsConverter(Span const& editUnits, Templates::Rational<int> const& currentEditRate,
                        Templates::Rational<int> const& newEditRate)
{
    KAVREL_ENFORCE(currentEditRate > 0, Exceptions::InvalidValue, "currentEditRate > 0",
                   "Edit rate non-greater than zero.");
    if (editUnits < 0)
        return UNKNOWN;
    Span const seconds = divide(editUnits, currentEditRate);
    Templates::Rational<int> rate = newEditRate;
    rate.normalize();
    return crossMultiply(seconds.num, seconds.den, rate.num, rate.den);
}

} // namespace MXFIO
} // namespace Kavrel
