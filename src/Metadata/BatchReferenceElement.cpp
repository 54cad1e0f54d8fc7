/*
 * Appends references to a batch element, made from a target set or supplied ready-made, through
 * the shared collection implementation.
 */
#include <Kavrel/Metadata/BatchReferenceElement.h>

#include "Metadata/CollectionElementForwarders.h"
#include "Metadata/ReferenceSupport.h"

namespace Kavrel
{
namespace Metadata
{

KAVREL_DEFINE_COLLECTION_ELEMENT(BatchReferenceElement, CollectionReferenceElement, ReferenceHolder, Types::Batch,
                                 Types::Identifiers::BATCH)

void BatchReferenceElement::append(MetadataSet* set)
{
    impl_->add(Support::referenceToSet(*this, impl_->metaAttribute_, set), 0, true);
}

void BatchReferenceElement::appendUnverifiedReference(std::unique_ptr<Types::Reference> reference)
{
    // Looks at the kind of the reference alone; no target set is involved. It has to precede the
    // move.
    Support::checkReferenceKind(reference.get(), impl_->getMetaElement(), L"BatchReferenceElement");
    impl_->add(std::move(reference), 0, true);
}

} // namespace Metadata
} // namespace Kavrel
