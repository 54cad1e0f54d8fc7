#include <Kavrel/MXFIO/CreatorListener.h>

namespace Kavrel
{
namespace MXFIO
{

CreatorListener::~CreatorListener() = default;

} // namespace MXFIO
} // namespace Kavrel
