// The structural test dictionary against the published catalogues: every
// property label and set key of the table equals the catalogue's bytes, the
// rows follow the catalogues' order, and every static local tag stands for
// one property only.

#include "CorpusWalk.h"
#include "StructuralDictionary.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace StructuralDictionary;

namespace
{

// The label catalogue as published: name, registry version (byte 8) and bytes
// 9 to 16; every label begins 06.0e.2b.34.01.01.01.
struct CatalogueLabel
{
    // Compared as text with the function field of the table row at the same position, so the
    // spelling has to agree letter for letter. Entries such as chunckData and mICAlgorithm match
    // only a row that spells them the same way. The same text labels the failure messages for that
    // row.
    char const* function;
    // One byte as two lower-case hex digits without a dot, since the label test puts the dots
    // around it. It counts as part of the label, so a row that differs from the catalogue in this
    // byte alone still fails.
    char const* version;
    // Eight bytes separated by dots, with no dot at either end. With the seven fixed bytes and the
    // version byte they make the full sixteen: 7 + 1 + 8.
    char const* tail;
};

// Position carries meaning here. The label test pairs entry i with table row i and also requires
// the row's id to equal i. A property added in the middle therefore has to go in at the same place
// in this array, in the table and in the numbering of Property, or the rows after it stop matching
// as well.
CatalogueLabel const labelCatalogue[] = {
    {"generationUID", "02", "05.20.07.01.08.00.00.00"},
    {"objectClass", "02", "06.01.01.04.01.01.00.00"},
    {"applicationPlugInBatch", "0c", "06.01.01.04.02.0e.00.00"},
    {"thisGenerationUID", "02", "05.20.07.01.01.00.00.00"},
    {"lastModifiedDate", "02", "07.02.01.10.02.04.00.00"},
    {"version", "02", "03.01.02.01.05.00.00.00"},
    {"objectModelVersion", "02", "03.01.02.01.04.00.00.00"},
    {"primaryPackage", "04", "06.01.01.04.01.08.00.00"},
    {"contentStorage", "02", "06.01.01.04.02.01.00.00"},
    {"operationalPattern", "05", "01.02.02.03.00.00.00.00"},
    {"identificationList", "02", "06.01.01.04.06.04.00.00"},
    {"essenceContainers", "05", "01.02.02.10.02.01.00.00"},
    {"dmSchemes", "05", "01.02.02.10.02.02.00.00"},
    {"applicationSchemesBatch", "0c", "01.02.02.10.02.03.00.00"},
    {"isRIPPresent", "0e", "04.04.05.03.00.00.00.00"},
    {"instanceUID", "01", "01.01.15.02.00.00.00.00"},
    {"linkedPackageUID", "02", "06.01.01.06.01.00.00.00"},
    {"trackID", "02", "01.07.01.01.00.00.00.00"},
    {"companyName", "02", "05.20.07.01.02.01.00.00"},
    {"productName", "02", "05.20.07.01.03.01.00.00"},
    {"productVersion", "02", "05.20.07.01.04.00.00.00"},
    {"versionString", "02", "05.20.07.01.05.01.00.00"},
    {"productUID", "02", "05.20.07.01.07.00.00.00"},
    {"modifiedDate", "02", "07.02.01.10.02.03.00.00"},
    {"toolkitVersion", "02", "05.20.07.01.0a.00.00.00"},
    {"platform", "02", "05.20.07.01.06.01.00.00"},
    {"packages", "02", "06.01.01.04.05.01.00.00"},
    {"essenceContainerData", "02", "06.01.01.04.05.02.00.00"},
    {"indexSID", "04", "01.03.04.05.00.00.00.00"},
    {"bodySID", "04", "01.03.04.04.00.00.00.00"},
    {"precedingIndexTable", "0e", "04.04.05.04.00.00.00.00"},
    {"singularPartitionUsage", "0e", "04.06.02.07.00.00.00.00"},
    {"followingIndexTable", "0e", "04.04.05.05.00.00.00.00"},
    {"isSparse", "0e", "04.04.05.06.00.00.00.00"},
    {"packageUID", "01", "01.01.15.10.00.00.00.00"},
    {"packageName", "01", "01.03.03.02.01.00.00.00"},
    {"packageModifiedDate", "02", "07.02.01.10.02.05.00.00"},
    {"packageCreationDate", "02", "07.02.01.10.01.03.00.00"},
    {"baseClass", "0c", "06.01.01.04.01.0b.00.00"},
    {"applicationPlugInInstanceID", "0c", "05.20.07.01.0d.00.00.00"},
    {"applicationScheme", "0c", "04.06.08.03.00.00.00.00"},
    {"applicationEnvironmentID", "0c", "05.20.07.01.0f.00.00.00"},
    {"linkedApplicationPlugInInstanceID", "0c", "05.20.07.01.0b.00.00.00"},
    {"linkedDescriptiveFrameworkPlugInID", "0c", "05.20.07.01.0c.00.00.00"},
    {"linkedDescriptiveObjectPlugInID", "0c", "05.20.07.01.11.00.00.00"},
    {"tracks", "02", "06.01.01.04.06.05.00.00"},
    {"linkedTrackID", "05", "06.01.01.03.05.00.00.00"},
    {"sampleRate", "01", "04.06.01.01.00.00.00.00"},
    {"containerDuration", "01", "04.06.01.02.00.00.00.00"},
    {"essenceContainer", "02", "06.01.01.04.01.02.00.00"},
    {"codec", "02", "06.01.01.04.01.03.00.00"},
    {"locators", "02", "06.01.01.04.06.03.00.00"},
    {"subDescriptors", "09", "06.01.01.04.06.10.00.00"},
    {"urlString", "01", "01.02.01.01.01.00.00.00"},
    {"locatorName", "02", "01.04.01.02.01.00.00.00"},
    {"trackName", "02", "01.07.01.02.01.00.00.00"},
    {"trackNumber", "02", "01.04.01.03.00.00.00.00"},
    {"editRate", "02", "05.30.04.05.00.00.00.00"},
    {"origin", "02", "07.02.01.03.01.03.00.00"},
    {"eventEditRate", "02", "05.30.04.02.00.00.00.00"},
    {"eventOrigin", "05", "07.02.01.03.01.0b.00.00"},
    {"sequence", "02", "06.01.01.04.02.04.00.00"},
    {"dataDefinition", "02", "04.07.01.00.00.00.00.00"},
    {"duration", "02", "07.02.02.01.01.03.00.00"},
    {"structuralComponents", "02", "06.01.01.04.06.09.00.00"},
    {"roundedTimecodeBase", "02", "04.04.01.01.02.06.00.00"},
    {"startTimecode", "02", "07.02.01.03.01.05.00.00"},
    {"dropFrame", "01", "04.04.01.01.05.00.00.00"},
    {"tcSampleRate", "02", "04.04.01.01.02.01.00.00"},
    {"sourceTimecodeType", "01", "04.04.02.01.00.00.00.00"},
    {"tcDataStream", "02", "04.07.03.00.00.00.00.00"},
    {"includeSync", "01", "04.04.01.01.04.00.00.00"},
    {"startPosition", "02", "07.02.01.03.01.04.00.00"},
    {"sourcePackageID", "02", "06.01.01.03.01.00.00.00"},
    {"sourceTrackID", "02", "06.01.01.03.02.00.00.00"},
    {"eventStartPosition", "02", "07.02.01.03.03.03.00.00"},
    {"eventComment", "02", "05.30.04.04.01.00.00.00"},
    {"dmSegmentTrackIDs", "04", "01.07.01.05.00.00.00.00"},
    {"dmFramework", "05", "06.01.01.04.02.0c.00.00"},
    {"descriptiveMetadataPlugInID", "0c", "05.20.07.01.0e.00.00.00"},
    {"descriptiveMetadataScheme", "0c", "04.06.08.04.00.00.00.00"},
    {"descriptiveMetadataApplicationEnvironmentID", "0c", "05.20.07.01.10.00.00.00"},
    {"dmSourceClipTrackIDs", "05", "01.07.01.06.00.00.00.00"},
    {"packageMarker", "0c", "06.01.01.04.02.0f.00.00"},
    {"timebaseReferenceTrackID", "0c", "06.01.01.03.0e.00.00.00"},
    {"packageMarkInPosition", "0a", "07.02.01.03.01.0e.00.00"},
    {"packageMarkOutPosition", "0a", "07.02.01.03.02.04.00.00"},
    {"pictureEssenceCoding", "02", "04.01.06.01.00.00.00.00"},
    {"storedHeight", "01", "04.01.05.02.01.00.00.00"},
    {"storedWidth", "01", "04.01.05.02.02.00.00.00"},
    {"sampledHeight", "01", "04.01.05.01.07.00.00.00"},
    {"sampledWidth", "01", "04.01.05.01.08.00.00.00"},
    {"sampledXOffset", "01", "04.01.05.01.09.00.00.00"},
    {"sampledYOffset", "01", "04.01.05.01.0a.00.00.00"},
    {"displayHeight", "01", "04.01.05.01.0b.00.00.00"},
    {"displayWidth", "01", "04.01.05.01.0c.00.00.00"},
    {"captureGamma", "02", "04.01.02.01.01.01.02.00"},
    {"displayXOffset", "01", "04.01.05.01.0d.00.00.00"},
    {"displayYOffset", "01", "04.01.05.01.0e.00.00.00"},
    {"frameLayout", "01", "04.01.03.01.04.00.00.00"},
    {"videoLineMap", "02", "04.01.03.02.05.00.00.00"},
    {"aspectRatio", "01", "04.01.01.01.01.00.00.00"},
    {"alphaTransparency", "02", "05.20.01.02.00.00.00.00"},
    {"imageAlignmentOffset", "02", "04.18.01.01.00.00.00.00"},
    {"fieldDominance", "02", "04.01.03.01.06.00.00.00"},
    {"imageStartOffset", "02", "04.18.01.02.00.00.00.00"},
    {"imageEndOffset", "02", "04.18.01.03.00.00.00.00"},
    {"signalStandard", "05", "04.05.01.13.00.00.00.00"},
    {"storedF2Offset", "05", "04.01.03.02.08.00.00.00"},
    {"displayF2Offset", "05", "04.01.03.02.07.00.00.00"},
    {"activeFormatDescriptor", "05", "04.01.03.02.09.00.00.00"},
    {"componentDepth", "02", "04.01.05.03.0a.00.00.00"},
    {"horizontalSubsampling", "01", "04.01.05.01.05.00.00.00"},
    {"colorSiting", "01", "04.01.05.01.06.00.00.00"},
    {"blackRefLevel", "01", "04.01.05.03.03.00.00.00"},
    {"whiteRefLevel", "01", "04.01.05.03.04.00.00.00"},
    {"colorRange", "02", "04.01.05.03.05.00.00.00"},
    {"paddingBits", "02", "04.18.01.04.00.00.00.00"},
    {"verticalSubsampling", "02", "04.01.05.01.10.00.00.00"},
    {"alphaSampleDepth", "02", "04.01.05.03.07.00.00.00"},
    {"reversedByteOrder", "05", "03.01.02.01.0a.00.00.00"},
    {"componentMaxRef", "05", "04.01.05.03.0b.00.00.00"},
    {"componentMinRef", "05", "04.01.05.03.0c.00.00.00"},
    {"alphaMaxRef", "05", "04.01.05.03.0d.00.00.00"},
    {"alphaMinRef", "05", "04.01.05.03.0e.00.00.00"},
    {"scanningDirection", "05", "04.01.04.04.01.00.00.00"},
    {"pixelLayout", "02", "04.01.05.03.06.00.00.00"},
    {"palette", "02", "04.01.05.03.08.00.00.00"},
    {"paletteLayout", "02", "04.01.05.03.09.00.00.00"},
    {"audioSamplingRate", "05", "04.02.03.01.01.01.00.00"},
    {"quantizationBits", "04", "04.02.03.03.04.00.00.00"},
    {"lockedUnlocked", "04", "04.02.03.01.04.00.00.00"},
    {"audioRefLevel", "01", "04.02.01.01.03.00.00.00"},
    {"electroSpatialFormulation", "01", "04.02.01.01.01.00.00.00"},
    {"soundEssenceCompression", "02", "04.02.04.02.00.00.00.00"},
    {"channelCount", "05", "04.02.01.01.04.00.00.00"},
    {"dialNorm", "05", "04.02.07.01.00.00.00.00"},
    {"dateTimeRate", "05", "04.04.01.02.01.00.00.00"},
    {"dateTimeDropFrame", "05", "04.04.01.02.02.00.00.00"},
    {"dateTimeEmbeded", "05", "04.04.01.02.03.00.00.00"},
    {"dateTimeKind", "05", "04.04.01.02.04.00.00.00"},
    {"emphasis", "05", "04.02.05.01.06.00.00.00"},
    {"blockStartOffset", "05", "04.02.03.02.03.00.00.00"},
    {"auxBitsMode", "05", "04.02.05.01.01.00.00.00"},
    {"channelStatusMode", "05", "04.02.05.01.02.00.00.00"},
    {"fixedChannelStatusData", "05", "04.02.05.01.03.00.00.00"},
    {"userDataMode", "05", "04.02.05.01.04.00.00.00"},
    {"fixedUserData", "05", "04.02.05.01.05.00.00.00"},
    {"linkedTimecodeTrackID", "11", "04.02.05.01.07.00.00.00"},
    {"smpte337mDataStreamNumber", "11", "04.02.05.01.08.00.00.00"},
    {"mpegAudioBitRate", "0a", "04.02.04.03.01.02.00.00"},
    {"singleSequence", "05", "04.01.06.02.01.02.00.00"},
    {"constantBFrames", "05", "04.01.06.02.01.03.00.00"},
    {"codedContentType", "05", "04.01.06.02.01.04.00.00"},
    {"lowDelay", "05", "04.01.06.02.01.05.00.00"},
    {"closedGOP", "05", "04.01.06.02.01.06.00.00"},
    {"identicalGOP", "05", "04.01.06.02.01.07.00.00"},
    {"maxGOP", "05", "04.01.06.02.01.08.00.00"},
    {"bPictureCount", "05", "04.01.06.02.01.09.00.00"},
    {"bitRate", "05", "04.01.06.02.01.0b.00.00"},
    {"profileAndLevel", "05", "04.01.06.02.01.0a.00.00"},
    {"blockAlign", "05", "04.02.03.02.01.00.00.00"},
    {"sequenceOffset", "05", "04.02.03.02.02.00.00.00"},
    {"avgBps", "05", "04.02.03.03.05.00.00.00"},
    {"channelAssignment", "07", "04.02.01.01.05.00.00.00"},
    {"peakEnvelopeVersion", "08", "04.02.03.01.06.00.00.00"},
    {"peakEnvelopeFormat", "08", "04.02.03.01.07.00.00.00"},
    {"pointsPerPeakValue", "08", "04.02.03.01.08.00.00.00"},
    {"peakEnvelopeBlockSize", "08", "04.02.03.01.09.00.00.00"},
    {"peakChannels", "08", "04.02.03.01.0a.00.00.00"},
    {"peakFrames", "08", "04.02.03.01.0b.00.00.00"},
    {"peakOfPeaksPosition", "08", "04.02.03.01.0c.00.00.00"},
    {"peakEnvelopeTimestamp", "08", "04.02.03.01.0d.00.00.00"},
    {"peakEnvelopeData", "08", "04.02.03.01.0e.00.00.00"},
    {"codingHistory", "05", "04.02.05.02.01.01.00.00"},
    {"fileSecurityReport", "05", "04.02.03.02.05.00.00.00"},
    {"fileSecurityWave", "05", "04.02.03.02.06.00.00.00"},
    {"basicData", "05", "04.02.05.02.02.01.00.00"},
    {"startModulation", "05", "04.02.05.02.03.01.00.00"},
    {"qualityEvent", "05", "04.02.05.02.04.01.00.00"},
    {"endModulation", "05", "04.02.05.02.05.01.00.00"},
    {"qualityParameter", "05", "04.02.05.02.06.01.00.00"},
    {"operatorComment", "05", "04.02.05.02.07.01.00.00"},
    {"cueSheet", "05", "04.02.05.02.08.01.00.00"},
    {"unknownBWFChunks", "08", "06.01.01.04.06.0f.00.00"},
    {"chunkID", "08", "04.06.08.02.00.00.00.00"},
    {"chunkLength", "08", "04.06.09.03.00.00.00.00"},
    {"chunckData", "08", "04.07.04.00.00.00.00.00"},
    {"rsiz", "0a", "04.01.06.03.01.00.00.00"},
    {"xsiz", "0a", "04.01.06.03.02.00.00.00"},
    {"ysiz", "0a", "04.01.06.03.03.00.00.00"},
    {"xOsiz", "0a", "04.01.06.03.04.00.00.00"},
    {"yOsiz", "0a", "04.01.06.03.05.00.00.00"},
    {"xTsiz", "0a", "04.01.06.03.06.00.00.00"},
    {"yTsiz", "0a", "04.01.06.03.07.00.00.00"},
    {"xTOsiz", "0a", "04.01.06.03.08.00.00.00"},
    {"yTOsiz", "0a", "04.01.06.03.09.00.00.00"},
    {"csiz", "0a", "04.01.06.03.0a.00.00.00"},
    {"pictureComponentSizing", "0a", "04.01.06.03.0b.00.00.00"},
    {"codingStyleDefault", "0a", "04.01.06.03.0c.00.00.00"},
    {"quantisationDefault", "0a", "04.01.06.03.0d.00.00.00"},
    {"avcDecodingDelay", "0e", "04.01.06.06.01.0e.00.00"},
    {"avcConstantBPictureFlag", "0e", "04.01.06.06.01.03.00.00"},
    {"avcCodedContentKind", "0e", "04.01.06.06.01.04.00.00"},
    {"avcClosedGOPIndicator", "0e", "04.01.06.06.01.06.00.00"},
    {"avcIdenticalGOPIndicator", "0e", "04.01.06.06.01.07.00.00"},
    {"avcMaximumGOPSize", "0e", "04.01.06.06.01.08.00.00"},
    {"avcMaximumBPictureCount", "0e", "04.01.06.06.01.09.00.00"},
    {"avcMaximumBitrate", "0e", "04.01.06.06.01.0b.00.00"},
    {"avcAverageBitrate", "0e", "04.01.06.06.01.14.00.00"},
    {"avcProfile", "0e", "04.01.06.06.01.0a.00.00"},
    {"avcProfileConstraint", "0e", "04.01.06.06.01.0c.00.00"},
    {"avcLevel", "0e", "04.01.06.06.01.0d.00.00"},
    {"avcMaximumRefFrames", "0e", "04.01.06.06.01.0f.00.00"},
    {"avcSequenceParameterSetFlag", "0e", "04.01.06.06.01.10.00.00"},
    {"avcPictureParameterSetFlag", "0e", "04.01.06.06.01.11.00.00"},
    {"contextHolder", "09", "06.01.01.04.02.0d.00.00"},
    {"cryptographicContextID", "09", "01.01.15.11.00.00.00.00"},
    {"sourceContainerFormat", "09", "06.01.01.02.02.00.00.00"},
    {"cipherAlgorithm", "09", "02.09.03.01.01.00.00.00"},
    {"mICAlgorithm", "09", "02.09.03.02.01.00.00.00"},
    {"cryptographicKeyID", "09", "02.09.03.01.02.00.00.00"},
    {"dataEssenceCoding", "03", "04.03.03.02.00.00.00.00"},
    {"descriptor", "02", "06.01.01.04.02.03.00.00"},
    {"subDescriptorUIDs", "04", "06.01.01.04.06.0b.00.00"},
};

// The key catalogue as published: name, byte 15 of
// 06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.xx.00, class name.
struct CatalogueKey
{
    // Matched exactly against the function field of the set class row at the same index, and used
    // as the trace text when that row fails.
    char const* function;
    // The one byte in which the keys of this catalogue differ, counted from one, so it sits at
    // index 14 of the sixteen. It is written as two lower-case hex digits, because the comparison
    // is between strings.
    char const* byte15;
    // Plain char text, while the table holds the name as wide characters, so the key test narrows
    // the table's side before comparing. It is listed separately because it can't be derived from
    // the function name by a rule: fillerObject goes with Filler, and cdciEssenceDescriptor with
    // CDCIEssenceDescriptor.
    char const* className;
};

// The entries are not sorted by byte 15: the first three are 09, 47 and 5c. Sorting them would
// break the pairing by index with the set class table, and so the key test, even though no key had
// changed.
CatalogueKey const keyCatalogue[] = {
    {"fillerObject", "09", "Filler"},
    {"aes3AudioEssenceDescriptor", "47", "AES3AudioEssenceDescriptor"},
    {"ancPacketsDescriptor", "5c", "ANCPacketsDescriptor"},
    {"applicationPlugInObject", "61", "ApplicationPlugInObject"},
    {"applicationReferencedObject", "62", "ApplicationReferencedObject"},
    {"cdciEssenceDescriptor", "28", "CDCIEssenceDescriptor"},
    {"contentStorage", "18", "ContentStorage"},
    {"dmSegment", "41", "DMSegment"},
    {"dmSourceClip", "45", "DMSourceClip"},
    {"essenceContainerData", "23", "EssenceContainerData"},
    {"fileDescriptor", "25", "FileDescriptor"},
    {"genericDataEssenceDescriptor", "43", "GenericDataEssenceDescriptor"},
    {"genericPictureEssenceDescriptor", "27", "GenericPictureEssenceDescriptor"},
    {"genericSoundEssenceDescriptor", "42", "GenericSoundEssenceDescriptor"},
    {"eventTrack", "39", "EventTrack"},
    {"identification", "30", "Identification"},
    {"jpeg2000PictureSubDescriptor", "5a", "JPEG2000PictureSubDescriptor"},
    {"avcSubDescriptor", "6e", "AVCSubDescriptor"},
    {"materialPackage", "36", "MaterialPackage"},
    {"mpegAudioDescriptor", "5e", "MPEGAudioDescriptor"},
    {"mpeg2VideoDescriptor", "51", "MPEG2VideoDescriptor"},
    {"multipleDescriptor", "44", "MultipleDescriptor"},
    {"networkLocator", "32", "NetworkLocator"},
    {"packageMarkerObject", "60", "PackageMarkerObject"},
    {"preface", "2f", "Preface"},
    {"rgbaEssenceDescriptor", "29", "RGBAEssenceDescriptor"},
    {"sequence", "0f", "Sequence"},
    {"smpte331MTimeDateItemDescriptor", "46", "SMPTE331MTimeDateItemDescriptor"},
    {"sourceClip", "11", "SourceClip"},
    {"sourcePackage", "37", "SourcePackage"},
    {"staticTrack", "3a", "StaticTrack"},
    {"textLocator", "33", "TextLocator"},
    {"timecodeComponent", "14", "TimecodeComponent"},
    {"timelineTrack", "3b", "TimelineTrack"},
    {"unknownChunkSet", "4f", "UnknownChunkSet"},
    {"vbiDataDescriptor", "5b", "VBIDataDescriptor"},
    {"waveAudioEssenceDescriptor", "48", "WAVEAudioEssenceDescriptor"},
    {"waveAudioPhysicalDescriptor", "50", "WAVEAudioPhysicalDescriptor"},
};

// Turns a table label or key into the same dotted text the catalogues are written in, so a
// mismatch is reported as two readable strings instead of raw bytes. Both byte tests depend on its
// output being two-digit lower-case hex with single dots between the bytes.
std::string dotted(Bytes16 const& bytes) { return CorpusWalk::dotted(bytes.data(), bytes.size()); }

// Makes a wide class name comparable with the catalogue's char text by casting one character at a
// time. That keeps the text intact only for plain ASCII, which is all the class names of the
// catalogue contain. The argument must be non-null and end in a zero character; an empty name
// gives an empty string.
std::string narrow(wchar_t const* text)
{
    std::string result;
    for (; *text != 0; ++text)
        result += static_cast<char>(*text);
    return result;
}

// Compares sizes only. It uses EXPECT throughout, so one run reports each count that disagrees,
// for properties and set classes alike, instead of stopping at the first.
TEST(TestDictionaryCatalogue, TableHasOneRowPerCataloguedLabelAndKey)
{
    // Dividing the size of the array by the size of one element gives the number of entries at
    // compile time, so the catalogue needs no count kept by hand.
    EXPECT_EQ(properties().size(), sizeof labelCatalogue / sizeof labelCatalogue[0]);
    // The declared constant is checked apart from the catalogue, because code that sizes or loops
    // by propertyCount would go wrong if it drifted from the real number of rows.
    EXPECT_EQ(properties().size(), propertyCount);
    EXPECT_EQ(setClasses().size(), sizeof keyCatalogue / sizeof keyCatalogue[0]);
    EXPECT_EQ(setClasses().size(), setClassCount);
    // A literal that depends on neither array. If a set class were dropped from the table, the
    // constant and the catalogue together, the two checks above would still agree and only this
    // one would fail.
    EXPECT_EQ(setClassCount, 38u);
}

// Walks the table and the catalogue in step and checks id, function name and label for each pair.
// A row that is right in itself but stands in the wrong place fails too.
TEST(TestDictionaryCatalogue, EveryLabelEqualsTheCataloguesBytes)
{
    // ASSERT ends the test here when the sizes differ. The loop is bounded by the table but also
    // indexes the catalogue, so a longer table would otherwise read past the end of
    // labelCatalogue.
    ASSERT_EQ(properties().size(), sizeof labelCatalogue / sizeof labelCatalogue[0]);
    for (std::size_t i = 0; i < properties().size(); ++i)
    {
        PropertyRow const& row = properties()[i];
        CatalogueLabel const& expected = labelCatalogue[i];
        // Adds the catalogue name to any failure reported in this pass of the loop. The trace ends
        // with the loop body, so it doesn't carry over to the next row.
        SCOPED_TRACE(expected.function);
        // Ties the enumerator's value to the row's position: generationUID has to be 0,
        // objectClass 1, applicationPlugInBatch 2. Reordering the enumeration or the table alone
        // breaks this.
        EXPECT_EQ(static_cast<std::size_t>(row.id), i);
        // STREQ compares the characters. EXPECT_EQ on two char pointers would compare addresses,
        // which may differ for equal text.
        EXPECT_STREQ(row.function, expected.function);
        // The expected text is put together from prefix, version and tail. For generationUID that
        // is 06.0e.2b.34.01.01.01. then 02, a dot and 05.20.07.01.08.00.00.00, giving
        // 06.0e.2b.34.01.01.01.02.05.20.07.01.08.00.00.00. The explicit std::string is needed
        // because two char pointers can't be joined with +.
        EXPECT_EQ(dotted(row.label),
                  std::string("06.0e.2b.34.01.01.01.") + expected.version + "." + expected.tail);
    }
}

// The counterpart of the label test for set classes, with the class name as an additional column
// to check.
TEST(TestDictionaryCatalogue, EveryKeyEqualsTheCataloguesBytes)
{
    // Guards the indexing of keyCatalogue below, which runs up to the size of the table and not of
    // the catalogue.
    ASSERT_EQ(setClasses().size(), sizeof keyCatalogue / sizeof keyCatalogue[0]);
    for (std::size_t i = 0; i < setClasses().size(); ++i)
    {
        SetClassRow const& row = setClasses()[i];
        CatalogueKey const& expected = keyCatalogue[i];
        SCOPED_TRACE(expected.function);
        // SetClass rows are numbered from zero in catalogue order, so fillerObject has to be 0 and
        // aes3AudioEssenceDescriptor 1.
        EXPECT_EQ(static_cast<std::size_t>(row.id), i);
        EXPECT_STREQ(row.function, expected.function);
        // narrow returns a std::string, so EXPECT_EQ compares contents here and STREQ isn't
        // needed.
        EXPECT_EQ(narrow(row.name), expected.className);
        // Fourteen fixed bytes, then the catalogue's byte, then a closing 00. For preface the byte
        // is 2f, so the key has to end in 01.2f.00.
        EXPECT_EQ(dotted(row.key),
                  std::string("06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.") + expected.byte15 + ".00");
    }
}

// Looks for duplicates inside the table without using the catalogues. The byte tests can't show
// this: had one label been entered twice in both the table and the catalogue, they would still
// pass.
TEST(TestDictionaryCatalogue, LabelsKeysAndNamesAreDistinct)
{
    std::set<Bytes16> labels;
    // Holds std::wstring and not the table's own text pointers, so two rows with equal names
    // collide even if their strings lie at different addresses.
    std::set<std::wstring> names;
    for (PropertyRow const& row : properties())
    {
        // insert returns a pair whose second member is false when the value is already present.
        // The function name printed is that of the later row of the two, the one that could not be
        // inserted.
        EXPECT_TRUE(labels.insert(row.label).second) << row.function;
        EXPECT_TRUE(names.insert(row.name).second) << row.function;
    }
    // Keys get a set of their own, so they are compared only with each other. Class names are not
    // entered in names: a property and a set class may well share one, as contentStorage and
    // sequence appear in both catalogues.
    std::set<Bytes16> keys;
    for (SetClassRow const& row : setClasses())
        EXPECT_TRUE(keys.insert(row.key).second) << row.function;
}

// Collects the non-zero tags and checks their range, their uniqueness and finally their number. It
// doesn't check which property owns which tag, so two rows with their tags exchanged would pass
// here.
TEST(TestDictionaryCatalogue, EveryStaticTagIsUsedOnceAndIsStatic)
{
    // Maps a tag to the function name of the first row that uses it, so that a clash can be
    // reported with both names.
    std::map<unsigned short, char const*> seen;
    for (PropertyRow const& row : properties())
    {
        // Zero marks a property without a static tag. Many rows share it, so without this skip the
        // second such row would be reported as a duplicate.
        if (row.staticTag == 0)
            continue;
        // In MXF, tags from 0x8000 upwards are the ones a primer hands out dynamically. A fixed
        // tag in that range could collide with one allocated while a file is written.
        EXPECT_LT(row.staticTag, 0x8000) << row.function;
        auto const inserted = seen.insert(std::make_pair(row.staticTag, row.function));
        // insert leaves an existing entry untouched, so on a clash inserted.first points to the
        // earlier row and its name is printed beside the current one.
        EXPECT_TRUE(inserted.second) << row.function << " and " << inserted.first->second << " share a tag";
    }
    // Catches a tag that was lost or added by mistake. A row whose tag became zero is skipped
    // silently above and would lower this count to 133. Giving a property a static tag, or taking
    // one away, means changing this number as well.
    EXPECT_EQ(seen.size(), 134u);
}

// A few tags written out from SMPTE 377M, one per family of sets, so that a
// shifted column in the table shows here too.
TEST(TestDictionaryCatalogue, StaticTagsOfEachFamily)
{
    // Pairs a property with the tag it must have. The property is named by its enumerator and not
    // by its position, so these cases stay valid when rows are added elsewhere.
    struct Case
    {
        Property property;
        unsigned short tag;
    };
    // If the tags slipped by one row, they could all still be distinct, below 0x8000 and 134 in
    // number, so the previous test would pass. Fixed pairs such as trackID with 0x4801 and
    // sequence with 0x4803 reveal the slip.
    Case const cases[] = {
        {Property::instanceUID, 0x3c0a},         {Property::generationUID, 0x0102},
        {Property::objectClass, 0x0101},         {Property::lastModifiedDate, 0x3b02},
        {Property::identificationList, 0x3b06},  {Property::thisGenerationUID, 0x3c09},
        {Property::packages, 0x1901},            {Property::linkedPackageUID, 0x2701},
        {Property::packageUID, 0x4401},          {Property::tracks, 0x4403},
        {Property::trackID, 0x4801},             {Property::sequence, 0x4803},
        {Property::editRate, 0x4b01},            {Property::eventEditRate, 0x4901},
        {Property::dataDefinition, 0x0201},      {Property::structuralComponents, 0x1001},
        {Property::sourcePackageID, 0x1101},     {Property::startTimecode, 0x1501},
        {Property::eventStartPosition, 0x0601},  {Property::dmFramework, 0x6101},
        {Property::dmSegmentTrackIDs, 0x6102},   {Property::dmSourceClipTrackIDs, 0x6103},
        {Property::descriptor, 0x4701},          {Property::locators, 0x2f01},
        {Property::urlString, 0x4001},           {Property::locatorName, 0x4101},
        {Property::sampleRate, 0x3001},          {Property::pictureEssenceCoding, 0x3201},
        {Property::componentDepth, 0x3301},      {Property::pixelLayout, 0x3401},
        {Property::quantizationBits, 0x3d01},    {Property::blockAlign, 0x3d0a},
        {Property::emphasis, 0x3d0d},            {Property::peakEnvelopeData, 0x3d31},
        {Property::dataEssenceCoding, 0x3e01},   {Property::subDescriptorUIDs, 0x3f01},
        {Property::indexSID, 0x3f06},            {Property::bodySID, 0x3f07},
    };
    // Here row is the dictionary's lookup function. In the tests that loop over the tables, a
    // local reference of the same name hides it, so a lookup by property can't be written inside
    // those loops without qualifying the name.
    for (Case const& c : cases)
        EXPECT_EQ(row(c.property).staticTag, c.tag) << row(c.property).function;
}

// Properties written with tags a primer allocates: the later additions and
// the sets of the picture, sound and data mappings that define none.
TEST(TestDictionaryCatalogue, DynamicPropertiesHaveNoStaticTag)
{
    // A sample and not the full list of properties without a static tag. It complements the count
    // of 134: a tag given to one of these by mistake would raise that total without saying where,
    // while this test names the property.
    Property const dynamic[] = {Property::applicationPlugInBatch, Property::applicationSchemesBatch,
                                Property::isRIPPresent, Property::subDescriptors, Property::packageMarker,
                                Property::singleSequence, Property::bitRate, Property::mpegAudioBitRate,
                                Property::rsiz, Property::pictureComponentSizing, Property::avcDecodingDelay,
                                Property::linkedTimecodeTrackID, Property::chunkID, Property::contextHolder};
    // Zero is the same marker that the uniqueness test skips, so the two tests have to change
    // together if another value ever stands for a missing static tag.
    for (Property property : dynamic)
        EXPECT_EQ(row(property).staticTag, 0) << row(property).function;
}

} // namespace
