#ifndef KAVREL_METADATA_STRUCTURAL_UNKNOWNCHUNKSET_H
#define KAVREL_METADATA_STRUCTURAL_UNKNOWNCHUNKSET_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/TrackableMetadataSet.h>
#include <Kavrel/Types/DataStream.h>
#include <Kavrel/Types/UInt32.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

/// A Wave chunk kept as it was found (its identifier, length and bytes), as
/// a WAVEAudioPhysicalDescriptor references it. Accessors as
/// TrackableMetadataSet describes them.
class KAVREL_API UnknownChunkSet : public TrackableMetadataSet
{
public:
    /// Over the meta-set of the UnknownChunkSet key (null accepted); another
    /// key's meta-set throws Exceptions::InvalidMetadataSet.
    UnknownChunkSet(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    ~UnknownChunkSet() override;

    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    Types::UInt32 const* chunkID() const;
    void chunkID(Types::UInt32 const* value);
    Types::UInt32 const* chunkLength() const;
    void chunkLength(Types::UInt32 const* value);
    Types::DataStream const* chunckData() const;
    void chunckData(Types::DataStream const* value);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
