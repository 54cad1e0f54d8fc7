/*
 * Clearing and forgetting a set do nothing here: no state changes, and the set pointer is never
 * dereferenced, even when null.
 */
#include <Kavrel/Metadata/Listeners/MetadataIndexListener.h>

namespace Kavrel
{
namespace Metadata
{
namespace Listeners
{

MetadataIndexListener::~MetadataIndexListener() = default;

void MetadataIndexListener::clear() {}

void MetadataIndexListener::forgetMetadataSet(MetadataSet const*) {}

} // namespace Listeners
} // namespace Metadata
} // namespace Kavrel
