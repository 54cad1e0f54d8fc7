#include <Kavrel/Types/DataValue.h>

#include "Types/OpaqueValue.h"

namespace Kavrel
{
namespace Types
{

KAVREL_OPAQUE_VALUE_DEFINITIONS(DataValue)

} // namespace Types
} // namespace Kavrel
