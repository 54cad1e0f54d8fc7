#include <Kavrel/Types/UTF16String.h>

#include "Types/StringValue.h"

namespace Kavrel
{
namespace Types
{

// Whole units only; a surrogate pair counts as one character.
template <>
struct Detail::WideStringRules<UTF16String>
{
    static constexpr bool wholeUnits = true;
    static constexpr bool pairs = true;
};

KAVREL_STRING_VALUE_DEFINITIONS(UTF16String, wchar_t)

} // namespace Types
} // namespace Kavrel
