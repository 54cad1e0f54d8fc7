#ifndef KAVREL_METADATA_STRUCTURAL_DESCRIPTIVEFRAMEWORK_H
#define KAVREL_METADATA_STRUCTURAL_DESCRIPTIVEFRAMEWORK_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/TrackableMetadataSet.h>
#include <Kavrel/Types/UUID.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

/// The base of descriptive metadata frameworks (DMS-1 and others): the
/// instance ID of its plug-in (LinkedDescriptiveFrameworkPlugInID).
/// Accessors as TrackableMetadataSet describes them.
class KAVREL_API DescriptiveFramework : public TrackableMetadataSet
{
public:
    ~DescriptiveFramework() override;

    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    Types::UUID const* linkedDescriptivePlugInID() const;
    void linkedDescriptivePlugInID(Types::UUID const* value);

protected:
    DescriptiveFramework(KLV::Key const& key, MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
