/*
 * Supplies the destructors of the element visitor interfaces and the do-nothing visitors built for
 * them. A null visitor has an empty visit for each of the six element kinds, so a visitor derived
 * from it overrides only the kinds it cares about.
 */
#include <Kavrel/Metadata/Visitors/ElementVisitor.h>
#include <Kavrel/Metadata/Visitors/NonConstElementVisitor.h>
#include <Kavrel/Metadata/Visitors/NullElementVisitor.h>
#include <Kavrel/Metadata/Visitors/NullNonConstElementVisitor.h>

namespace Kavrel
{
namespace Metadata
{
namespace Visitors
{

ElementVisitor::~ElementVisitor() {}

NonConstElementVisitor::~NonConstElementVisitor() {}

NullElementVisitor::~NullElementVisitor() {}
// An element kind that is not overridden is skipped without an error.
void NullElementVisitor::visit(SimpleElement const&) {}
void NullElementVisitor::visit(ArrayElement const&) {}
void NullElementVisitor::visit(BatchElement const&) {}
void NullElementVisitor::visit(ReferenceElement const&) {}
void NullElementVisitor::visit(ArrayReferenceElement const&) {}
void NullElementVisitor::visit(BatchReferenceElement const&) {}

NullNonConstElementVisitor::~NullNonConstElementVisitor() {}
// Same scheme for mutable elements; the empty bodies leave them unchanged.
void NullNonConstElementVisitor::visit(SimpleElement&) {}
void NullNonConstElementVisitor::visit(ArrayElement&) {}
void NullNonConstElementVisitor::visit(BatchElement&) {}
void NullNonConstElementVisitor::visit(ReferenceElement&) {}
void NullNonConstElementVisitor::visit(ArrayReferenceElement&) {}
void NullNonConstElementVisitor::visit(BatchReferenceElement&) {}

} // namespace Visitors
} // namespace Metadata
} // namespace Kavrel
