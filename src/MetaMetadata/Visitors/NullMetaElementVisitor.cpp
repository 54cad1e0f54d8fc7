/*
 * Gives visitors a base that does nothing, while still breaking compound elements into their
 * parts: reference elements and collections are passed on to the overloads for their base classes.
 */
#include <Kavrel/MetaMetadata/Visitors/NullMetaElementVisitor.h>

#include <Kavrel/MetaMetadata/MetaCollection.h>
#include <Kavrel/MetaMetadata/MetaReferenceCollection.h>
#include <Kavrel/MetaMetadata/MetaReferenceElement.h>

namespace Kavrel
{
namespace MetaMetadata
{
namespace Visitors
{

NullMetaElementVisitor::~NullMetaElementVisitor() {}

void NullMetaElementVisitor::visit(MetaSimpleElement const&) {}

void NullMetaElementVisitor::visit(MetaCollection const& element)
{
    // The cast changes which overload is chosen; without it this function would call itself
    // without end. The value side is visited before the collection side.
    visit(static_cast<MetaValueHolder const&>(element));
    visit(static_cast<MetaCollectionElement const&>(element));
}

void NullMetaElementVisitor::visit(MetaReferenceElement const& element)
{
    visit(static_cast<MetaReferenceHolder const&>(element));
}

void NullMetaElementVisitor::visit(MetaReferenceCollection const& element)
{
    // Same order as for MetaCollection: what the items may be comes first, then the collection
    // side.
    visit(static_cast<MetaReferenceHolder const&>(element));
    visit(static_cast<MetaCollectionElement const&>(element));
}

void NullMetaElementVisitor::visit(MetaValueHolder const&) {}

void NullMetaElementVisitor::visit(MetaReferenceHolder const&) {}

void NullMetaElementVisitor::visit(MetaCollectionElement const&) {}

} // namespace Visitors
} // namespace MetaMetadata
} // namespace Kavrel
