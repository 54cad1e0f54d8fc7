/*
 * Gives setWrappingContext an empty body: the context is neither kept nor read.
 */
#include <Kavrel/MXFIO/Writing/IndexTableGenerator.h>

namespace Kavrel
{
namespace MXFIO
{

IndexTableGenerator::~IndexTableGenerator() = default;

void IndexTableGenerator::setWrappingContext(OPBuilders::WrappingContext*) {}

} // namespace MXFIO
} // namespace Kavrel
