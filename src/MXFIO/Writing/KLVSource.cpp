#include <Kavrel/MXFIO/Writing/KLVSource.h>

namespace Kavrel
{
namespace MXFIO
{

KLVSource::~KLVSource() = default;

} // namespace MXFIO
} // namespace Kavrel
