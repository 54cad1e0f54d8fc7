/*
 * Defines UnknownChunkSet, a leaf set that keeps a chunk as ID, length and raw data.
 */
#include <Kavrel/Metadata/Structural/UnknownChunkSet.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

// WAVEAudioPhysicalDescriptor refers to these sets as its unknownBWFChunks. The length is an
// attribute separate from the data stream.
KAVREL_STRUCTURAL_LEAF_CLASS(UnknownChunkSet, TrackableMetadataSet, unknownChunkSet)
KAVREL_STRUCTURAL_ACCEPT(UnknownChunkSet)

KAVREL_STRUCTURAL_SIMPLE(UnknownChunkSet, chunkID, Types::UInt32, chunkID)
KAVREL_STRUCTURAL_SIMPLE(UnknownChunkSet, chunkLength, Types::UInt32, chunkLength)
KAVREL_STRUCTURAL_SIMPLE(UnknownChunkSet, chunckData, Types::DataStream, chunckData)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
