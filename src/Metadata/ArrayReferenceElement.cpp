/*
 * Adds references to an array element, at the end or at an index. A target set is first turned
 * into a reference, while a ready-made reference only has its kind checked.
 */
#include <Kavrel/Metadata/ArrayReferenceElement.h>

#include "Metadata/CollectionElementForwarders.h"
#include "Metadata/ReferenceSupport.h"

namespace Kavrel
{
namespace Metadata
{

KAVREL_DEFINE_COLLECTION_ELEMENT(ArrayReferenceElement, CollectionReferenceElement, ReferenceHolder, Types::Array,
                                 Types::Identifiers::ARRAY)

void ArrayReferenceElement::append(MetadataSet* set)
{
    // The reference is made before add is entered, so a failure there leaves the array as it was.
    // The 0 is a placeholder that add replaces with the current size.
    impl_->add(Support::referenceToSet(*this, impl_->metaAttribute_, set), 0, true);
}

void ArrayReferenceElement::appendUnverifiedReference(std::unique_ptr<Types::Reference> reference)
{
    Support::checkReferenceKind(reference.get(), impl_->getMetaElement(), L"ArrayReferenceElement");
    impl_->add(std::move(reference), 0, true);
}

void ArrayReferenceElement::insertAt(unsigned int index, MetadataSet* set)
{
    impl_->add(Support::referenceToSet(*this, impl_->metaAttribute_, set), index, false);
}

void ArrayReferenceElement::insertUnverifiedReferenceAt(unsigned int index, std::unique_ptr<Types::Reference> reference)
{
    // Must come before the move, after which the pointer would be null.
    Support::checkReferenceKind(reference.get(), impl_->getMetaElement(), L"ArrayReferenceElement");
    impl_->add(std::move(reference), index, false);
}

} // namespace Metadata
} // namespace Kavrel
