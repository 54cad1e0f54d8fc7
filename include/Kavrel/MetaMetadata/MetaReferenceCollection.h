#ifndef KAVREL_METAMETADATA_METAREFERENCECOLLECTION_H
#define KAVREL_METAMETADATA_METAREFERENCECOLLECTION_H

#include <Kavrel/Export.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/MetaMetadata/MetaCollectionElement.h>
#include <Kavrel/MetaMetadata/MetaReferenceHolder.h>
#include <Kavrel/Platform/Allocation.h>

#include <vector>

namespace Kavrel
{
namespace MetaMetadata
{

/// A property holding an array or a batch of strong or weak references to
/// sets whose class keys are among the allowed set keys.
class KAVREL_API MetaReferenceCollection : public MetaCollectionElement, public MetaReferenceHolder
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// The checks of MetaCollectionElement come first; then an item type other
    /// than STRONG_REFERENCE or WEAK_REFERENCE throws
    /// Exceptions::InvalidMetaElement naming the item type.
    MetaReferenceCollection(Types::UniversalLabel const& label, CollectionSizeLimits limits,
                            std::vector<KLV::Key> const& allowedSetKeys, Types::Identifiers::Identifier dataType,
                            Types::Identifiers::Identifier dataSubType);
    MetaReferenceCollection(MetaReferenceCollection const& other);
    ~MetaReferenceCollection() override;

    /// Copies the MetaCollectionElement part and the allowed set keys.
    virtual MetaReferenceCollection& operator=(MetaReferenceCollection const& other);

    void accept(Visitors::MetaElementVisitor& visitor) const override;
    void accept(Visitors::NonConstMetaElementVisitor& visitor) override;
};

/// MetaCollectionElement equality and equal allowed set keys.
KAVREL_API bool operator==(MetaReferenceCollection const& a, MetaReferenceCollection const& b);

} // namespace MetaMetadata
} // namespace Kavrel

#endif
