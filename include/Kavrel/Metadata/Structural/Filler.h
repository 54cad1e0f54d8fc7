#ifndef KAVREL_METADATA_STRUCTURAL_FILLER_H
#define KAVREL_METADATA_STRUCTURAL_FILLER_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/StructuralComponent.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

/// A gap in a sequence: a data definition and a duration, nothing else.
/// Structural visitors have no visit for fillers: a filler reaches the visit
/// of StructuralComponent. A view of its set with no state of its own.
class KAVREL_API Filler : public StructuralComponent
{
public:
    /// Builds the set under the filler key; a class of another key throws
    /// Exceptions::InvalidMetadataSet.
    Filler(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    ~Filler() override;

    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    Types::UniversalLabel const* dataDefinition() const override;
    Types::Length const* duration() const override;
    void dataDefinition(Types::UniversalLabel const* value) override;
    void duration(Types::Length const* value) override;
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
