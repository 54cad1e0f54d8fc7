#include <Kavrel/MXFIO/AbstractPartitionWriter.h>

namespace Kavrel
{
namespace MXFIO
{

AbstractPartitionWriter::~AbstractPartitionWriter() {}

} // namespace MXFIO
} // namespace Kavrel
