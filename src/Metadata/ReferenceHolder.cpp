/*
 * Decides whether a set may be the target of a reference by comparing the key of its meta-set with
 * the keys the element's MetaReferenceHolder allows. The constructor looks that holder up once
 * from the attribute. The check returns quietly on a match and otherwise leaves it to Impl to
 * build and throw the refusal.
 */
#include <Kavrel/Metadata/ReferenceHolder.h>

#include <Kavrel/MetaMetadata/MetaElement.h>
#include <Kavrel/MetaMetadata/MetaMetadataSet.h>
#include <Kavrel/MetaMetadata/MetaReferenceHolder.h>
#include <Kavrel/Metadata/MetadataSet.h>

#include "Exceptions/Raise.h"
#include "Metadata/ElementSupport.h"

#include <string>

namespace Kavrel
{
namespace Metadata
{

class ReferenceHolder::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Builds the refusal for set and throws it.
    [[noreturn]] void throwMetadataSetReferenceNotAllowed(MetadataSet const* set) const;

    // Both pointers stay null when the attribute yields no meta-element. Such a holder can still
    // be constructed, but checkIfSetCanBeReferenced then fails its assertion.
    MetaMetadata::MetaElement const* metaElement_ = nullptr;
    MetaMetadata::MetaReferenceHolder const* metaReferenceHolder_ = nullptr;
};

void ReferenceHolder::Impl::throwMetadataSetReferenceNotAllowed(MetadataSet const* set) const
{
    // The constructor sets metaElement_ before metaReferenceHolder_, so this one assertion also
    // covers the use of metaElement_ below.
    KAVREL_ASSERT(metaReferenceHolder_ != nullptr, "metaReferenceHolder_ != 0");
    Types::StringRepresentationEncodingType const dotted = Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL;
    std::wstring message(L"ReferenceElement with UL ");
    message += metaElement_->universalLabel().toString(dotted);
    message += L" cannot reference set with key '";
    message += set->metaMetadataSet()->key().toString(dotted);
    message += L"'. Must reference one of: ";
    for (KLV::Key const& key : metaReferenceHolder_->allowedMetadataSets())
    {
        message += L"[";
        message += key.toString(dotted);
        message += L"]";
    }
    throw Exceptions::MetadataSetReferenceNotAllowed(message.c_str(), __FILE__, __LINE__);
}

ReferenceHolder::ReferenceHolder(Templates::SharedPtr<MetaMetadata::AbstractMetaAttribute const> const& attribute)
    : impl_(new Impl)
{
    MetaMetadata::MetaElement const* metaElement = Support::factsOf(attribute.get()).metaElement;
    if (metaElement != nullptr)
    {
        impl_->metaElement_ = metaElement;
        impl_->metaReferenceHolder_ = Support::referenceHolderOf(metaElement);
        KAVREL_ASSERT(impl_->metaReferenceHolder_ != nullptr, "metaRefHolder!=0");
    }
}

ReferenceHolder::ReferenceHolder(ReferenceHolder const& other) : impl_(other.impl_) {}

ReferenceHolder& ReferenceHolder::operator=(ReferenceHolder const& other)
{
    impl_ = other.impl_;
    return *this;
}

ReferenceHolder::~ReferenceHolder() {}

void ReferenceHolder::checkIfSetCanBeReferenced(MetadataSet const* set) const
{
    KAVREL_ASSERT(set != nullptr, "set != 0");
    MetaMetadata::MetaMetadataSet const* metaSet = set->metaMetadataSet();
    KAVREL_ASSERT(metaSet != nullptr, "metaSet != 0");
    KAVREL_ASSERT(impl_->metaReferenceHolder_ != nullptr, "metaReferenceHolder_ != 0");
    // The first equal key ends the search. With an allowed list of A and B, a set keyed B passes
    // on the second turn and one keyed C is refused; an empty list refuses whatever set is given.
    for (KLV::Key const& key : impl_->metaReferenceHolder_->allowedMetadataSets())
    {
        if (key == metaSet->key())
            return;
    }
    impl_->throwMetadataSetReferenceNotAllowed(set);
}

MetaMetadata::MetaReferenceHolder const* ReferenceHolder::metaReferenceHolder() const
{
    return impl_->metaReferenceHolder_;
}

} // namespace Metadata
} // namespace Kavrel
