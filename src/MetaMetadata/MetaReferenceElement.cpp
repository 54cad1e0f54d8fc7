/*
 * Describes an element whose value is a single reference, made of a MetaElement for label and type
 * and a MetaReferenceHolder for the keys of the permitted sets. State lives in those bases, so
 * copying, assigning and comparing must run both.
 */
#include <Kavrel/MetaMetadata/MetaReferenceElement.h>

#include <Kavrel/MetaMetadata/Visitors/MetaElementVisitor.h>
#include <Kavrel/MetaMetadata/Visitors/NonConstMetaElementVisitor.h>

#include "MetaMetadata/TypeChecks.h"

namespace Kavrel
{
namespace MetaMetadata
{

MetaReferenceElement::MetaReferenceElement(Types::UniversalLabel const& label,
                                           std::vector<KLV::Key> const& allowedSetKeys,
                                           Types::Identifiers::Identifier dataType)
    : MetaElement(label, dataType), MetaReferenceHolder(allowedSetKeys, label)
{
    // Runs after both bases are built; when the type is refused they are unwound and no element
    // comes into being.
    KAVREL_CHECK_META_TYPE(TypeChecks::isReference(dataType), L"Tried to create a MetaReferenceElement with dataType: ",
                           dataType);
}

MetaReferenceElement::MetaReferenceElement(MetaReferenceElement const& other)
    : MetaElement(other), MetaReferenceHolder(other)
{
}

MetaReferenceElement::~MetaReferenceElement() {}

MetaReferenceElement& MetaReferenceElement::operator=(MetaReferenceElement const& other)
{
    if (this != &other)
    {
        MetaElement::operator=(other);
        MetaReferenceHolder::operator=(other);
    }
    return *this;
}

void MetaReferenceElement::accept(Visitors::MetaElementVisitor& visitor) const
{
    // The static type of *this selects the visit overload, so the call has to be written in this
    // class and cannot be inherited.
    visitor.visit(*this);
}

void MetaReferenceElement::accept(Visitors::NonConstMetaElementVisitor& visitor)
{
    visitor.visit(*this);
}

bool operator==(MetaReferenceElement const& a, MetaReferenceElement const& b)
{
    return static_cast<MetaElement const&>(a) == static_cast<MetaElement const&>(b) &&
           static_cast<MetaReferenceHolder const&>(a) == static_cast<MetaReferenceHolder const&>(b);
}

} // namespace MetaMetadata
} // namespace Kavrel
