#ifndef KAVREL_METADATA_STRUCTURAL_APPLICATIONPLUGINOBJECT_H
#define KAVREL_METADATA_STRUCTURAL_APPLICATIONPLUGINOBJECT_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/ApplicationObject.h>
#include <Kavrel/Types/UTF16String.h>
#include <Kavrel/Types/UUID.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

/// The root of an application's plug-in metadata: which application
/// (ApplicationEnvironmentID), under which scheme, and the instance ID by
/// which its referenced objects name it.
/// Accessors as TrackableMetadataSet describes them.
class KAVREL_API ApplicationPlugInObject : public ApplicationObject
{
public:
    /// Over the meta-set of the ApplicationPlugInObject key (null accepted); another key's
    /// meta-set throws Exceptions::InvalidMetadataSet.
    ApplicationPlugInObject(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    ~ApplicationPlugInObject() override;

    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    Types::UniversalLabel const* baseClass() const override;
    void baseClass(Types::UniversalLabel const* value) override;
    Types::UUID const* applicationPlugInInstanceID() const;
    void applicationPlugInInstanceID(Types::UUID const* value);
    Types::UniversalLabel const* applicationScheme() const;
    void applicationScheme(Types::UniversalLabel const* value);
    Types::UTF16String const* applicationEnvironmentID() const;
    void applicationEnvironmentID(Types::UTF16String const* value);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
