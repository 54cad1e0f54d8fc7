#include <Kavrel/MXFIO/Writing/FutureUpdater.h>

namespace Kavrel
{
namespace MXFIO
{

FutureUpdater::~FutureUpdater() = default;

} // namespace MXFIO
} // namespace Kavrel
