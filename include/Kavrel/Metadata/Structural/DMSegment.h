#ifndef KAVREL_METADATA_STRUCTURAL_DMSEGMENT_H
#define KAVREL_METADATA_STRUCTURAL_DMSEGMENT_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/StructuralComponent.h>

namespace Kavrel
{
namespace Types
{
class Position;
class UInt32;
class UTF16String;
class UUID;
} // namespace Types
namespace Metadata
{
namespace Structural
{

class Track;

/// A stretch (or, on an event track, a point) of descriptive metadata: its
/// position and comment, the track IDs of the essence tracks it describes
/// and the strong reference to its descriptive framework. The framework is
/// kept as a plain metadata set: DMS-1 frameworks are no structural class.
/// A view of its set with no state of its own.
class KAVREL_API DMSegment : public StructuralComponent
{
public:
    /// Builds the set under the DM segment key; a class of another key throws
    /// Exceptions::InvalidMetadataSet.
    DMSegment(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    ~DMSegment() override;

    /// Structural visitors get the visit of DMSegment.
    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    Types::UniversalLabel const* dataDefinition() const override;
    Types::Length const* duration() const override;
    void dataDefinition(Types::UniversalLabel const* value) override;
    void duration(Types::Length const* value) override;

    /// Null for an absent or empty property; setters store a copy, null
    /// empties; the element's refusals pass through.
    Types::Position const* eventStartPosition() const;
    void eventStartPosition(Types::Position const* value);
    Types::UTF16String const* eventComment() const;
    void eventComment(Types::UTF16String const* value);
    Types::UUID const* descriptiveMetadataPlugInID() const;
    void descriptiveMetadataPlugInID(Types::UUID const* value);
    Types::UniversalLabel const* descriptiveMetadataScheme() const;
    void descriptiveMetadataScheme(Types::UniversalLabel const* value);
    Types::UTF16String const* descriptiveMetadataApplicationEnvironmentID() const;
    void descriptiveMetadataApplicationEnvironmentID(Types::UTF16String const* value);

    /// The number of track IDs; 0 when there is none.
    unsigned int tracksCount() const;
    /// Track ID index. Exceptions::IndexOutOfBounds at or past the count.
    Types::UInt32 const* tracks(unsigned int index) const;
    /// Appends a copy of track's TrackID; nothing when it has none.
    /// Exceptions::Assertion for a track of another owner, nothing changed.
    void appendTrack(Track const& track);
    /// Exceptions::IndexOutOfBounds past the end.
    void removeTrack(unsigned int index);

    /// The set the framework reference names, of whatever class; null when
    /// absent or when no set of the owner has its InstanceUID.
    Metadata::MetadataSet* dmFramework() const;
    /// References framework; null empties the reference. Exceptions::Assertion
    /// with the same-owner message for a set of another owner; the element's
    /// refusals (a class the property does not accept) pass through.
    void dmFramework(Metadata::MetadataSet* framework);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
