#include <Kavrel/Utils/Time.h>

#include "Exceptions/Raise.h"

#include <limits>

namespace Kavrel
{
namespace Utils
{
namespace Time
{

long long convertSecondsToEditUnit(Templates::Rational<long long> const& seconds,
                                   Templates::Rational<int> const& editRate)
{
    if (seconds.num == -1 && seconds.den == 1)
        return -1;
    // The products are formed in 128 bits: reducing the fraction does not
    // change the truncated quotient, and nothing can overflow on the way.
    __int128 const num = static_cast<__int128>(seconds.num) * editRate.num;
    __int128 const den = static_cast<__int128>(seconds.den) * editRate.den;
    KAVREL_ASSERT(den != 0, "den != zero");
    __int128 const units = num / den;
    KAVREL_ENFORCE(units >= std::numeric_limits<long long>::min() && units <= std::numeric_limits<long long>::max(),
                   Exceptions::InvalidValue, "editUnits fits 64 bits",
                   "The duration is too long to be counted in edit units.");
    return static_cast<long long>(units);
}

long long convertSecondsToEditUnit(Templates::Rational<int> const& seconds, Templates::Rational<int> const& editRate)
{
    return convertSecondsToEditUnit(Templates::Rational<long long>(seconds.num, seconds.den), editRate);
}

} // namespace Time
} // namespace Utils
} // namespace Kavrel
