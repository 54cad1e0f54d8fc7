#include <Kavrel/MXFIO/FutureUpdater.h>

namespace Kavrel
{
namespace MXFIO
{

FutureUpdater::~FutureUpdater() = default;

} // namespace MXFIO
} // namespace Kavrel
