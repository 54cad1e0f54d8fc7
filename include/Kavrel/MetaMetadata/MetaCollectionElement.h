#ifndef KAVREL_METAMETADATA_METACOLLECTIONELEMENT_H
#define KAVREL_METAMETADATA_METACOLLECTIONELEMENT_H

#include <Kavrel/Export.h>
#include <Kavrel/MetaMetadata/MetaElement.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

namespace Kavrel
{
namespace MetaMetadata
{

/// A property whose value is a collection: an array (data type
/// Types::Identifiers::ARRAY) or a batch (BATCH) of items of one type
/// (dataSubType), with bounds on the number of items. Base of MetaCollection
/// and MetaReferenceCollection.
class KAVREL_API MetaCollectionElement : public MetaElement
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// The least and the greatest number of items a collection accepts.
    class KAVREL_API CollectionSizeLimits
    {
    public:
        /// 0 to 0xFFFFFFFF: any number.
        CollectionSizeLimits();
        CollectionSizeLimits(unsigned int minimum, unsigned int maximum);

        unsigned int minimum() const;
        unsigned int maximum() const;

    private:
        unsigned int minimum_;
        unsigned int maximum_;
    };

    MetaCollectionElement(MetaCollectionElement const& other);
    ~MetaCollectionElement() override;

    /// Copies the MetaElement part, the limits and the item type.
    virtual MetaCollectionElement& operator=(MetaCollectionElement const& other);

    /// The type of the items.
    Types::Identifiers::Identifier dataSubType() const;
    /// A copy of the limits.
    CollectionSizeLimits collectionSizeLimits() const;

    class Impl;

protected:
    /// Throws Exceptions::InvalidMetaElement, naming the type or the limits,
    /// for a data type other than ARRAY or BATCH and for a maximum below the
    /// minimum.
    MetaCollectionElement(Types::UniversalLabel const& label, CollectionSizeLimits limits,
                          Types::Identifiers::Identifier dataType, Types::Identifiers::Identifier dataSubType);

private:
    Templates::Pimpl<Impl> impl_;
};

/// The same minimum and the same maximum.
KAVREL_API bool operator==(MetaCollectionElement::CollectionSizeLimits const& a,
                           MetaCollectionElement::CollectionSizeLimits const& b);
/// The same item type, equal limits and MetaElement equality.
KAVREL_API bool operator==(MetaCollectionElement const& a, MetaCollectionElement const& b);

} // namespace MetaMetadata
} // namespace Kavrel

#endif
