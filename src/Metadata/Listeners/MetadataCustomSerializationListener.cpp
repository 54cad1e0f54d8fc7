#include <Kavrel/Metadata/Listeners/MetadataCustomSerializationListener.h>

namespace Kavrel
{
namespace Metadata
{
namespace Listeners
{

MetadataCustomSerializationListener::~MetadataCustomSerializationListener() {}

} // namespace Listeners
} // namespace Metadata
} // namespace Kavrel
