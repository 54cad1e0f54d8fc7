/*
 * Pairs the name of each catalogue function with a pointer to that function, in four tables: set
 * keys, property labels, data definitions and index table labels. Each table is a function-local
 * static, built on the first call and handed out by const reference afterwards. Callers walk a
 * table or pick one entry with find(), then call the entry's get() to reach the catalogue's own
 * object. Some positions are part of the contract, because tests address entries by index. The
 * null UMIDs and the multiple-wrapping label are in none of the tables, so tests call those
 * functions directly.
 */
#ifndef KAVREL_TESTS_STRUCTURALCATALOGUES_CATALOGUES_H
#define KAVREL_TESTS_STRUCTURALCATALOGUES_CATALOGUES_H

// Every function of the structural label catalogues by name, so that the
// tests reach each value through its own function and compare it by name
// with other readings of the same values.

#include <Kavrel/KLV/Key.h>
#include <Kavrel/Metadata/Structural/DataDefinitionULs.h>
#include <Kavrel/Metadata/Structural/DistiguishedValue.h>
#include <Kavrel/Metadata/Structural/IndexTablesULs.h>
#include <Kavrel/Metadata/Structural/NullValues.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/Metadata/Structural/Wrappings.h>
#include <Kavrel/Types/UniversalLabel.h>

#include <string>
#include <vector>

