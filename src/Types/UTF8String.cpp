#include <Kavrel/Types/UTF8String.h>

#include "Types/WideStringValue.h"

namespace Kavrel
{
namespace Types
{

// Odd wire sizes are kept; every unit counts as one character.
KAVREL_WIDE_STRING_DEFINITIONS(UTF8String, false, false)

} // namespace Types
} // namespace Kavrel
