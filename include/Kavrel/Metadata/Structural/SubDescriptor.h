#ifndef KAVREL_METADATA_STRUCTURAL_SUBDESCRIPTOR_H
#define KAVREL_METADATA_STRUCTURAL_SUBDESCRIPTOR_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/TrackableMetadataSet.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

/// What refines the coding that a descriptor names (AVC, JPEG 2000 coding
/// parameters). A sub-descriptor is no generic descriptor: it has neither
/// locators nor sub-descriptors of its own.
///
/// A view of its set with no state of its own: every accessor reads or
/// writes the set's element of that label, so two views never disagree.
class KAVREL_API SubDescriptor : public TrackableMetadataSet
{
public:
    ~SubDescriptor() override;

    /// A structural visitor gets the visit of this class, any other the
    /// visit of Metadata::MetadataSet.
    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

protected:
    /// Builds the set under key (a subclass's); the class must agree with it,
    /// as for Metadata::MetadataSet.
    SubDescriptor(KLV::Key const& key, MetaMetadata::MetaMetadataSet const* metaMetadataSet,
                  MetadataSetOwner* owner);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
