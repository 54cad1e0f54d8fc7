#ifndef KAVREL_PROTECTED_METADATA_PARTITIONMETADATAINTERNALS_H
#define KAVREL_PROTECTED_METADATA_PARTITIONMETADATAINTERNALS_H

// What the library's own listeners ask of a partition metadata beyond its
// public operations.

#include <Kavrel/Metadata/PartitionMetadata.h>

namespace Kavrel
{
namespace Metadata
{

class PartitionMetadataInternals
{
public:
    /// True when set (compared by address only, never dereferenced) is one of
    /// the filed sets of metadata. A listener that remembers sets between
    /// events checks this before it touches one: a set whose loading or
    /// creation failed is destroyed without being announced as removed.
    static bool isFiled(PartitionMetadata const& metadata, MetadataSet const* set);
    /// A set of owner changed its size in a way no element event tells (the
    /// width of its BER length): the sizes kept for writing are counted
    /// again. Nothing for an owner that is no PartitionMetadata.
    static void sizeChanged(MetadataSetOwner* owner);
    /// True while metadata delivers an element event: the element changes
    /// its value only once the event has been told.
    static bool delivering(PartitionMetadata const& metadata);
};

} // namespace Metadata
} // namespace Kavrel

#endif
