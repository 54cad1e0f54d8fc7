#ifndef KAVREL_METADATA_LISTENERS_METADATAINDEXLISTENER_H
#define KAVREL_METADATA_LISTENERS_METADATAINDEXLISTENER_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/PartitionMetadataListener.h>

#include <vector>

namespace Kavrel
{
namespace Types
{
class SimpleDataType;
class UniversalLabel;
} // namespace Types
namespace Metadata
{
namespace Listeners
{

/// The index through which the header metadata of one partition resolves a
/// reference by value: for a property label and a value, the sets that hold
/// that value under that label. It learns every value from the element
/// events it hears as a listener; its entries point into the sets and values
/// of the partition metadata whose events built it.
class KAVREL_API MetadataIndexListener : public PartitionMetadataListener
{
public:
    ~MetadataIndexListener() override;
    /// The sets holding value under label, in index order; empty when none.
    virtual std::vector<MetadataSet*> find(Types::UniversalLabel const& label,
                                           Types::SimpleDataType const& value) const = 0;
    /// Drops every entry. Told when the index leaves the listeners of its
    /// metadata (replaced, removed or with the metadata), after which it
    /// hears nothing more. This default keeps nothing, so does nothing.
    virtual void clear();
    /// Drops every entry of set, which is being discarded without having
    /// been filed (a load or creation that failed); set is compared by
    /// address only. This default keeps nothing, so does nothing.
    virtual void forgetMetadataSet(MetadataSet const* set);
};

} // namespace Listeners
} // namespace Metadata
} // namespace Kavrel

#endif
