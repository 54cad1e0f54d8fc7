#include <Kavrel/Types/StrongReference.h>

#include "Types/ReferenceValue.h"

namespace Kavrel
{
namespace Types
{

KAVREL_REFERENCE_DEFINITIONS(StrongReference)

} // namespace Types
} // namespace Kavrel
