#ifndef KAVREL_METADATA_LISTENERS_COMMITABLELISTENER_H
#define KAVREL_METADATA_LISTENERS_COMMITABLELISTENER_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/PartitionMetadataListener.h>

namespace Kavrel
{
namespace Metadata
{
namespace Listeners
{

/// A listener that records the edits made to the header metadata of one
/// partition and, on commit(), brings metadata derived from them up to date
/// in one step. The client creates it, registers it with
/// PartitionMetadata::addMetadataListener and calls commit() once a batch of
/// edits is complete, typically before the metadata is written.
class KAVREL_API CommitableListener : public PartitionMetadataListener
{
public:
    ~CommitableListener() override;
    /// Applies the derived updates of the edits recorded since the last
    /// successful commit and forgets them.
    virtual void commit() = 0;
};

} // namespace Listeners
} // namespace Metadata
} // namespace Kavrel

#endif
