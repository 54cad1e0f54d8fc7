#include <Kavrel/MXFIO/Writing/CreatorListener.h>

namespace Kavrel
{
namespace MXFIO
{

CreatorListener::~CreatorListener() = default;

} // namespace MXFIO
} // namespace Kavrel
