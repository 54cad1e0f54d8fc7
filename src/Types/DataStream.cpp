#include <Kavrel/Types/DataStream.h>

#include "Types/OpaqueValue.h"

namespace Kavrel
{
namespace Types
{

KAVREL_OPAQUE_VALUE_DEFINITIONS(DataStream)

} // namespace Types
} // namespace Kavrel
