#ifndef KAVREL_METADATA_STRUCTURAL_TIMECODECOMPONENT_H
#define KAVREL_METADATA_STRUCTURAL_TIMECODECOMPONENT_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/StructuralComponent.h>

namespace Kavrel
{
namespace Types
{
class Boolean;
class Position;
class UInt16;
} // namespace Types
namespace Metadata
{
namespace Structural
{

/// Continuous time code over a stretch of a timecode track: the rounded
/// frame rate, the time code of its first frame counted in frames, and the
/// drop-frame flag. A view of its set with no state of its own.
class KAVREL_API TimecodeComponent : public StructuralComponent
{
public:
    /// Builds the set under the timecode component key; a class of another key
    /// throws Exceptions::InvalidMetadataSet.
    TimecodeComponent(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    ~TimecodeComponent() override;

    /// Structural visitors get the visit of TimecodeComponent.
    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    Types::UniversalLabel const* dataDefinition() const override;
    Types::Length const* duration() const override;
    void dataDefinition(Types::UniversalLabel const* value) override;
    void duration(Types::Length const* value) override;

    /// Null for an absent or empty property; setters store a copy, null
    /// empties; the element's refusals pass through.
    Types::UInt16 const* roundedTimecodeBase() const;
    void roundedTimecodeBase(Types::UInt16 const* value);
    Types::Position const* startTimecode() const;
    void startTimecode(Types::Position const* value);
    Types::Boolean const* dropFrame() const;
    void dropFrame(Types::Boolean const* value);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
