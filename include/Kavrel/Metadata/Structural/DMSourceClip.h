#ifndef KAVREL_METADATA_STRUCTURAL_DMSOURCECLIP_H
#define KAVREL_METADATA_STRUCTURAL_DMSOURCECLIP_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/SourceClip.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

/// A source clip of descriptive metadata, which can name the track IDs of
/// the essence tracks it describes. Structural visitors get its own visit,
/// whose delegating default forwards to StructuralComponent rather than to
/// SourceClip. A view of its set with no state of its own.
class KAVREL_API DMSourceClip : public SourceClip
{
public:
    /// Builds the set under the DM source clip key; a class of another key
    /// throws Exceptions::InvalidMetadataSet.
    DMSourceClip(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    ~DMSourceClip() override;

    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    /// The number of track IDs; 0 when there is none.
    unsigned int tracksCount() const;
    /// Track ID index. Exceptions::IndexOutOfBounds at or past the count.
    Types::UInt32 const* tracks(unsigned int index) const;
    /// Appends a copy of track's TrackID; nothing when it has none.
    /// Exceptions::Assertion for a track of another owner, nothing changed.
    void appendTracks(Track const& track);
    /// Exceptions::IndexOutOfBounds past the end.
    void removeTracks(unsigned int index);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
