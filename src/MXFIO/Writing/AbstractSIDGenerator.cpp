#include <Kavrel/MXFIO/Writing/AbstractSIDGenerator.h>

namespace Kavrel
{
namespace MXFIO
{

AbstractSIDGenerator::~AbstractSIDGenerator() = default;

} // namespace MXFIO
} // namespace Kavrel
