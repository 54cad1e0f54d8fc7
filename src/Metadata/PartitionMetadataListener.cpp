#include <Kavrel/Metadata/PartitionMetadataListener.h>

namespace Kavrel
{
namespace Metadata
{

PartitionMetadataListener::~PartitionMetadataListener() = default;

} // namespace Metadata
} // namespace Kavrel
