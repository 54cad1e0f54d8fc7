#ifndef KAVREL_METADATA_STRUCTURAL_PHYSICALDESCRIPTOR_H
#define KAVREL_METADATA_STRUCTURAL_PHYSICALDESCRIPTOR_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/GenericDescriptor.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

/// What describes the physical source the essence was taken from (a file
/// before it was wrapped), as opposed to the essence in the container.
///
/// A view of its set with no state of its own: every accessor reads or
/// writes the set's element of that label, so two views never disagree.
class KAVREL_API PhysicalDescriptor : public GenericDescriptor
{
public:
    ~PhysicalDescriptor() override;

    /// A structural visitor gets the visit of this class, any other the
    /// visit of Metadata::MetadataSet.
    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

protected:
    /// Builds the set under key (a subclass's); the class must agree with it,
    /// as for Metadata::MetadataSet.
    PhysicalDescriptor(KLV::Key const& key, MetaMetadata::MetaMetadataSet const* metaMetadataSet,
                       MetadataSetOwner* owner);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
