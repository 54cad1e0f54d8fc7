#include <Kavrel/Types/ISO7String.h>

#include "Types/StringValue.h"

namespace Kavrel
{
namespace Types
{

KAVREL_STRING_VALUE_DEFINITIONS(ISO7String, char)

} // namespace Types
} // namespace Kavrel