namespace Catalogues
{

using namespace Kavrel::Metadata::Structural;

// An aggregate of two pointers, which is what lets the tables below be written as plain brace
// lists. The template parameter is the type of the catalogue value, and it keeps keys and labels
// apart: a function returning a KLV::Key reference does not convert to the pointer type of a label
// entry, so putting it in the wrong table does not compile.
template <class T>
struct Entry
{
    // Points at a string literal, so nothing owns or frees it and it stays valid for the whole
    // run. Compare it by content, with strcmp, EXPECT_STREQ or a std::string; equal names in two
    // places need not share one address.
    char const* name;
    // Holds the function and not the value, so building a table does not touch any catalogue
    // value; the value is fetched each time get() is called. The result is a reference to the
    // catalogue's object, not a copy, which is why tests can take &entry.get() and compare
    // addresses between calls and between threads. Changing the return type to a value would break
    // those identity checks.
    T const& (*get)();
};

// Used by keys() alone. Its values offer the key-specific calls the tests make, such as
// localTagFieldLength() and lengthFieldLength().
typedef Entry<Kavrel::KLV::Key> KeyEntry;
// Shared by the property labels, the data definitions and the index table labels, since the
// functions of all three return a UniversalLabel. That common type is what lets a test loop over
// pointers to several of these tables in one go and collect their labels in one set.
typedef Entry<Kavrel::Types::UniversalLabel> LabelEntry;

/// The structural set keys: the 38 of the structural classes, then the 4 others.
inline std::vector<KeyEntry> const& keys()
{
    // The order matters. Indices 0 to 37 are the class keys, 38 and 39 the cryptographic keys, 40
    // and 41 the P2 keys. Tests loop to 38 for the class shape, to 40 for the registered groups,
    // and compare from 38 on with a list of four. A new class key therefore belongs before
    // cryptographicFramework, and the numbers 38, 40 and 42 in the tests have to move with it.
    // Appended at the end instead, it would be compared with the keys no class uses.
    static std::vector<KeyEntry> const entries = {
        {"fillerObject", &StructuralMetadataKeys::fillerObject},
        {"aes3AudioEssenceDescriptor", &StructuralMetadataKeys::aes3AudioEssenceDescriptor},
        {"ancPacketsDescriptor", &StructuralMetadataKeys::ancPacketsDescriptor},
        {"applicationPlugInObject", &StructuralMetadataKeys::applicationPlugInObject},
        {"applicationReferencedObject", &StructuralMetadataKeys::applicationReferencedObject},
        {"cdciEssenceDescriptor", &StructuralMetadataKeys::cdciEssenceDescriptor},
        {"contentStorage", &StructuralMetadataKeys::contentStorage},
        {"dmSegment", &StructuralMetadataKeys::dmSegment},
        {"dmSourceClip", &StructuralMetadataKeys::dmSourceClip},
        {"essenceContainerData", &StructuralMetadataKeys::essenceContainerData},
        {"fileDescriptor", &StructuralMetadataKeys::fileDescriptor},
        {"genericDataEssenceDescriptor", &StructuralMetadataKeys::genericDataEssenceDescriptor},
        {"genericPictureEssenceDescriptor", &StructuralMetadataKeys::genericPictureEssenceDescriptor},
        {"genericSoundEssenceDescriptor", &StructuralMetadataKeys::genericSoundEssenceDescriptor},
        {"eventTrack", &StructuralMetadataKeys::eventTrack},
        {"identification", &StructuralMetadataKeys::identification},
        {"jpeg2000PictureSubDescriptor", &StructuralMetadataKeys::jpeg2000PictureSubDescriptor},
        {"avcSubDescriptor", &StructuralMetadataKeys::avcSubDescriptor},
        {"materialPackage", &StructuralMetadataKeys::materialPackage},
        {"mpegAudioDescriptor", &StructuralMetadataKeys::mpegAudioDescriptor},
        {"mpeg2VideoDescriptor", &StructuralMetadataKeys::mpeg2VideoDescriptor},
        {"multipleDescriptor", &StructuralMetadataKeys::multipleDescriptor},
        {"networkLocator", &StructuralMetadataKeys::networkLocator},
        {"packageMarkerObject", &StructuralMetadataKeys::packageMarkerObject},
        {"preface", &StructuralMetadataKeys::preface},
        {"rgbaEssenceDescriptor", &StructuralMetadataKeys::rgbaEssenceDescriptor},
        {"sequence", &StructuralMetadataKeys::sequence},
        {"smpte331MTimeDateItemDescriptor", &StructuralMetadataKeys::smpte331MTimeDateItemDescriptor},
        {"sourceClip", &StructuralMetadataKeys::sourceClip},
        {"sourcePackage", &StructuralMetadataKeys::sourcePackage},
        {"staticTrack", &StructuralMetadataKeys::staticTrack},
        {"textLocator", &StructuralMetadataKeys::textLocator},
        {"timecodeComponent", &StructuralMetadataKeys::timecodeComponent},
        {"timelineTrack", &StructuralMetadataKeys::timelineTrack},
        {"unknownChunkSet", &StructuralMetadataKeys::unknownChunkSet},
        {"vbiDataDescriptor", &StructuralMetadataKeys::vbiDataDescriptor},
        {"waveAudioEssenceDescriptor", &StructuralMetadataKeys::waveAudioEssenceDescriptor},
        {"waveAudioPhysicalDescriptor", &StructuralMetadataKeys::waveAudioPhysicalDescriptor},
        {"cryptographicFramework", &StructuralMetadataKeys::cryptographicFramework},
        {"cryptographicContext", &StructuralMetadataKeys::cryptographicContext},
        {"p2_static_framework", &StructuralMetadataKeys::p2_static_framework},
        {"p2_event_framework", &StructuralMetadataKeys::p2_event_framework}};
    // The reference names the same vector on every call and in each source file that includes this
    // header, because the function is inline with external linkage and so has one static. The
    // first call allocates the vector and later ones do not, so a test that counts allocated bytes
    // has to call this once before it starts counting. Concurrent first calls are fine: the
    // language makes one thread build the static while the others wait.
    return entries;
}

/// The property labels, null first.
inline std::vector<LabelEntry> const& propertyLabels()
{
    // null has to stay at index 0: the register test checks its name there and starts its loop at
    // 1. The tests do not depend on the order of the rest, but they do expect 226 entries in
    // total. Each name repeats its function's spelling exactly, as in dateTimeEmbeded, chunckData
    // and mICAlgorithm, so a lookup must use that spelling too. The names linkedTimecodeTrackID
    // and smpte337mDataStreamNumber are also listed in the register test, which allows them
    // another version byte; renaming either here alone would lose that allowance.
    static std::vector<LabelEntry> const entries = {
        {"null", &StructuralMetadataULs::null},
        {"generationUID", &StructuralMetadataULs::generationUID},
        {"objectClass", &StructuralMetadataULs::objectClass},
        {"applicationPlugInBatch", &StructuralMetadataULs::applicationPlugInBatch},
        {"thisGenerationUID", &StructuralMetadataULs::thisGenerationUID},
        {"lastModifiedDate", &StructuralMetadataULs::lastModifiedDate},
        {"version", &StructuralMetadataULs::version},
        {"objectModelVersion", &StructuralMetadataULs::objectModelVersion},
        {"primaryPackage", &StructuralMetadataULs::primaryPackage},
        {"contentStorage", &StructuralMetadataULs::contentStorage},
        {"operationalPattern", &StructuralMetadataULs::operationalPattern},
        {"identificationList", &StructuralMetadataULs::identificationList},
        {"essenceContainers", &StructuralMetadataULs::essenceContainers},
        {"dmSchemes", &StructuralMetadataULs::dmSchemes},
        {"applicationSchemesBatch", &StructuralMetadataULs::applicationSchemesBatch},
        {"isRIPPresent", &StructuralMetadataULs::isRIPPresent},
        {"instanceUID", &StructuralMetadataULs::instanceUID},
        {"linkedPackageUID", &StructuralMetadataULs::linkedPackageUID},
        {"trackID", &StructuralMetadataULs::trackID},
        {"companyName", &StructuralMetadataULs::companyName},
        {"productName", &StructuralMetadataULs::productName},
        {"productVersion", &StructuralMetadataULs::productVersion},
        {"versionString", &StructuralMetadataULs::versionString},
        {"productUID", &StructuralMetadataULs::productUID},
        {"modifiedDate", &StructuralMetadataULs::modifiedDate},
        {"toolkitVersion", &StructuralMetadataULs::toolkitVersion},
        {"platform", &StructuralMetadataULs::platform},
        {"packages", &StructuralMetadataULs::packages},
        {"essenceContainerData", &StructuralMetadataULs::essenceContainerData},
        {"indexSID", &StructuralMetadataULs::indexSID},
        {"bodySID", &StructuralMetadataULs::bodySID},
        {"precedingIndexTable", &StructuralMetadataULs::precedingIndexTable},
        {"singularPartitionUsage", &StructuralMetadataULs::singularPartitionUsage},
        {"followingIndexTable", &StructuralMetadataULs::followingIndexTable},
        {"isSparse", &StructuralMetadataULs::isSparse},
        {"packageUID", &StructuralMetadataULs::packageUID},
        {"packageName", &StructuralMetadataULs::packageName},
        {"packageModifiedDate", &StructuralMetadataULs::packageModifiedDate},
        {"packageCreationDate", &StructuralMetadataULs::packageCreationDate},
        {"baseClass", &StructuralMetadataULs::baseClass},
        {"applicationPlugInInstanceID", &StructuralMetadataULs::applicationPlugInInstanceID},
        {"applicationScheme", &StructuralMetadataULs::applicationScheme},
        {"applicationEnvironmentID", &StructuralMetadataULs::applicationEnvironmentID},
        {"linkedApplicationPlugInInstanceID", &StructuralMetadataULs::linkedApplicationPlugInInstanceID},
        {"linkedDescriptiveFrameworkPlugInID", &StructuralMetadataULs::linkedDescriptiveFrameworkPlugInID},
        {"linkedDescriptiveObjectPlugInID", &StructuralMetadataULs::linkedDescriptiveObjectPlugInID},
        {"tracks", &StructuralMetadataULs::tracks},
        {"linkedTrackID", &StructuralMetadataULs::linkedTrackID},
        {"sampleRate", &StructuralMetadataULs::sampleRate},
        {"containerDuration", &StructuralMetadataULs::containerDuration},
        {"essenceContainer", &StructuralMetadataULs::essenceContainer},
        {"codec", &StructuralMetadataULs::codec},
        {"locators", &StructuralMetadataULs::locators},
        {"subDescriptors", &StructuralMetadataULs::subDescriptors},
        {"urlString", &StructuralMetadataULs::urlString},
        {"locatorName", &StructuralMetadataULs::locatorName},
        {"trackName", &StructuralMetadataULs::trackName},
        {"trackNumber", &StructuralMetadataULs::trackNumber},
        {"editRate", &StructuralMetadataULs::editRate},
        {"origin", &StructuralMetadataULs::origin},
        {"eventEditRate", &StructuralMetadataULs::eventEditRate},
        {"eventOrigin", &StructuralMetadataULs::eventOrigin},
        {"sequence", &StructuralMetadataULs::sequence},
        {"dataDefinition", &StructuralMetadataULs::dataDefinition},
        {"duration", &StructuralMetadataULs::duration},
        {"structuralComponents", &StructuralMetadataULs::structuralComponents},
        {"roundedTimecodeBase", &StructuralMetadataULs::roundedTimecodeBase},
        {"startTimecode", &StructuralMetadataULs::startTimecode},
        {"dropFrame", &StructuralMetadataULs::dropFrame},
        {"tcSampleRate", &StructuralMetadataULs::tcSampleRate},
        {"sourceTimecodeType", &StructuralMetadataULs::sourceTimecodeType},
        {"tcDataStream", &StructuralMetadataULs::tcDataStream},
        {"includeSync", &StructuralMetadataULs::includeSync},
        {"startPosition", &StructuralMetadataULs::startPosition},
        {"sourcePackageID", &StructuralMetadataULs::sourcePackageID},
        {"sourceTrackID", &StructuralMetadataULs::sourceTrackID},
        {"eventStartPosition", &StructuralMetadataULs::eventStartPosition},
        {"eventComment", &StructuralMetadataULs::eventComment},
        {"dmSegmentTrackIDs", &StructuralMetadataULs::dmSegmentTrackIDs},
        {"dmFramework", &StructuralMetadataULs::dmFramework},
        {"descriptiveMetadataPlugInID", &StructuralMetadataULs::descriptiveMetadataPlugInID},
        {"descriptiveMetadataScheme", &StructuralMetadataULs::descriptiveMetadataScheme},
        {"descriptiveMetadataApplicationEnvironmentID", &StructuralMetadataULs::descriptiveMetadataApplicationEnvironmentID},
        {"dmSourceClipTrackIDs", &StructuralMetadataULs::dmSourceClipTrackIDs},
        {"packageMarker", &StructuralMetadataULs::packageMarker},
        {"timebaseReferenceTrackID", &StructuralMetadataULs::timebaseReferenceTrackID},
        {"packageMarkInPosition", &StructuralMetadataULs::packageMarkInPosition},
        {"packageMarkOutPosition", &StructuralMetadataULs::packageMarkOutPosition},
        {"pictureEssenceCoding", &StructuralMetadataULs::pictureEssenceCoding},
        {"storedHeight", &StructuralMetadataULs::storedHeight},
        {"storedWidth", &StructuralMetadataULs::storedWidth},
        {"sampledHeight", &StructuralMetadataULs::sampledHeight},
        {"sampledWidth", &StructuralMetadataULs::sampledWidth},
        {"sampledXOffset", &StructuralMetadataULs::sampledXOffset},
        {"sampledYOffset", &StructuralMetadataULs::sampledYOffset},
        {"displayHeight", &StructuralMetadataULs::displayHeight},
        {"displayWidth", &StructuralMetadataULs::displayWidth},
        {"captureGamma", &StructuralMetadataULs::captureGamma},
        {"displayXOffset", &StructuralMetadataULs::displayXOffset},
        {"displayYOffset", &StructuralMetadataULs::displayYOffset},
        {"frameLayout", &StructuralMetadataULs::frameLayout},
        {"videoLineMap", &StructuralMetadataULs::videoLineMap},
        {"aspectRatio", &StructuralMetadataULs::aspectRatio},
        {"alphaTransparency", &StructuralMetadataULs::alphaTransparency},
        {"imageAlignmentOffset", &StructuralMetadataULs::imageAlignmentOffset},
        {"fieldDominance", &StructuralMetadataULs::fieldDominance},
        {"imageStartOffset", &StructuralMetadataULs::imageStartOffset},
        {"imageEndOffset", &StructuralMetadataULs::imageEndOffset},
        {"signalStandard", &StructuralMetadataULs::signalStandard},
        {"storedF2Offset", &StructuralMetadataULs::storedF2Offset},
        {"displayF2Offset", &StructuralMetadataULs::displayF2Offset},
        {"activeFormatDescriptor", &StructuralMetadataULs::activeFormatDescriptor},
        {"componentDepth", &StructuralMetadataULs::componentDepth},
        {"horizontalSubsampling", &StructuralMetadataULs::horizontalSubsampling},
        {"colorSiting", &StructuralMetadataULs::colorSiting},
        {"blackRefLevel", &StructuralMetadataULs::blackRefLevel},
        {"whiteRefLevel", &StructuralMetadataULs::whiteRefLevel},
        {"colorRange", &StructuralMetadataULs::colorRange},
        {"paddingBits", &StructuralMetadataULs::paddingBits},
        {"verticalSubsampling", &StructuralMetadataULs::verticalSubsampling},
        {"alphaSampleDepth", &StructuralMetadataULs::alphaSampleDepth},
        {"reversedByteOrder", &StructuralMetadataULs::reversedByteOrder},
        {"componentMaxRef", &StructuralMetadataULs::componentMaxRef},
        {"componentMinRef", &StructuralMetadataULs::componentMinRef},
        {"alphaMaxRef", &StructuralMetadataULs::alphaMaxRef},
        {"alphaMinRef", &StructuralMetadataULs::alphaMinRef},
        {"scanningDirection", &StructuralMetadataULs::scanningDirection},
        {"pixelLayout", &StructuralMetadataULs::pixelLayout},
        {"palette", &StructuralMetadataULs::palette},
        {"paletteLayout", &StructuralMetadataULs::paletteLayout},
        {"audioSamplingRate", &StructuralMetadataULs::audioSamplingRate},
        {"quantizationBits", &StructuralMetadataULs::quantizationBits},
        {"lockedUnlocked", &StructuralMetadataULs::lockedUnlocked},
        {"audioRefLevel", &StructuralMetadataULs::audioRefLevel},
        {"electroSpatialFormulation", &StructuralMetadataULs::electroSpatialFormulation},
        {"soundEssenceCompression", &StructuralMetadataULs::soundEssenceCompression},
        {"channelCount", &StructuralMetadataULs::channelCount},
        {"dialNorm", &StructuralMetadataULs::dialNorm},
        {"dateTimeRate", &StructuralMetadataULs::dateTimeRate},
        {"dateTimeDropFrame", &StructuralMetadataULs::dateTimeDropFrame},
        {"dateTimeEmbeded", &StructuralMetadataULs::dateTimeEmbeded},
        {"dateTimeKind", &StructuralMetadataULs::dateTimeKind},
        {"emphasis", &StructuralMetadataULs::emphasis},
        {"blockStartOffset", &StructuralMetadataULs::blockStartOffset},
        {"auxBitsMode", &StructuralMetadataULs::auxBitsMode},
        {"channelStatusMode", &StructuralMetadataULs::channelStatusMode},
        {"fixedChannelStatusData", &StructuralMetadataULs::fixedChannelStatusData},
        {"userDataMode", &StructuralMetadataULs::userDataMode},
        {"fixedUserData", &StructuralMetadataULs::fixedUserData},
        {"linkedTimecodeTrackID", &StructuralMetadataULs::linkedTimecodeTrackID},
        {"smpte337mDataStreamNumber", &StructuralMetadataULs::smpte337mDataStreamNumber},
        {"mpegAudioBitRate", &StructuralMetadataULs::mpegAudioBitRate},
        {"singleSequence", &StructuralMetadataULs::singleSequence},
        {"constantBFrames", &StructuralMetadataULs::constantBFrames},
        {"codedContentType", &StructuralMetadataULs::codedContentType},
        {"lowDelay", &StructuralMetadataULs::lowDelay},
        {"closedGOP", &StructuralMetadataULs::closedGOP},
        {"identicalGOP", &StructuralMetadataULs::identicalGOP},
        {"maxGOP", &StructuralMetadataULs::maxGOP},
        {"bPictureCount", &StructuralMetadataULs::bPictureCount},
        {"bitRate", &StructuralMetadataULs::bitRate},
        {"profileAndLevel", &StructuralMetadataULs::profileAndLevel},
        {"blockAlign", &StructuralMetadataULs::blockAlign},
        {"sequenceOffset", &StructuralMetadataULs::sequenceOffset},
        {"avgBps", &StructuralMetadataULs::avgBps},
        {"channelAssignment", &StructuralMetadataULs::channelAssignment},
        {"peakEnvelopeVersion", &StructuralMetadataULs::peakEnvelopeVersion},
        {"peakEnvelopeFormat", &StructuralMetadataULs::peakEnvelopeFormat},
        {"pointsPerPeakValue", &StructuralMetadataULs::pointsPerPeakValue},
        {"peakEnvelopeBlockSize", &StructuralMetadataULs::peakEnvelopeBlockSize},
        {"peakChannels", &StructuralMetadataULs::peakChannels},
        {"peakFrames", &StructuralMetadataULs::peakFrames},
        {"peakOfPeaksPosition", &StructuralMetadataULs::peakOfPeaksPosition},
        {"peakEnvelopeTimestamp", &StructuralMetadataULs::peakEnvelopeTimestamp},
        {"peakEnvelopeData", &StructuralMetadataULs::peakEnvelopeData},
        {"codingHistory", &StructuralMetadataULs::codingHistory},
        {"fileSecurityReport", &StructuralMetadataULs::fileSecurityReport},
        {"fileSecurityWave", &StructuralMetadataULs::fileSecurityWave},
        {"basicData", &StructuralMetadataULs::basicData},
        {"startModulation", &StructuralMetadataULs::startModulation},
        {"qualityEvent", &StructuralMetadataULs::qualityEvent},
        {"endModulation", &StructuralMetadataULs::endModulation},
        {"qualityParameter", &StructuralMetadataULs::qualityParameter},
        {"operatorComment", &StructuralMetadataULs::operatorComment},
        {"cueSheet", &StructuralMetadataULs::cueSheet},
        {"unknownBWFChunks", &StructuralMetadataULs::unknownBWFChunks},
        {"chunkID", &StructuralMetadataULs::chunkID},
        {"chunkLength", &StructuralMetadataULs::chunkLength},
        {"chunckData", &StructuralMetadataULs::chunckData},
        {"rsiz", &StructuralMetadataULs::rsiz},
        {"xsiz", &StructuralMetadataULs::xsiz},
        {"ysiz", &StructuralMetadataULs::ysiz},
        {"xOsiz", &StructuralMetadataULs::xOsiz},
        {"yOsiz", &StructuralMetadataULs::yOsiz},
        {"xTsiz", &StructuralMetadataULs::xTsiz},
        {"yTsiz", &StructuralMetadataULs::yTsiz},
        {"xTOsiz", &StructuralMetadataULs::xTOsiz},
        {"yTOsiz", &StructuralMetadataULs::yTOsiz},
        {"csiz", &StructuralMetadataULs::csiz},
        {"pictureComponentSizing", &StructuralMetadataULs::pictureComponentSizing},
        {"codingStyleDefault", &StructuralMetadataULs::codingStyleDefault},
        {"quantisationDefault", &StructuralMetadataULs::quantisationDefault},
        {"avcDecodingDelay", &StructuralMetadataULs::avcDecodingDelay},
        {"avcConstantBPictureFlag", &StructuralMetadataULs::avcConstantBPictureFlag},
        {"avcCodedContentKind", &StructuralMetadataULs::avcCodedContentKind},
        {"avcClosedGOPIndicator", &StructuralMetadataULs::avcClosedGOPIndicator},
        {"avcIdenticalGOPIndicator", &StructuralMetadataULs::avcIdenticalGOPIndicator},
        {"avcMaximumGOPSize", &StructuralMetadataULs::avcMaximumGOPSize},
        {"avcMaximumBPictureCount", &StructuralMetadataULs::avcMaximumBPictureCount},
        {"avcMaximumBitrate", &StructuralMetadataULs::avcMaximumBitrate},
        {"avcAverageBitrate", &StructuralMetadataULs::avcAverageBitrate},
        {"avcProfile", &StructuralMetadataULs::avcProfile},
        {"avcProfileConstraint", &StructuralMetadataULs::avcProfileConstraint},
        {"avcLevel", &StructuralMetadataULs::avcLevel},
        {"avcMaximumRefFrames", &StructuralMetadataULs::avcMaximumRefFrames},
        {"avcSequenceParameterSetFlag", &StructuralMetadataULs::avcSequenceParameterSetFlag},
        {"avcPictureParameterSetFlag", &StructuralMetadataULs::avcPictureParameterSetFlag},
        {"contextHolder", &StructuralMetadataULs::contextHolder},
        {"cryptographicContextID", &StructuralMetadataULs::cryptographicContextID},
        {"sourceContainerFormat", &StructuralMetadataULs::sourceContainerFormat},
        {"cipherAlgorithm", &StructuralMetadataULs::cipherAlgorithm},
        {"mICAlgorithm", &StructuralMetadataULs::mICAlgorithm},
        {"cryptographicKeyID", &StructuralMetadataULs::cryptographicKeyID},
        {"dataEssenceCoding", &StructuralMetadataULs::dataEssenceCoding},
        {"descriptor", &StructuralMetadataULs::descriptor},
        {"subDescriptorUIDs", &StructuralMetadataULs::subDescriptorUIDs}};
    // The vector is const, so it never grows or moves, and references and pointers to its entries
    // hold until static objects are destroyed at exit. A name identifies a value only together
    // with its table: contentStorage, essenceContainerData and sequence appear here as property
    // labels and in keys() as set keys.
    return entries;
}

// The labels that say what kind of data something holds, as opposed to the labels of properties
// above. They are a table of their own because their bytes begin differently, with 04 as the fifth
// byte where property labels have 01, so the prefix check on property labels would fail for them.
inline std::vector<LabelEntry> const& dataDefinitions()
{
    // The test compares this list with its expected bytes position by position and name by name.
    // An entry added, removed or moved here needs the same change there, and the total of nine is
    // also written out in the test that counts every value.
    static std::vector<LabelEntry> const entries = {
        {"picture", &DataDefinitionULs::picture},
        {"audio", &DataDefinitionULs::audio},
        {"data", &DataDefinitionULs::data},
        {"descriptiveMetadata", &DataDefinitionULs::descriptiveMetadata},
        {"timecode12MInactive", &DataDefinitionULs::timecode12MInactive},
        {"timecode12MActive", &DataDefinitionULs::timecode12MActive},
        {"timecode309M", &DataDefinitionULs::timecode309M},
        {"auxiliaryData", &DataDefinitionULs::auxiliaryData},
        {"parsedText", &DataDefinitionULs::parsedText}};
    // As with the other tables, the static is ready once the first call returns and is only read
    // afterwards, so threads can walk it at the same time without a lock.
    return entries;
}

// Labels from IndexTablesULs, kept apart from propertyLabels() although they share its first seven
// bytes, 06.0e.2b.34.01.01.01. Keeping them separate leaves the property table's count of 226
// untouched. A test puts both tables in one set of texts, so a label present in both would be
// reported as a duplicate.
inline std::vector<LabelEntry> const& indexTableLabels()
{
    // Eleven entries, compared by position with the expected bytes in the values test, so both
    // lists must keep one order. The names are those of the functions and not of any register; a
    // lookup by another name finds nothing.
    static std::vector<LabelEntry> const entries = {
        {"indexEditRate", &IndexTablesULs::indexEditRate},
        {"indexStartPosition", &IndexTablesULs::indexStartPosition},
        {"indexDuration", &IndexTablesULs::indexDuration},
        {"editUnitByteCount", &IndexTablesULs::editUnitByteCount},
        {"sliceCount", &IndexTablesULs::sliceCount},
        {"positionTableCount", &IndexTablesULs::positionTableCount},
        {"deltaEntryArray", &IndexTablesULs::deltaEntryArray},
        {"indexEntryArray", &IndexTablesULs::indexEntryArray},
        {"singleIndexLocation", &IndexTablesULs::singleIndexLocation},
        {"singleEssenceLocation", &IndexTablesULs::singleEssenceLocation},
        {"forwardIndexDirection", &IndexTablesULs::forwardIndexDirection}};
    // Callers may keep this reference, or a pointer to the vector, for as long as the program's
    // ordinary code runs. The vector is destroyed with the other statics at exit, so the
    // destructor of a static object built before the first call here must not use it.
    return entries;
}

/// The entry of the given name, or null.
template <class T>
Entry<T> const* find(std::vector<Entry<T>> const& entries, std::string const& name)
{
    // Compares the characters, with case, and stops at the first match, so a duplicate name later
    // in the table would not be reached. For example, looking up "preface" in keys() passes 24
    // entries and returns the address of the one at index 24. The pointer leads into the vector
    // that was passed in and not to a copy, so that vector has to outlive it. The tables above do;
    // a temporary vector would not.
    for (Entry<T> const& entry : entries)
        if (name == entry.name)
            return &entry;
    // Reached for an unknown name and for an empty vector. An empty name also ends here with the
    // tables above, since they hold no empty names. The caller has to test the result before using
    // name or get(), because a null result is the only sign that nothing matched.
    return nullptr;
}

} // namespace Catalogues

#endif
