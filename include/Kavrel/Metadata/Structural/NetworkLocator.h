#ifndef KAVREL_METADATA_STRUCTURAL_NETWORKLOCATOR_H
#define KAVREL_METADATA_STRUCTURAL_NETWORKLOCATOR_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/Locator.h>
#include <Kavrel/Types/UTF16String.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

/// A locator by URL (URLString).
/// Accessors as TrackableMetadataSet describes them.
class KAVREL_API NetworkLocator : public Locator
{
public:
    /// Over the meta-set of the NetworkLocator key (null accepted); another key's
    /// meta-set throws Exceptions::InvalidMetadataSet.
    NetworkLocator(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    ~NetworkLocator() override;

    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    Types::UTF16String const* urlString() const;
    void urlString(Types::UTF16String const* value);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
