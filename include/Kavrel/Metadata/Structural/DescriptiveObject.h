#ifndef KAVREL_METADATA_STRUCTURAL_DESCRIPTIVEOBJECT_H
#define KAVREL_METADATA_STRUCTURAL_DESCRIPTIVEOBJECT_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/TrackableMetadataSet.h>
#include <Kavrel/Types/UUID.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

/// The base of descriptive metadata objects (DMS-1 and others): the
/// instance ID of its plug-in (LinkedDescriptiveObjectPlugInID, another
/// property than a framework's of the same accessor name).
/// Accessors as TrackableMetadataSet describes them.
class KAVREL_API DescriptiveObject : public TrackableMetadataSet
{
public:
    ~DescriptiveObject() override;

    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    Types::UUID const* linkedDescriptivePlugInID() const;
    void linkedDescriptivePlugInID(Types::UUID const* value);

protected:
    DescriptiveObject(KLV::Key const& key, MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
