#include <Kavrel/Types/ISO8String.h>

#include "Types/StringValue.h"

namespace Kavrel
{
namespace Types
{

KAVREL_STRING_VALUE_DEFINITIONS(ISO8String, char)

} // namespace Types
} // namespace Kavrel
