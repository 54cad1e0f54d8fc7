#ifndef KAVREL_METAMETADATA_METAREFERENCEHOLDER_H
#define KAVREL_METAMETADATA_METAREFERENCEHOLDER_H

#include <Kavrel/Export.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Types/UniversalLabel.h>

#include <vector>

namespace Kavrel
{
namespace MetaMetadata
{

/// The set classes a reference may point to, as the keys of their classes,
/// in the order given and with repetitions kept. A target set is accepted
/// only when its class's key is in the list (all 16 bytes), so an empty list
/// accepts none.
class KAVREL_API MetaReferenceHolder
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// label (the property's) is not kept.
    MetaReferenceHolder(std::vector<KLV::Key> const& keys, Types::UniversalLabel const& label);
    MetaReferenceHolder(MetaReferenceHolder const& other);
    virtual ~MetaReferenceHolder();
    /// Copies the key list.
    virtual MetaReferenceHolder& operator=(MetaReferenceHolder const& other);

    /// A copy of the key list.
    std::vector<KLV::Key> allowedMetadataSets() const;
    /// Appends key, without a check for repetition.
    void addAllowedMetadataSet(KLV::Key key);

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

/// The same number of keys, equal position by position.
KAVREL_API bool operator==(MetaReferenceHolder const& a, MetaReferenceHolder const& b);

} // namespace MetaMetadata
} // namespace Kavrel

#endif
