#include <Kavrel/MXFIO/Writing/AbstractPartitionWriter.h>

namespace Kavrel
{
namespace MXFIO
{

AbstractPartitionWriter::~AbstractPartitionWriter() {}

} // namespace MXFIO
} // namespace Kavrel
