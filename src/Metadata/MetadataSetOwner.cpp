#include <Kavrel/Metadata/MetadataSetOwner.h>

namespace Kavrel
{
namespace Metadata
{

MetadataSetOwner::~MetadataSetOwner() {}

} // namespace Metadata
} // namespace Kavrel
