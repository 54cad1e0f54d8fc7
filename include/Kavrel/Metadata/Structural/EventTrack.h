#ifndef KAVREL_METADATA_STRUCTURAL_EVENTTRACK_H
#define KAVREL_METADATA_STRUCTURAL_EVENTTRACK_H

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

/// A track of events (descriptive segments at points of a timeline): adds
/// its event edit rate and event origin to Track. A view of its set with no
/// state of its own.
class KAVREL_API EventTrack : public Track
{
public:
    /// Builds the set under the event track key; a class of another key throws
    /// Exceptions::InvalidMetadataSet.
    EventTrack(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    ~EventTrack() override;

    /// Structural visitors get the visit of EventTrack.
    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    /// Null for an absent or empty property.
    virtual Types::Rational const* eventEditRate() const;
    virtual Types::Position const* eventOrigin() const;
    /// Each stores a copy; null empties the property; the element's refusals
    /// pass through.
    virtual void eventEditRate(Types::Rational const* value);
    virtual void eventOrigin(Types::Position const* value);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
