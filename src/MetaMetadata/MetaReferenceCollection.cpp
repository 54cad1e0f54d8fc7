/*
 * Describes a collection whose items are references by joining two bases: one takes the label,
 * size limits and types, the other the keys of the sets that may be referred to. Copying,
 * assignment and comparison go through both bases. The accept overloads hand the object to a
 * visitor under its own type.
 */
#include <Kavrel/MetaMetadata/MetaReferenceCollection.h>

#include <Kavrel/MetaMetadata/Visitors/MetaElementVisitor.h>
#include <Kavrel/MetaMetadata/Visitors/NonConstMetaElementVisitor.h>

#include "MetaMetadata/TypeChecks.h"

namespace Kavrel
{
namespace MetaMetadata
{

MetaReferenceCollection::MetaReferenceCollection(Types::UniversalLabel const& label, CollectionSizeLimits limits,
                                                 std::vector<KLV::Key> const& allowedSetKeys,
                                                 Types::Identifiers::Identifier dataType,
                                                 Types::Identifiers::Identifier dataSubType)
    : MetaCollectionElement(label, limits, dataType, dataSubType), MetaReferenceHolder(allowedSetKeys, label)
{
    // The item type is what is tested here: an ARRAY of WEAK_REFERENCE passes, while an ARRAY of
    // ARRAY is refused.
    KAVREL_CHECK_META_TYPE(TypeChecks::isReference(dataSubType),
                           L"Tried to create a MetaReferenceCollection with dataType: ", dataSubType);
}

MetaReferenceCollection::MetaReferenceCollection(MetaReferenceCollection const& other)
    : MetaCollectionElement(other), MetaReferenceHolder(other)
{
}

MetaReferenceCollection::~MetaReferenceCollection() {}

MetaReferenceCollection& MetaReferenceCollection::operator=(MetaReferenceCollection const& other)
{
    if (this != &other)
    {
        MetaCollectionElement::operator=(other);
        MetaReferenceHolder::operator=(other);
    }
    return *this;
}

void MetaReferenceCollection::accept(Visitors::MetaElementVisitor& visitor) const
{
    visitor.visit(*this);
}

void MetaReferenceCollection::accept(Visitors::NonConstMetaElementVisitor& visitor)
{
    visitor.visit(*this);
}

bool operator==(MetaReferenceCollection const& a, MetaReferenceCollection const& b)
{
    // The casts select the operators of the two bases; comparing a and b uncast would call this
    // function again without end.
    return static_cast<MetaCollectionElement const&>(a) == static_cast<MetaCollectionElement const&>(b) &&
           static_cast<MetaReferenceHolder const&>(a) == static_cast<MetaReferenceHolder const&>(b);
}

} // namespace MetaMetadata
} // namespace Kavrel
