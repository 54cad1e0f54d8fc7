#ifndef KAVREL_METADATA_STRUCTURAL_ANCPACKETSDESCRIPTOR_H
#define KAVREL_METADATA_STRUCTURAL_ANCPACKETSDESCRIPTOR_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/GenericDataEssenceDescriptor.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

/// The descriptor of SMPTE 436M ancillary data packets. It has no property
/// of its own.
///
/// A view of its set with no state of its own: every accessor reads or
/// writes the set's element of that label, so two views never disagree.
class KAVREL_API ANCPacketsDescriptor : public GenericDataEssenceDescriptor
{
public:
    /// Builds the set under StructuralMetadataKeys::ancPacketsDescriptor().
    /// A class of another key is refused as by Metadata::MetadataSet; a null
    /// class is accepted.
    ANCPacketsDescriptor(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    ~ANCPacketsDescriptor() override;

    /// A structural visitor gets the visit of GenericDataEssenceDescriptor, as this
    /// class has none of its own; any other the visit of Metadata::MetadataSet.
    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
