/*
 * Defines the physical descriptor for a WAVE audio source, a leaf set under PhysicalDescriptor.
 * Most of its attributes are UTF-16 texts, such as the coding history and cue sheet, while the two
 * file security values are UInt32 numbers. Chunks without an attribute of their own are reached
 * through references to UnknownChunkSet objects.
 */
#include <Kavrel/Metadata/Structural/WAVEAudioPhysicalDescriptor.h>

#include <Kavrel/Metadata/Structural/UnknownChunkSet.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UTF16String.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

// The unknownBWFChunks attribute is an array of references, so it has count, indexed get, add and
// remove accessors where the simple attributes have a plain getter and setter.
KAVREL_STRUCTURAL_LEAF_CLASS(WAVEAudioPhysicalDescriptor, PhysicalDescriptor, waveAudioPhysicalDescriptor)
KAVREL_STRUCTURAL_ACCEPT(WAVEAudioPhysicalDescriptor)

KAVREL_STRUCTURAL_SIMPLE(WAVEAudioPhysicalDescriptor, codingHistory, Types::UTF16String, codingHistory)
KAVREL_STRUCTURAL_SIMPLE(WAVEAudioPhysicalDescriptor, fileSecurityReport, Types::UInt32, fileSecurityReport)
KAVREL_STRUCTURAL_SIMPLE(WAVEAudioPhysicalDescriptor, fileSecurityWave, Types::UInt32, fileSecurityWave)
KAVREL_STRUCTURAL_SIMPLE(WAVEAudioPhysicalDescriptor, basicData, Types::UTF16String, basicData)
KAVREL_STRUCTURAL_SIMPLE(WAVEAudioPhysicalDescriptor, startModulation, Types::UTF16String, startModulation)
KAVREL_STRUCTURAL_SIMPLE(WAVEAudioPhysicalDescriptor, qualityEvent, Types::UTF16String, qualityEvent)
KAVREL_STRUCTURAL_SIMPLE(WAVEAudioPhysicalDescriptor, endModulation, Types::UTF16String, endModulation)
KAVREL_STRUCTURAL_SIMPLE(WAVEAudioPhysicalDescriptor, qualityParameter, Types::UTF16String, qualityParameter)
KAVREL_STRUCTURAL_SIMPLE(WAVEAudioPhysicalDescriptor, operatorComment, Types::UTF16String, operatorComment)
KAVREL_STRUCTURAL_SIMPLE(WAVEAudioPhysicalDescriptor, cueSheet, Types::UTF16String, cueSheet)
KAVREL_STRUCTURAL_ARRAY_REFS(WAVEAudioPhysicalDescriptor, unknownBWFChunksCount, unknownBWFChunk, addUnknownBWFChunk,
                             removeUnknownBWFChunk, UnknownChunkSet, unknownBWFChunks)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
