#ifndef KAVREL_METADATA_STRUCTURAL_TRACK_H
#define KAVREL_METADATA_STRUCTURAL_TRACK_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/TrackableMetadataSet.h>

namespace Kavrel
{
namespace Types
{
class UInt32;
class UTF16String;
} // namespace Types
namespace Metadata
{
namespace Structural
{

class Sequence;

/// What timeline, event and static tracks share: track ID, track number,
/// name and the strong reference to the track's sequence. A view of its set
/// with no state of its own.
///
/// The main accessors are virtual so that any track reads through this base.
/// Getters give null for an absent or empty property; sequence() asks the owner
/// and needs one (Exceptions::Assertion for a set without owner whose reference
/// has a value).
class KAVREL_API Track : public TrackableMetadataSet
{
public:
    ~Track() override;

    /// Structural visitors get the visit of Track.
    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    virtual Types::UInt32 const* trackID() const;
    virtual Types::UInt32 const* trackNumber() const;
    virtual Types::UTF16String const* trackName() const;
    /// The sequence the strong reference names; null when absent or when it
    /// names no sequence of the owner.
    virtual Sequence* sequence() const;
    /// Each stores a copy of value; null empties the property. The element's
    /// refusals (Exceptions::InvalidChange) pass through, the value unchanged.
    virtual void trackID(Types::UInt32 const* value);
    virtual void trackNumber(Types::UInt32 const* value);
    virtual void trackName(Types::UTF16String const* value);

    /// References sequence; null empties the reference. Exceptions::Assertion
    /// with the same-owner message for a sequence of another owner; the
    /// element's refusals pass through.
    void sequence(Sequence* sequence);

protected:
    /// Builds the set under key (the concrete track's).
    Track(KLV::Key const& key, MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
