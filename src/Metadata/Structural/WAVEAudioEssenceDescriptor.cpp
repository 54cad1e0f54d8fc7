/*
 * Defines the descriptor for WAVE audio essence as an extension of GenericSoundEssenceDescriptor.
 * Its attributes fall into two groups: the block layout and byte rate of the audio with its
 * channel assignment, and a peak envelope with its format, sizes, position, timestamp and data.
 * The accessors are independent of one another, so a caller sets the attributes one by one.
 */
#include <Kavrel/Metadata/Structural/WAVEAudioEssenceDescriptor.h>

#include <Kavrel/Types/DataStream.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/Timestamp.h>
#include <Kavrel/Types/UInt16.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UInt8.h>
#include <Kavrel/Types/UniversalLabel.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

// This is not the leaf form of the class macro, because AES3AudioEssenceDescriptor builds on this
// class. The envelope samples are a raw DataStream; the version, format and count attributes
// beside it are what a reader has for interpreting them.
KAVREL_STRUCTURAL_CLASS(WAVEAudioEssenceDescriptor, GenericSoundEssenceDescriptor, waveAudioEssenceDescriptor)
KAVREL_STRUCTURAL_ACCEPT(WAVEAudioEssenceDescriptor)

KAVREL_STRUCTURAL_SIMPLE(WAVEAudioEssenceDescriptor, blockAlign, Types::UInt16, blockAlign)
KAVREL_STRUCTURAL_SIMPLE(WAVEAudioEssenceDescriptor, sequenceOffset, Types::UInt8, sequenceOffset)
KAVREL_STRUCTURAL_SIMPLE(WAVEAudioEssenceDescriptor, avgBps, Types::UInt32, avgBps)
KAVREL_STRUCTURAL_SIMPLE(WAVEAudioEssenceDescriptor, channelAssignment, Types::UniversalLabel, channelAssignment)
KAVREL_STRUCTURAL_SIMPLE(WAVEAudioEssenceDescriptor, peakEnvelopeVersion, Types::UInt32, peakEnvelopeVersion)
KAVREL_STRUCTURAL_SIMPLE(WAVEAudioEssenceDescriptor, peakEnvelopeFormat, Types::UInt32, peakEnvelopeFormat)
KAVREL_STRUCTURAL_SIMPLE(WAVEAudioEssenceDescriptor, pointsPerPeakValue, Types::UInt32, pointsPerPeakValue)
KAVREL_STRUCTURAL_SIMPLE(WAVEAudioEssenceDescriptor, peakEnvelopeBlockSize, Types::UInt32, peakEnvelopeBlockSize)
KAVREL_STRUCTURAL_SIMPLE(WAVEAudioEssenceDescriptor, peakChannels, Types::UInt32, peakChannels)
KAVREL_STRUCTURAL_SIMPLE(WAVEAudioEssenceDescriptor, peakFrames, Types::UInt32, peakFrames)
KAVREL_STRUCTURAL_SIMPLE(WAVEAudioEssenceDescriptor, peakOfPeaksPosition, Types::Position, peakOfPeaksPosition)
KAVREL_STRUCTURAL_SIMPLE(WAVEAudioEssenceDescriptor, peakEnvelopeTimestamp, Types::Timestamp, peakEnvelopeTimestamp)
KAVREL_STRUCTURAL_SIMPLE(WAVEAudioEssenceDescriptor, peakEnvelopeData, Types::DataStream, peakEnvelopeData)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
