/*
 * Supplies the empty out-of-line destructors of the const and non-const metadata set visitors.
 */
#include <Kavrel/Metadata/Visitors/MetadataSetVisitor.h>
#include <Kavrel/Metadata/Visitors/NonConstMetadataSetVisitor.h>

namespace Kavrel
{
namespace Metadata
{
namespace Visitors
{

MetadataSetVisitor::~MetadataSetVisitor() {}

NonConstMetadataSetVisitor::~NonConstMetadataSetVisitor() {}

} // namespace Visitors
} // namespace Metadata
} // namespace Kavrel
