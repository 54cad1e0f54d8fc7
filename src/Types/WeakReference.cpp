#include <Kavrel/Types/WeakReference.h>

#include "Types/ReferenceValue.h"

namespace Kavrel
{
namespace Types
{

KAVREL_REFERENCE_DEFINITIONS(WeakReference)

} // namespace Types
} // namespace Kavrel
