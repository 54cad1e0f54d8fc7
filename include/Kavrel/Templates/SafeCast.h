#ifndef KAVREL_TEMPLATES_SAFECAST_H
#define KAVREL_TEMPLATES_SAFECAST_H

#include <limits>
#include <type_traits>

namespace Kavrel
{
namespace Templates
{

/// Narrowing conversion: the value converted to To when it is not above the
/// largest value of To, else throws E.
template <class To, class E, class From>
To safeCastThrow(From value)
{
    typedef typename std::make_unsigned<typename std::common_type<From, To>::type>::type Wide;
    if (value > From(0) && Wide(value) > Wide(std::numeric_limits<To>::max()))
        throw E("Type size exceeded", __FILE__, __LINE__);
    return static_cast<To>(value);
}

} // namespace Templates
} // namespace Kavrel

#endif
