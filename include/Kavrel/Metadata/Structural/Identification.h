#ifndef KAVREL_METADATA_STRUCTURAL_IDENTIFICATION_H
#define KAVREL_METADATA_STRUCTURAL_IDENTIFICATION_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Types/ProductVersion.h>
#include <Kavrel/Types/Timestamp.h>
#include <Kavrel/Types/UTF16String.h>
#include <Kavrel/Types/UUID.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

/// The application that made or changed the header metadata: one per
/// generation, listed by the preface; trackable sets name it by its
/// ThisGenerationUID. It has no generation of its own. Accessors as
/// TrackableMetadataSet describes them.
class KAVREL_API Identification : public MetadataSet
{
public:
    /// Over the meta-set of the Identification key (null accepted); another
    /// key's meta-set throws Exceptions::InvalidMetadataSet.
    Identification(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    ~Identification() override;

    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    Types::UUID const* thisGenerationUID() const;
    void thisGenerationUID(Types::UUID const* value);
    Types::UTF16String const* companyName() const;
    void companyName(Types::UTF16String const* value);
    Types::UTF16String const* productName() const;
    void productName(Types::UTF16String const* value);
    Types::ProductVersion const* productVersion() const;
    void productVersion(Types::ProductVersion const* value);
    Types::UTF16String const* versionString() const;
    void versionString(Types::UTF16String const* value);
    Types::UUID const* productUID() const;
    void productUID(Types::UUID const* value);
    Types::Timestamp const* modifiedDate() const;
    void modifiedDate(Types::Timestamp const* value);
    Types::ProductVersion const* toolkitVersion() const;
    void toolkitVersion(Types::ProductVersion const* value);
    Types::UTF16String const* platform() const;
    void platform(Types::UTF16String const* value);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
