/*
 * Defines the listener's destructor with an empty body and nothing else.
 */
#include <Kavrel/MXFIO/Writing/PartitionMetadataSerializationListener.h>

namespace Kavrel
{
namespace MXFIO
{

PartitionMetadataSerializationListener::~PartitionMetadataSerializationListener() {}

} // namespace MXFIO
} // namespace Kavrel
