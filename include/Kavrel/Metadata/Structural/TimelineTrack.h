#ifndef KAVREL_METADATA_STRUCTURAL_TIMELINETRACK_H
#define KAVREL_METADATA_STRUCTURAL_TIMELINETRACK_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/Track.h>

namespace Kavrel
{
namespace Types
{
class Position;
class Rational;
} // namespace Types
namespace Metadata
{
namespace Structural
{

/// A track of continuous essence or time code: adds its edit rate and its
/// origin (the position, in edit units, of time zero) to Track. A view of its
/// set with no state of its own.
class KAVREL_API TimelineTrack : public Track
{
public:
    /// Builds the set under the timeline track key; a class of another key
    /// throws Exceptions::InvalidMetadataSet.
    TimelineTrack(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    ~TimelineTrack() override;

    /// Structural visitors get the visit of TimelineTrack.
    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    /// Null for an absent or empty property.
    virtual Types::Rational const* editRate() const;
    virtual Types::Position const* origin() const;
    /// Each stores a copy; null empties the property; the element's refusals
    /// pass through.
    virtual void editRate(Types::Rational const* value);
    virtual void origin(Types::Position const* value);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
