#include <Kavrel/Types/UTF8String.h>

#include "Types/StringValue.h"

namespace Kavrel
{
namespace Types
{

// Odd wire sizes are kept; every unit counts as one character.
template <>
struct Detail::WideStringRules<UTF8String>
{
    static constexpr bool wholeUnits = false;
    static constexpr bool pairs = false;
};

KAVREL_STRING_VALUE_DEFINITIONS(UTF8String, wchar_t)

} // namespace Types
} // namespace Kavrel
