#ifndef KAVREL_METADATA_STRUCTURAL_LOCATOR_H
#define KAVREL_METADATA_STRUCTURAL_LOCATOR_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/TrackableMetadataSet.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

/// Where essence that a descriptor describes can be found outside the file:
/// a NetworkLocator (a URL) or a TextLocator (a name for a person). It has no
/// property of its own and is visited as a TrackableMetadataSet.
class KAVREL_API Locator : public TrackableMetadataSet
{
public:
    ~Locator() override;

protected:
    Locator(KLV::Key const& key, MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
