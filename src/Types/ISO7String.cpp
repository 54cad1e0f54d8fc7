#include <Kavrel/Types/ISO7String.h>

#include "Types/NarrowStringValue.h"

namespace Kavrel
{
namespace Types
{

KAVREL_NARROW_STRING_DEFINITIONS(ISO7String)

} // namespace Types
} // namespace Kavrel
