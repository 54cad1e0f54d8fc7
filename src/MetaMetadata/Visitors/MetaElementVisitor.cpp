/*
 * Defines the destructors of both visitor bases, the const and the non-const one, with nothing to
 * release.
 */
#include <Kavrel/MetaMetadata/Visitors/MetaElementVisitor.h>
#include <Kavrel/MetaMetadata/Visitors/NonConstMetaElementVisitor.h>

namespace Kavrel
{
namespace MetaMetadata
{
namespace Visitors
{

MetaElementVisitor::~MetaElementVisitor() {}

NonConstMetaElementVisitor::~NonConstMetaElementVisitor() {}

} // namespace Visitors
} // namespace MetaMetadata
} // namespace Kavrel
