#ifndef KAVREL_METADATA_STRUCTURAL_STATICTRACK_H
#define KAVREL_METADATA_STRUCTURAL_STATICTRACK_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/Track.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

/// A track without a timeline (static descriptive metadata): only what Track
/// offers. A view of its set with no state of its own.
class KAVREL_API StaticTrack : public Track
{
public:
    /// Builds the set under the static track key; a class of another key throws
    /// Exceptions::InvalidMetadataSet.
    StaticTrack(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    ~StaticTrack() override;

    /// Structural visitors get the visit of StaticTrack.
    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
