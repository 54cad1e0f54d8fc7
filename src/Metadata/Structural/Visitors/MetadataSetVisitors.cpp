#include <Kavrel/Metadata/Structural/Visitors/MetadataSetVisitor.h>
#include <Kavrel/Metadata/Structural/Visitors/NonConstMetadataSetVisitor.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{
namespace Visitors
{

MetadataSetVisitor::~MetadataSetVisitor() {}

NonConstMetadataSetVisitor::~NonConstMetadataSetVisitor() {}

} // namespace Visitors
} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
