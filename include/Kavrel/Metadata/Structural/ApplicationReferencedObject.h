#ifndef KAVREL_METADATA_STRUCTURAL_APPLICATIONREFERENCEDOBJECT_H
#define KAVREL_METADATA_STRUCTURAL_APPLICATIONREFERENCEDOBJECT_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/ApplicationObject.h>
#include <Kavrel/Types/UUID.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

/// An application object that belongs to the plug-in object whose instance
/// ID it holds.
/// Accessors as TrackableMetadataSet describes them.
class KAVREL_API ApplicationReferencedObject : public ApplicationObject
{
public:
    /// Over the meta-set of the ApplicationReferencedObject key (null accepted); another key's
    /// meta-set throws Exceptions::InvalidMetadataSet.
    ApplicationReferencedObject(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    ~ApplicationReferencedObject() override;

    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    Types::UniversalLabel const* baseClass() const override;
    void baseClass(Types::UniversalLabel const* value) override;
    Types::UUID const* linkedApplicationPlugInInstanceID() const;
    void linkedApplicationPlugInInstanceID(Types::UUID const* value);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
