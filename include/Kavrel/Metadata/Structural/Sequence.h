#ifndef KAVREL_METADATA_STRUCTURAL_SEQUENCE_H
#define KAVREL_METADATA_STRUCTURAL_SEQUENCE_H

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

class StructuralComponent;

/// The content of one track: its data definition, its duration and the
/// ordered array of components (source clips, fillers, time-code components,
/// DM segments) laid end to end. A sequence is no structural component: it
/// has a data definition and a duration of its own but none of the
/// component's virtual operations. A view of its set with no state of its
/// own.
class KAVREL_API Sequence : public TrackableMetadataSet
{
public:
    /// Builds the set under the sequence key; a class of another key throws
    /// Exceptions::InvalidMetadataSet.
    Sequence(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    ~Sequence() override;

    /// Structural visitors get the visit of Sequence.
    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    /// Null for an absent or empty property.
    Types::UniversalLabel const* dataDefinition() const;
    Types::Length const* duration() const;
    /// Each stores a copy; null empties the property; the element's refusals
    /// pass through.
    void dataDefinition(Types::UniversalLabel const* value);
    void duration(Types::Length const* value);

    /// The number of components; 0 when there is none.
    unsigned int structuralComponentsCount() const;
    /// Component index; null when its reference names no component of the
    /// owner. Exceptions::IndexOutOfBounds at or past the count.
    StructuralComponent* structuralComponent(unsigned int index) const;
    /// Inserts a reference to component before item index (the count
    /// appends); a null component changes nothing. Exceptions::Assertion with
    /// the same-owner message for a component of another owner; the element's
    /// refusals (Exceptions::InvalidChange, Exceptions::IndexOutOfBounds)
    /// pass through.
    void addStructuralComponent(unsigned int index, StructuralComponent* component);
    /// Removes item index (the component set stays in the metadata).
    /// Exceptions::IndexOutOfBounds past the end.
    void removeStructuralComponent(unsigned int index);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
