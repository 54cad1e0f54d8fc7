#include <Kavrel/Types/ISO8String.h>

#include "Types/NarrowStringValue.h"

namespace Kavrel
{
namespace Types
{

KAVREL_NARROW_STRING_DEFINITIONS(ISO8String)

} // namespace Types
} // namespace Kavrel
