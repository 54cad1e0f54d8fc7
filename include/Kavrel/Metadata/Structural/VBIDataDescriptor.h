#ifndef KAVREL_METADATA_STRUCTURAL_VBIDATADESCRIPTOR_H
#define KAVREL_METADATA_STRUCTURAL_VBIDATADESCRIPTOR_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/GenericDataEssenceDescriptor.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

/// The descriptor of SMPTE 436M vertical blanking interval data. It has no
/// property of its own.
///
/// A view of its set with no state of its own: every accessor reads or
/// writes the set's element of that label, so two views never disagree.
class KAVREL_API VBIDataDescriptor : public GenericDataEssenceDescriptor
{
public:
    /// Builds the set under StructuralMetadataKeys::vbiDataDescriptor().
    /// A class of another key is refused as by Metadata::MetadataSet; a null
    /// class is accepted.
    VBIDataDescriptor(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    ~VBIDataDescriptor() override;

    /// A structural visitor gets the visit of GenericDataEssenceDescriptor, as this
    /// class has none of its own; any other the visit of Metadata::MetadataSet.
    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
