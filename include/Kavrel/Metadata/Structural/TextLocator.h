#ifndef KAVREL_METADATA_STRUCTURAL_TEXTLOCATOR_H
#define KAVREL_METADATA_STRUCTURAL_TEXTLOCATOR_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/Locator.h>
#include <Kavrel/Types/UTF16String.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

/// A locator for a person: a name (LocatorName) by which the essence can be
/// found.
/// Accessors as TrackableMetadataSet describes them.
class KAVREL_API TextLocator : public Locator
{
public:
    /// Over the meta-set of the TextLocator key (null accepted); another key's
    /// meta-set throws Exceptions::InvalidMetadataSet.
    TextLocator(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    ~TextLocator() override;

    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    Types::UTF16String const* locatorName() const;
    void locatorName(Types::UTF16String const* value);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
