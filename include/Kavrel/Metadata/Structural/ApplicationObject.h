#ifndef KAVREL_METADATA_STRUCTURAL_APPLICATIONOBJECT_H
#define KAVREL_METADATA_STRUCTURAL_APPLICATIONOBJECT_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/TrackableMetadataSet.h>
#include <Kavrel/Types/UniversalLabel.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

/// An object of an application's own metadata, attached to a structural set
/// (MetadataSet::appendApplicationPlugInObject) or referenced from one. Its
/// BaseClass names the structural class it extends. Visited as a
/// TrackableMetadataSet unless its subclass has a visit.
class KAVREL_API ApplicationObject : public TrackableMetadataSet
{
public:
    ~ApplicationObject() override;

    virtual Types::UniversalLabel const* baseClass() const = 0;
    virtual void baseClass(Types::UniversalLabel const* value) = 0;

protected:
    ApplicationObject(KLV::Key const& key, MetaMetadata::MetaMetadataSet const* metaMetadataSet,
                      MetadataSetOwner* owner);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
