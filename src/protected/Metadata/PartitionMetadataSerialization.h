#ifndef KAVREL_PROTECTED_METADATA_PARTITIONMETADATASERIALIZATION_H
#define KAVREL_PROTECTED_METADATA_PARTITIONMETADATASERIALIZATION_H

// Writing the header metadata of a partition back: what a PartitionMetadata
// keeps for it between calls, and the writer that the metadata's
// serialization operations hand their work to.

#include <Kavrel/DataIO/DataSink.h>
#include <Kavrel/Metadata/Listeners/MetadataCustomSerializationListener.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Templates/SharedPtr.h>

#include <cstddef>
#include <vector>

namespace Kavrel
{
namespace Metadata
{

class PartitionMetadataListenerHandler;

namespace Support
{

/// The serialization settings and working totals of one partition metadata.
struct SerializationState
{
    Templates::SharedPtr<Listeners::MetadataCustomSerializationListener> customSerializationListener_;
    /// Header bytes with the primer and fill, without and with invalid
    /// elements, dark parsed groups and raw dark sets.
    unsigned long long headerSize_ = 0;
    unsigned long long headerSizeWithDark_ = 0;
    unsigned int kagSize_ = 0;
    unsigned char berLengthSize_ = 0;

    // What the last size computation found of the filed sets, kept while no
    // element event passes (the handler's content-changed flag stays clear):
    // their sizes without and with invalid elements and dark parsed groups,
    // whether every label then had its tag, and whether every InstanceUID
    // was unique. The raw dark sets' size is the last one counted.
    bool sizesKnown_ = false;
    bool tagsComplete_ = false;
    bool uidsUnique_ = false;
    unsigned long long setsSize_ = 0;
    unsigned long long setsSizeWithDark_ = 0;
    unsigned long long rawDarkSize_ = 0;
};

/// The serialization operations of PartitionMetadata, over its public view
/// and the state and handler it lends.
class Serializer
{
public:
    Serializer(PartitionMetadata& metadata, SerializationState& state, PartitionMetadataListenerHandler& handler)
        : metadata_(metadata), state_(state), handler_(handler)
    {
    }

    void serialize(DataIO::DataSink& sink, bool dark, PartitionMetadata::SerializationOrder order, bool primer);
    unsigned long long serializedSize(bool dark, bool primer);
    void generateLocalTags();
    void serializeForwardReferences(DataIO::DataSink& sink, bool dark, bool depthFirst, bool primer);

    static unsigned int calculateSerializationOrder(PartitionMetadata const& metadata,
                                                    std::vector<MetadataSet const*>& list, bool dark,
                                                    bool depthFirst);

private:
    void computeSizes(bool generateTags);
    void writePrimer(DataIO::DataSink& sink);
    void writePrefaceAlone(DataIO::DataSink& sink, bool dark);
    void checkInstanceUIDs(bool dark) const;
    void writeList(DataIO::DataSink& sink, std::vector<MetadataSet const*> const& list, bool dark);
    void writeDarkSets(DataIO::DataSink& sink, bool dark);
    void serializeDecoderTest(DataIO::DataSink& sink, bool dark, bool experimentalFirst, bool primer);
    void serializeCustom(DataIO::DataSink& sink, bool dark, bool primer);

    PartitionMetadata& metadata_;
    SerializationState& state_;
    PartitionMetadataListenerHandler& handler_;
};

/// True for a set written only when dark sets are asked for: a dark parsed
/// group, all of whose items are invalid elements.
bool writtenOnlyWithDark(MetadataSet const& set);

} // namespace Support
} // namespace Metadata
} // namespace Kavrel

#endif
