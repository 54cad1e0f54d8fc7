#ifndef KAVREL_METADATA_STRUCTURAL_STRUCTURALCOMPONENT_H
#define KAVREL_METADATA_STRUCTURAL_STRUCTURALCOMPONENT_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/TrackableMetadataSet.h>

namespace Kavrel
{
namespace Types
{
class Length;
class UniversalLabel;
} // namespace Types
namespace Metadata
{
namespace Structural
{

/// One piece of a sequence: source clip, DM source clip, filler, time-code
/// component or DM segment. Every component has a data definition and a
/// duration, read and written through these operations whatever the
/// component's class. Uses the visitor dispatch of TrackableMetadataSet.
class KAVREL_API StructuralComponent : public TrackableMetadataSet
{
public:
    ~StructuralComponent() override;

    /// Null for an absent or empty property.
    virtual Types::UniversalLabel const* dataDefinition() const = 0;
    virtual Types::Length const* duration() const = 0;
    /// Each stores a copy; null empties the property; the element's refusals
    /// pass through.
    virtual void dataDefinition(Types::UniversalLabel const* value) = 0;
    virtual void duration(Types::Length const* value) = 0;

protected:
    /// Builds the set under key (the concrete component's).
    StructuralComponent(KLV::Key const& key, MetaMetadata::MetaMetadataSet const* metaMetadataSet,
                        MetadataSetOwner* owner);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
