#ifndef KAVREL_METADATA_STRUCTURAL_PACKAGEMARKEROBJECT_H
#define KAVREL_METADATA_STRUCTURAL_PACKAGEMARKEROBJECT_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/TrackableMetadataSet.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/UInt32.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

/// The in and out points of a material package, counted in edit units of the
/// track whose TrackID TimebaseReferenceTrackID gives. Accessors as
/// TrackableMetadataSet describes them.
class KAVREL_API PackageMarkerObject : public TrackableMetadataSet
{
public:
    /// Over the meta-set of the PackageMarkerObject key (null accepted);
    /// another key's meta-set throws Exceptions::InvalidMetadataSet.
    PackageMarkerObject(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    ~PackageMarkerObject() override;

    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    virtual Types::UInt32 const* timebaseReferenceTrackID() const;
    virtual Types::Position const* packageMarkInPosition() const;
    virtual Types::Position const* packageMarkOutPosition() const;
    virtual void timebaseReferenceTrackID(Types::UInt32 const* value);
    virtual void packageMarkInPosition(Types::Position const* value);
    virtual void packageMarkOutPosition(Types::Position const* value);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
