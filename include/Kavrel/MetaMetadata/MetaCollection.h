#ifndef KAVREL_METAMETADATA_METACOLLECTION_H
#define KAVREL_METAMETADATA_METACOLLECTION_H

#include <Kavrel/Export.h>
#include <Kavrel/MetaMetadata/MetaCollectionElement.h>
#include <Kavrel/MetaMetadata/MetaValueHolder.h>
#include <Kavrel/Platform/Allocation.h>

#include <vector>

namespace Kavrel
{
namespace MetaMetadata
{

/// A property holding an array or a batch of plain values (no references),
/// with optional allowed values.
class KAVREL_API MetaCollection : public MetaCollectionElement, public MetaValueHolder
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// The checks of MetaCollectionElement come first; a refusal there leaves
    /// the allowed values with the caller. Then the values are taken over and
    /// an item type of ARRAY, BATCH, STRONG_REFERENCE or WEAK_REFERENCE throws
    /// Exceptions::InvalidMetaElement naming the type (the values are
    /// destroyed).
    MetaCollection(Types::UniversalLabel const& label, CollectionSizeLimits limits,
                   std::vector<Types::BaseType*> allowedValues, Types::Identifiers::Identifier dataType,
                   Types::Identifiers::Identifier dataSubType);
    /// No allowed values.
    MetaCollection(Types::UniversalLabel const& label, CollectionSizeLimits limits,
                   Types::Identifiers::Identifier dataType, Types::Identifiers::Identifier dataSubType);
    /// The copy shares the allowed values.
    MetaCollection(MetaCollection const& other);
    ~MetaCollection() override;

    /// Copies the MetaCollectionElement part and the allowed values (shared).
    virtual MetaCollection& operator=(MetaCollection const& other);

    void accept(Visitors::MetaElementVisitor& visitor) const override;
    void accept(Visitors::NonConstMetaElementVisitor& visitor) override;
};

/// MetaCollectionElement equality; allowed values take no part.
KAVREL_API bool operator==(MetaCollection const& a, MetaCollection const& b);

} // namespace MetaMetadata
} // namespace Kavrel

#endif
