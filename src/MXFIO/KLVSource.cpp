#include <Kavrel/MXFIO/KLVSource.h>

namespace Kavrel
{
namespace MXFIO
{

KLVSource::~KLVSource() = default;

} // namespace MXFIO
} // namespace Kavrel
