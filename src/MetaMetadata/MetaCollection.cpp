/*
 * Describes a collection whose items are plain values, optionally with a list of allowed values.
 * The MetaCollectionElement base checks the collection type and the size limits first, then the
 * constructors here check the item type. Visitors reach the concrete type through the two accept
 * overloads.
 */
#include <Kavrel/MetaMetadata/MetaCollection.h>

#include <Kavrel/MetaMetadata/Visitors/MetaElementVisitor.h>
#include <Kavrel/MetaMetadata/Visitors/NonConstMetaElementVisitor.h>

#include "MetaMetadata/TypeChecks.h"

namespace Kavrel
{
namespace MetaMetadata
{

namespace
{

// Items may be neither collections nor references, so a collection nested directly in another is
// refused.
void checkItemType(Types::Identifiers::Identifier dataSubType)
{
    KAVREL_CHECK_META_TYPE(!TypeChecks::isCollection(dataSubType) && !TypeChecks::isReference(dataSubType),
                           L"Tried to create a MetaCollection with dataSubType: ", dataSubType);
}

} // namespace

MetaCollection::MetaCollection(Types::UniversalLabel const& label, CollectionSizeLimits limits,
                               std::vector<Types::BaseType*> allowedValues, Types::Identifiers::Identifier dataType,
                               Types::Identifiers::Identifier dataSubType)
    : MetaCollectionElement(label, limits, dataType, dataSubType), MetaValueHolder(allowedValues)
{
    checkItemType(dataSubType);
}

MetaCollection::MetaCollection(Types::UniversalLabel const& label, CollectionSizeLimits limits,
                               Types::Identifiers::Identifier dataType, Types::Identifiers::Identifier dataSubType)
    : MetaCollectionElement(label, limits, dataType, dataSubType), MetaValueHolder()
{
    checkItemType(dataSubType);
}

MetaCollection::MetaCollection(MetaCollection const& other) : MetaCollectionElement(other), MetaValueHolder(other) {}

MetaCollection::~MetaCollection() {}

MetaCollection& MetaCollection::operator=(MetaCollection const& other)
{
    if (this != &other)
    {
        // The two bases hold all that is assigned here, so both must be called.
        MetaCollectionElement::operator=(other);
        MetaValueHolder::operator=(other);
    }
    return *this;
}

void MetaCollection::accept(Visitors::MetaElementVisitor& visitor) const
{
    visitor.visit(*this);
}

// Chosen by the visitor's type on a non-const object, and lets the visitor change the element.
void MetaCollection::accept(Visitors::NonConstMetaElementVisitor& visitor)
{
    visitor.visit(*this);
}

bool operator==(MetaCollection const& a, MetaCollection const& b)
{
    // The casts select the base's comparison: item type, limits, label, data type and properties.
    // Without them this operator would call itself without end.
    return static_cast<MetaCollectionElement const&>(a) == static_cast<MetaCollectionElement const&>(b);
}

} // namespace MetaMetadata
} // namespace Kavrel
