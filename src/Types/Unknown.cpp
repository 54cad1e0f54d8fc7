#include <Kavrel/Types/Unknown.h>

#include "Types/OpaqueValue.h"

namespace Kavrel
{
namespace Types
{

KAVREL_OPAQUE_VALUE_DEFINITIONS(Unknown)

} // namespace Types
} // namespace Kavrel
