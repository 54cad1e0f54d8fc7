#include <Kavrel/Types/UTF16String.h>

#include "Types/WideStringValue.h"

namespace Kavrel
{
namespace Types
{

KAVREL_WIDE_STRING_DEFINITIONS(UTF16String, true, true)

} // namespace Types
} // namespace Kavrel
