/*
 * Numbers SIDs so that body and index never share one: n = 3 gives body SID 5 and index SID 6.
 */
#include <Kavrel/MXFIO/Writing/DefaultSIDGenerator.h>

namespace Kavrel
{
namespace MXFIO
{

DefaultSIDGenerator::DefaultSIDGenerator() = default;

DefaultSIDGenerator::~DefaultSIDGenerator() = default;

unsigned int DefaultSIDGenerator::bodySID(unsigned int n)
{
    return 2u * n - 1u;
}

unsigned int DefaultSIDGenerator::indexSID(unsigned int n)
{
    return 2u * n;
}

} // namespace MXFIO
} // namespace Kavrel
