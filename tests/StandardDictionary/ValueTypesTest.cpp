// Every property the structural classes have accessors for is described in
// the standard dictionary by the element kind and the value types those
// accessors expect, and a reference accepts at least the classes they link.
// The table is the one the library's own tests were built on before the
// dictionary came from the registers; a change of the register-to-value-type
// mapping that gives a structural property another class shows here.

#include <Kavrel/KLV/Key.h>
#include <Kavrel/MetaMetadata/MetaCollection.h>
#include <Kavrel/MetaMetadata/MetaReferenceCollection.h>
#include <Kavrel/MetaMetadata/MetaReferenceElement.h>
#include <Kavrel/MetaMetadata/MetaSimpleElement.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/DMS1/DMS1MetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/Types/Identifiers/Identifier.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{

namespace MM = Kavrel::MetaMetadata;
namespace Id = Kavrel::Types::Identifiers;
// Names the properties. Its members are static functions that return a property's label, so
// &U::trackID is a plain function pointer that fits Row::label, and the label is what the
// dictionary is searched by.
typedef Kavrel::Metadata::Structural::StructuralMetadataULs U;
// Names the classes a reference may link, by their keys. Some names exist in U as well and mean
// something else there: in the sequence row &U::sequence is the property that holds the link, and
// &K::sequence is the class at its other end.
typedef Kavrel::Metadata::Structural::StructuralMetadataKeys K;
// Class keys as in K, for the descriptive frameworks. The dmFramework row mixes three of them with
// K::cryptographicFramework in one list, which works because the accessors of both classes have
// the same function type.
typedef Kavrel::Metadata::DMS1::DMS1MetadataKeys D;

// The shape of a property, in four cases that exclude each other. A row states the one it expects
// and kindOf derives the one the dictionary has. The enumerators are unscoped so that the table
// can use them bare, and a failed comparison prints them as numbers: simple is 0, reference 1,
// collection 2 and referenceCollection 3, so a new case put in the middle shifts what those
// messages mean.
enum Kind
{
    // One value that is neither a list nor a link. Row::type is the type of the value itself,
    // itemType is UNKNOWN and targets is empty. A compound value still counts as one: pixelLayout
    // is simple with type RGBA_LAYOUT.
    simple,
    // One link to another set. Row::type tells how it links: WEAK_REFERENCE for primaryPackage,
    // STRONG_REFERENCE for the other rows of this kind. There is no item type, since the link is
    // not in a list, but there is at least one target.
    reference,
    // A list of plain values. Row::type is the container, BATCH or ARRAY, and itemType is what it
    // holds: videoLineMap is an ARRAY of INT32, dmSegmentTrackIDs a BATCH of UINT32. The items
    // link nothing, so targets stays empty.
    collection,
    // A list of links, which fills every field of a row: the container in type, STRONG_REFERENCE
    // in itemType and the linked classes in targets. The packages row, for one, is a BATCH of
    // strong references to material and source packages.
    referenceCollection
};

// What is expected of one property. The rows are brace-initialised by position, so the order of
// the fields here is the order of the columns in the table. type and itemType have the same C++
// type: exchanging them, here or in a row, still compiles and shows up only when the test runs.
struct Row
{
    // Used for the trace of a failure and for nothing else; the lookup goes by label. A misspelt
    // name would therefore not fail the test, but would send the reader of a failure to the wrong
    // property. It points to a string literal, so nothing has to own it.
    char const* name;
    // The accessor itself and not the label it returns. Building the table at program start thus
    // calls no accessor; the call is made in the test, row by row, after static initialisation of
    // the table is done.
    Kavrel::Types::UniversalLabel const& (*label)();
    // Compared with what kindOf makes of the element's class. It has to agree with the three
    // fields below: a reference kind comes with targets, a collection kind with an item type.
    Kind kind;
    // The outer type of the property, compared with dataType(). For the two collection kinds this
    // is BATCH or ARRAY and not the type of the items: essenceContainers has BATCH here and UL in
    // the next field.
    Id::Identifier type;
    // The type of one item in a collection, compared with dataSubType(). UNKNOWN stands for "not a
    // collection" and is checked like any other value, so a property with UNKNOWN here fails if
    // the dictionary describes it as a collection of, say, UL.
    Id::Identifier itemType;
    // The classes a reference has to accept, as key accessors that are called in the test. The
    // list is a lower bound: a class the dictionary accepts beyond it goes unreported, and an
    // empty list checks nothing. Whoever lets a structural accessor link one more class adds its
    // key here, or the dictionary may refuse that class without a failure.
    std::vector<Kavrel::KLV::Key const& (*)()> targets;
};

// Each row is checked on its own, so their order has no meaning, but their number is asserted in
// the test and changes with every row added or removed. Lists that look alike can differ on
// purpose of the check: descriptor names fifteen classes, subDescriptorUIDs the same ones without
// waveAudioPhysicalDescriptor. Copying one over the other would change what is demanded of the
// dictionary.
std::vector<Row> const rows = {
    {"generationUID", &U::generationUID, simple, Id::UUID, Id::UNKNOWN, {}},
    {"objectClass", &U::objectClass, simple, Id::UL, Id::UNKNOWN, {}},
    {"applicationPlugInBatch", &U::applicationPlugInBatch, referenceCollection, Id::BATCH, Id::STRONG_REFERENCE, {&K::applicationPlugInObject}},
    {"thisGenerationUID", &U::thisGenerationUID, simple, Id::UUID, Id::UNKNOWN, {}},
    {"lastModifiedDate", &U::lastModifiedDate, simple, Id::TIMESTAMP_TYPE, Id::UNKNOWN, {}},
    {"version", &U::version, simple, Id::VERSION_TYPE, Id::UNKNOWN, {}},
    {"objectModelVersion", &U::objectModelVersion, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"primaryPackage", &U::primaryPackage, reference, Id::WEAK_REFERENCE, Id::UNKNOWN, {&K::materialPackage, &K::sourcePackage}},
    {"contentStorage", &U::contentStorage, reference, Id::STRONG_REFERENCE, Id::UNKNOWN, {&K::contentStorage}},
    {"operationalPattern", &U::operationalPattern, simple, Id::UL, Id::UNKNOWN, {}},
    {"identificationList", &U::identificationList, referenceCollection, Id::ARRAY, Id::STRONG_REFERENCE, {&K::identification}},
    {"essenceContainers", &U::essenceContainers, collection, Id::BATCH, Id::UL, {}},
    {"dmSchemes", &U::dmSchemes, collection, Id::BATCH, Id::UL, {}},
    {"applicationSchemesBatch", &U::applicationSchemesBatch, collection, Id::BATCH, Id::UL, {}},
    {"isRIPPresent", &U::isRIPPresent, simple, Id::BOOLEAN, Id::UNKNOWN, {}},
    {"instanceUID", &U::instanceUID, simple, Id::UUID, Id::UNKNOWN, {}},
    {"linkedPackageUID", &U::linkedPackageUID, simple, Id::UMID32, Id::UNKNOWN, {}},
    {"trackID", &U::trackID, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"companyName", &U::companyName, simple, Id::UTF16_CHAR_STRING, Id::UNKNOWN, {}},
    {"productName", &U::productName, simple, Id::UTF16_CHAR_STRING, Id::UNKNOWN, {}},
    {"productVersion", &U::productVersion, simple, Id::PRODUCT_VERSION_TYPE, Id::UNKNOWN, {}},
    {"versionString", &U::versionString, simple, Id::UTF16_CHAR_STRING, Id::UNKNOWN, {}},
    {"productUID", &U::productUID, simple, Id::UUID, Id::UNKNOWN, {}},
    {"modifiedDate", &U::modifiedDate, simple, Id::TIMESTAMP_TYPE, Id::UNKNOWN, {}},
    {"toolkitVersion", &U::toolkitVersion, simple, Id::PRODUCT_VERSION_TYPE, Id::UNKNOWN, {}},
    {"platform", &U::platform, simple, Id::UTF16_CHAR_STRING, Id::UNKNOWN, {}},
    {"packages", &U::packages, referenceCollection, Id::BATCH, Id::STRONG_REFERENCE, {&K::materialPackage, &K::sourcePackage}},
    {"essenceContainerData", &U::essenceContainerData, referenceCollection, Id::BATCH, Id::STRONG_REFERENCE, {&K::essenceContainerData}},
    {"indexSID", &U::indexSID, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"bodySID", &U::bodySID, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"precedingIndexTable", &U::precedingIndexTable, simple, Id::BOOLEAN, Id::UNKNOWN, {}},
    {"singularPartitionUsage", &U::singularPartitionUsage, simple, Id::BOOLEAN, Id::UNKNOWN, {}},
    {"followingIndexTable", &U::followingIndexTable, simple, Id::BOOLEAN, Id::UNKNOWN, {}},
    {"isSparse", &U::isSparse, simple, Id::BOOLEAN, Id::UNKNOWN, {}},
    {"packageUID", &U::packageUID, simple, Id::UMID32, Id::UNKNOWN, {}},
    {"packageName", &U::packageName, simple, Id::UTF16_CHAR_STRING, Id::UNKNOWN, {}},
    {"packageModifiedDate", &U::packageModifiedDate, simple, Id::TIMESTAMP_TYPE, Id::UNKNOWN, {}},
    {"packageCreationDate", &U::packageCreationDate, simple, Id::TIMESTAMP_TYPE, Id::UNKNOWN, {}},
    {"baseClass", &U::baseClass, simple, Id::UL, Id::UNKNOWN, {}},
    {"applicationPlugInInstanceID", &U::applicationPlugInInstanceID, simple, Id::UUID, Id::UNKNOWN, {}},
    {"applicationScheme", &U::applicationScheme, simple, Id::UL, Id::UNKNOWN, {}},
    {"applicationEnvironmentID", &U::applicationEnvironmentID, simple, Id::UTF16_CHAR_STRING, Id::UNKNOWN, {}},
    {"linkedApplicationPlugInInstanceID", &U::linkedApplicationPlugInInstanceID, simple, Id::UUID, Id::UNKNOWN, {}},
    {"linkedDescriptiveFrameworkPlugInID", &U::linkedDescriptiveFrameworkPlugInID, simple, Id::UUID, Id::UNKNOWN, {}},
    {"linkedDescriptiveObjectPlugInID", &U::linkedDescriptiveObjectPlugInID, simple, Id::UUID, Id::UNKNOWN, {}},
    {"tracks", &U::tracks, referenceCollection, Id::ARRAY, Id::STRONG_REFERENCE, {&K::timelineTrack, &K::eventTrack, &K::staticTrack}},
    {"linkedTrackID", &U::linkedTrackID, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"sampleRate", &U::sampleRate, simple, Id::RATIONAL, Id::UNKNOWN, {}},
    {"containerDuration", &U::containerDuration, simple, Id::LENGTH, Id::UNKNOWN, {}},
    {"essenceContainer", &U::essenceContainer, simple, Id::UL, Id::UNKNOWN, {}},
    {"codec", &U::codec, simple, Id::UL, Id::UNKNOWN, {}},
    {"locators", &U::locators, referenceCollection, Id::ARRAY, Id::STRONG_REFERENCE, {&K::networkLocator, &K::textLocator}},
    {"subDescriptors", &U::subDescriptors, referenceCollection, Id::ARRAY, Id::STRONG_REFERENCE, {&K::avcSubDescriptor, &K::jpeg2000PictureSubDescriptor}},
    {"urlString", &U::urlString, simple, Id::UTF16_CHAR_STRING, Id::UNKNOWN, {}},
    {"locatorName", &U::locatorName, simple, Id::UTF16_CHAR_STRING, Id::UNKNOWN, {}},
    {"trackName", &U::trackName, simple, Id::UTF16_CHAR_STRING, Id::UNKNOWN, {}},
    {"trackNumber", &U::trackNumber, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"editRate", &U::editRate, simple, Id::RATIONAL, Id::UNKNOWN, {}},
    {"origin", &U::origin, simple, Id::POSITION, Id::UNKNOWN, {}},
    {"eventEditRate", &U::eventEditRate, simple, Id::RATIONAL, Id::UNKNOWN, {}},
    {"eventOrigin", &U::eventOrigin, simple, Id::POSITION, Id::UNKNOWN, {}},
    {"sequence", &U::sequence, reference, Id::STRONG_REFERENCE, Id::UNKNOWN, {&K::sequence}},
    {"dataDefinition", &U::dataDefinition, simple, Id::UL, Id::UNKNOWN, {}},
    {"duration", &U::duration, simple, Id::LENGTH, Id::UNKNOWN, {}},
    {"structuralComponents", &U::structuralComponents, referenceCollection, Id::ARRAY, Id::STRONG_REFERENCE, {&K::sourceClip, &K::dmSourceClip, &K::fillerObject, &K::timecodeComponent, &K::dmSegment}},
    {"roundedTimecodeBase", &U::roundedTimecodeBase, simple, Id::UINT16, Id::UNKNOWN, {}},
    {"startTimecode", &U::startTimecode, simple, Id::POSITION, Id::UNKNOWN, {}},
    {"dropFrame", &U::dropFrame, simple, Id::BOOLEAN, Id::UNKNOWN, {}},
    {"tcSampleRate", &U::tcSampleRate, simple, Id::RATIONAL, Id::UNKNOWN, {}},
    {"sourceTimecodeType", &U::sourceTimecodeType, simple, Id::INT32, Id::UNKNOWN, {}},
    {"tcDataStream", &U::tcDataStream, simple, Id::DATA_STREAM, Id::UNKNOWN, {}},
    {"includeSync", &U::includeSync, simple, Id::BOOLEAN, Id::UNKNOWN, {}},
    {"startPosition", &U::startPosition, simple, Id::POSITION, Id::UNKNOWN, {}},
    {"sourcePackageID", &U::sourcePackageID, simple, Id::UMID32, Id::UNKNOWN, {}},
    {"sourceTrackID", &U::sourceTrackID, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"eventStartPosition", &U::eventStartPosition, simple, Id::POSITION, Id::UNKNOWN, {}},
    {"eventComment", &U::eventComment, simple, Id::UTF16_CHAR_STRING, Id::UNKNOWN, {}},
    {"dmSegmentTrackIDs", &U::dmSegmentTrackIDs, collection, Id::BATCH, Id::UINT32, {}},
    {"dmFramework", &U::dmFramework, reference, Id::STRONG_REFERENCE, Id::UNKNOWN, {&D::productionFramework, &D::clipFramework, &D::sceneFramework, &K::cryptographicFramework}},
    {"descriptiveMetadataPlugInID", &U::descriptiveMetadataPlugInID, simple, Id::UUID, Id::UNKNOWN, {}},
    {"descriptiveMetadataScheme", &U::descriptiveMetadataScheme, simple, Id::UL, Id::UNKNOWN, {}},
    {"descriptiveMetadataApplicationEnvironmentID", &U::descriptiveMetadataApplicationEnvironmentID, simple, Id::UTF16_CHAR_STRING, Id::UNKNOWN, {}},
    {"dmSourceClipTrackIDs", &U::dmSourceClipTrackIDs, collection, Id::BATCH, Id::UINT32, {}},
    {"packageMarker", &U::packageMarker, reference, Id::STRONG_REFERENCE, Id::UNKNOWN, {&K::packageMarkerObject}},
    {"timebaseReferenceTrackID", &U::timebaseReferenceTrackID, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"packageMarkInPosition", &U::packageMarkInPosition, simple, Id::POSITION, Id::UNKNOWN, {}},
    {"packageMarkOutPosition", &U::packageMarkOutPosition, simple, Id::POSITION, Id::UNKNOWN, {}},
    {"pictureEssenceCoding", &U::pictureEssenceCoding, simple, Id::UL, Id::UNKNOWN, {}},
    {"storedHeight", &U::storedHeight, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"storedWidth", &U::storedWidth, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"sampledHeight", &U::sampledHeight, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"sampledWidth", &U::sampledWidth, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"sampledXOffset", &U::sampledXOffset, simple, Id::INT32, Id::UNKNOWN, {}},
    {"sampledYOffset", &U::sampledYOffset, simple, Id::INT32, Id::UNKNOWN, {}},
    {"displayHeight", &U::displayHeight, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"displayWidth", &U::displayWidth, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"captureGamma", &U::captureGamma, simple, Id::UL, Id::UNKNOWN, {}},
    {"displayXOffset", &U::displayXOffset, simple, Id::INT32, Id::UNKNOWN, {}},
    {"displayYOffset", &U::displayYOffset, simple, Id::INT32, Id::UNKNOWN, {}},
    {"frameLayout", &U::frameLayout, simple, Id::UINT8, Id::UNKNOWN, {}},
    {"videoLineMap", &U::videoLineMap, collection, Id::ARRAY, Id::INT32, {}},
    {"aspectRatio", &U::aspectRatio, simple, Id::RATIONAL, Id::UNKNOWN, {}},
    {"alphaTransparency", &U::alphaTransparency, simple, Id::UINT8, Id::UNKNOWN, {}},
    {"imageAlignmentOffset", &U::imageAlignmentOffset, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"fieldDominance", &U::fieldDominance, simple, Id::UINT8, Id::UNKNOWN, {}},
    {"imageStartOffset", &U::imageStartOffset, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"imageEndOffset", &U::imageEndOffset, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"signalStandard", &U::signalStandard, simple, Id::SIGNAL_STANDARD, Id::UNKNOWN, {}},
    {"storedF2Offset", &U::storedF2Offset, simple, Id::INT32, Id::UNKNOWN, {}},
    {"displayF2Offset", &U::displayF2Offset, simple, Id::INT32, Id::UNKNOWN, {}},
    {"activeFormatDescriptor", &U::activeFormatDescriptor, simple, Id::UINT8, Id::UNKNOWN, {}},
    {"componentDepth", &U::componentDepth, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"horizontalSubsampling", &U::horizontalSubsampling, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"colorSiting", &U::colorSiting, simple, Id::UINT8, Id::UNKNOWN, {}},
    {"blackRefLevel", &U::blackRefLevel, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"whiteRefLevel", &U::whiteRefLevel, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"colorRange", &U::colorRange, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"paddingBits", &U::paddingBits, simple, Id::INT16, Id::UNKNOWN, {}},
    {"verticalSubsampling", &U::verticalSubsampling, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"alphaSampleDepth", &U::alphaSampleDepth, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"reversedByteOrder", &U::reversedByteOrder, simple, Id::BOOLEAN, Id::UNKNOWN, {}},
    {"componentMaxRef", &U::componentMaxRef, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"componentMinRef", &U::componentMinRef, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"alphaMaxRef", &U::alphaMaxRef, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"alphaMinRef", &U::alphaMinRef, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"scanningDirection", &U::scanningDirection, simple, Id::ORIENTATION, Id::UNKNOWN, {}},
    {"pixelLayout", &U::pixelLayout, simple, Id::RGBA_LAYOUT, Id::UNKNOWN, {}},
    {"palette", &U::palette, simple, Id::DATA_VALUE, Id::UNKNOWN, {}},
    {"paletteLayout", &U::paletteLayout, simple, Id::RGBA_LAYOUT, Id::UNKNOWN, {}},
    {"audioSamplingRate", &U::audioSamplingRate, simple, Id::RATIONAL, Id::UNKNOWN, {}},
    {"quantizationBits", &U::quantizationBits, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"lockedUnlocked", &U::lockedUnlocked, simple, Id::BOOLEAN, Id::UNKNOWN, {}},
    {"audioRefLevel", &U::audioRefLevel, simple, Id::INT8, Id::UNKNOWN, {}},
    {"electroSpatialFormulation", &U::electroSpatialFormulation, simple, Id::UINT8, Id::UNKNOWN, {}},
    {"soundEssenceCompression", &U::soundEssenceCompression, simple, Id::UL, Id::UNKNOWN, {}},
    {"channelCount", &U::channelCount, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"dialNorm", &U::dialNorm, simple, Id::INT8, Id::UNKNOWN, {}},
    {"dateTimeRate", &U::dateTimeRate, simple, Id::RATIONAL, Id::UNKNOWN, {}},
    {"dateTimeDropFrame", &U::dateTimeDropFrame, simple, Id::BOOLEAN, Id::UNKNOWN, {}},
    {"dateTimeEmbeded", &U::dateTimeEmbeded, simple, Id::BOOLEAN, Id::UNKNOWN, {}},
    {"dateTimeKind", &U::dateTimeKind, simple, Id::UL, Id::UNKNOWN, {}},
    {"emphasis", &U::emphasis, simple, Id::UINT8, Id::UNKNOWN, {}},
    {"blockStartOffset", &U::blockStartOffset, simple, Id::UINT16, Id::UNKNOWN, {}},
    {"auxBitsMode", &U::auxBitsMode, simple, Id::UINT8, Id::UNKNOWN, {}},
    {"channelStatusMode", &U::channelStatusMode, collection, Id::ARRAY, Id::UINT8, {}},
    {"fixedChannelStatusData", &U::fixedChannelStatusData, collection, Id::ARRAY, Id::DATA_STREAM, {}},
    {"userDataMode", &U::userDataMode, collection, Id::ARRAY, Id::UINT8, {}},
    {"fixedUserData", &U::fixedUserData, collection, Id::ARRAY, Id::DATA_STREAM, {}},
    {"linkedTimecodeTrackID", &U::linkedTimecodeTrackID, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"smpte337mDataStreamNumber", &U::smpte337mDataStreamNumber, simple, Id::UINT8, Id::UNKNOWN, {}},
    {"mpegAudioBitRate", &U::mpegAudioBitRate, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"singleSequence", &U::singleSequence, simple, Id::BOOLEAN, Id::UNKNOWN, {}},
    {"constantBFrames", &U::constantBFrames, simple, Id::BOOLEAN, Id::UNKNOWN, {}},
    {"codedContentType", &U::codedContentType, simple, Id::UINT8, Id::UNKNOWN, {}},
    {"lowDelay", &U::lowDelay, simple, Id::BOOLEAN, Id::UNKNOWN, {}},
    {"closedGOP", &U::closedGOP, simple, Id::BOOLEAN, Id::UNKNOWN, {}},
    {"identicalGOP", &U::identicalGOP, simple, Id::BOOLEAN, Id::UNKNOWN, {}},
    {"maxGOP", &U::maxGOP, simple, Id::UINT16, Id::UNKNOWN, {}},
    {"bPictureCount", &U::bPictureCount, simple, Id::UINT16, Id::UNKNOWN, {}},
    {"bitRate", &U::bitRate, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"profileAndLevel", &U::profileAndLevel, simple, Id::UINT8, Id::UNKNOWN, {}},
    {"blockAlign", &U::blockAlign, simple, Id::UINT16, Id::UNKNOWN, {}},
    {"sequenceOffset", &U::sequenceOffset, simple, Id::UINT8, Id::UNKNOWN, {}},
    {"avgBps", &U::avgBps, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"channelAssignment", &U::channelAssignment, simple, Id::UL, Id::UNKNOWN, {}},
    {"peakEnvelopeVersion", &U::peakEnvelopeVersion, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"peakEnvelopeFormat", &U::peakEnvelopeFormat, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"pointsPerPeakValue", &U::pointsPerPeakValue, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"peakEnvelopeBlockSize", &U::peakEnvelopeBlockSize, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"peakChannels", &U::peakChannels, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"peakFrames", &U::peakFrames, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"peakOfPeaksPosition", &U::peakOfPeaksPosition, simple, Id::POSITION, Id::UNKNOWN, {}},
    {"peakEnvelopeTimestamp", &U::peakEnvelopeTimestamp, simple, Id::TIMESTAMP_TYPE, Id::UNKNOWN, {}},
    {"peakEnvelopeData", &U::peakEnvelopeData, simple, Id::DATA_STREAM, Id::UNKNOWN, {}},
    {"codingHistory", &U::codingHistory, simple, Id::UTF16_CHAR_STRING, Id::UNKNOWN, {}},
    {"fileSecurityReport", &U::fileSecurityReport, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"fileSecurityWave", &U::fileSecurityWave, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"basicData", &U::basicData, simple, Id::UTF16_CHAR_STRING, Id::UNKNOWN, {}},
    {"startModulation", &U::startModulation, simple, Id::UTF16_CHAR_STRING, Id::UNKNOWN, {}},
    {"qualityEvent", &U::qualityEvent, simple, Id::UTF16_CHAR_STRING, Id::UNKNOWN, {}},
    {"endModulation", &U::endModulation, simple, Id::UTF16_CHAR_STRING, Id::UNKNOWN, {}},
    {"qualityParameter", &U::qualityParameter, simple, Id::UTF16_CHAR_STRING, Id::UNKNOWN, {}},
    {"operatorComment", &U::operatorComment, simple, Id::UTF16_CHAR_STRING, Id::UNKNOWN, {}},
    {"cueSheet", &U::cueSheet, simple, Id::UTF16_CHAR_STRING, Id::UNKNOWN, {}},
    {"unknownBWFChunks", &U::unknownBWFChunks, referenceCollection, Id::ARRAY, Id::STRONG_REFERENCE, {&K::unknownChunkSet}},
    {"chunkID", &U::chunkID, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"chunkLength", &U::chunkLength, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"chunckData", &U::chunckData, simple, Id::DATA_STREAM, Id::UNKNOWN, {}},
    {"rsiz", &U::rsiz, simple, Id::UINT16, Id::UNKNOWN, {}},
    {"xsiz", &U::xsiz, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"ysiz", &U::ysiz, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"xOsiz", &U::xOsiz, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"yOsiz", &U::yOsiz, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"xTsiz", &U::xTsiz, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"yTsiz", &U::yTsiz, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"xTOsiz", &U::xTOsiz, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"yTOsiz", &U::yTOsiz, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"csiz", &U::csiz, simple, Id::UINT16, Id::UNKNOWN, {}},
    {"pictureComponentSizing", &U::pictureComponentSizing, collection, Id::ARRAY, Id::J2K_PICTURE_COMPONENT_TYPE, {}},
    {"codingStyleDefault", &U::codingStyleDefault, simple, Id::J2K_CODING_STYLE_DEFAULT, Id::UNKNOWN, {}},
    {"quantisationDefault", &U::quantisationDefault, simple, Id::J2K_QUANTISATION_DEFAULT, Id::UNKNOWN, {}},
    {"avcDecodingDelay", &U::avcDecodingDelay, simple, Id::UINT8, Id::UNKNOWN, {}},
    {"avcConstantBPictureFlag", &U::avcConstantBPictureFlag, simple, Id::BOOLEAN, Id::UNKNOWN, {}},
    {"avcCodedContentKind", &U::avcCodedContentKind, simple, Id::UINT8, Id::UNKNOWN, {}},
    {"avcClosedGOPIndicator", &U::avcClosedGOPIndicator, simple, Id::BOOLEAN, Id::UNKNOWN, {}},
    {"avcIdenticalGOPIndicator", &U::avcIdenticalGOPIndicator, simple, Id::BOOLEAN, Id::UNKNOWN, {}},
    {"avcMaximumGOPSize", &U::avcMaximumGOPSize, simple, Id::UINT16, Id::UNKNOWN, {}},
    {"avcMaximumBPictureCount", &U::avcMaximumBPictureCount, simple, Id::UINT16, Id::UNKNOWN, {}},
    {"avcMaximumBitrate", &U::avcMaximumBitrate, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"avcAverageBitrate", &U::avcAverageBitrate, simple, Id::UINT32, Id::UNKNOWN, {}},
    {"avcProfile", &U::avcProfile, simple, Id::UINT8, Id::UNKNOWN, {}},
    {"avcProfileConstraint", &U::avcProfileConstraint, simple, Id::UINT8, Id::UNKNOWN, {}},
    {"avcLevel", &U::avcLevel, simple, Id::UINT8, Id::UNKNOWN, {}},
    {"avcMaximumRefFrames", &U::avcMaximumRefFrames, simple, Id::UINT8, Id::UNKNOWN, {}},
    {"avcSequenceParameterSetFlag", &U::avcSequenceParameterSetFlag, simple, Id::UINT8, Id::UNKNOWN, {}},
    {"avcPictureParameterSetFlag", &U::avcPictureParameterSetFlag, simple, Id::UINT8, Id::UNKNOWN, {}},
    {"contextHolder", &U::contextHolder, reference, Id::STRONG_REFERENCE, Id::UNKNOWN, {&K::cryptographicContext}},
    {"cryptographicContextID", &U::cryptographicContextID, simple, Id::UUID, Id::UNKNOWN, {}},
    {"sourceContainerFormat", &U::sourceContainerFormat, simple, Id::UL, Id::UNKNOWN, {}},
    {"cipherAlgorithm", &U::cipherAlgorithm, simple, Id::UL, Id::UNKNOWN, {}},
    {"mICAlgorithm", &U::mICAlgorithm, simple, Id::UL, Id::UNKNOWN, {}},
    {"cryptographicKeyID", &U::cryptographicKeyID, simple, Id::UUID, Id::UNKNOWN, {}},
    {"dataEssenceCoding", &U::dataEssenceCoding, simple, Id::UL, Id::UNKNOWN, {}},
    {"descriptor", &U::descriptor, reference, Id::STRONG_REFERENCE, Id::UNKNOWN, {&K::fileDescriptor, &K::genericPictureEssenceDescriptor, &K::cdciEssenceDescriptor, &K::rgbaEssenceDescriptor, &K::mpeg2VideoDescriptor, &K::genericSoundEssenceDescriptor, &K::waveAudioEssenceDescriptor, &K::aes3AudioEssenceDescriptor, &K::mpegAudioDescriptor, &K::genericDataEssenceDescriptor, &K::ancPacketsDescriptor, &K::vbiDataDescriptor, &K::multipleDescriptor, &K::smpte331MTimeDateItemDescriptor, &K::waveAudioPhysicalDescriptor}},
    {"subDescriptorUIDs", &U::subDescriptorUIDs, referenceCollection, Id::ARRAY, Id::STRONG_REFERENCE, {&K::fileDescriptor, &K::genericPictureEssenceDescriptor, &K::cdciEssenceDescriptor, &K::rgbaEssenceDescriptor, &K::mpeg2VideoDescriptor, &K::genericSoundEssenceDescriptor, &K::waveAudioEssenceDescriptor, &K::aes3AudioEssenceDescriptor, &K::mpegAudioDescriptor, &K::genericDataEssenceDescriptor, &K::ancPacketsDescriptor, &K::vbiDataDescriptor, &K::multipleDescriptor, &K::smpte331MTimeDateItemDescriptor}},
};

// Derives the kind from the run-time class of the element by trying one cast after another; the
// first that succeeds decides. The casts are on pointers, so a class that does not fit gives null
// and the next is tried, where a cast on the reference would throw std::bad_cast.
Kind kindOf(MM::MetaElement const& element)
{
    // Asked first because it is the narrowest case. A dynamic_cast succeeds for a base class too,
    // so an element that is a list and holds references could also answer to one of the broader
    // questions below; asked later, it might be reported as a plain collection or a single
    // reference.
    if (dynamic_cast<MM::MetaReferenceCollection const*>(&element) != nullptr)
        return referenceCollection;
    // Reached only by elements that are not reference collections, so success here means a list of
    // plain values, such as essenceContainers with its labels.
    if (dynamic_cast<MM::MetaCollection const*>(&element) != nullptr)
        return collection;
    // What is left for this cast is a single link, such as contentStorage or primaryPackage.
    // Strong and weak references give the same kind; the comparison of dataType() in the test
    // tells them apart.
    if (dynamic_cast<MM::MetaReferenceElement const*>(&element) != nullptr)
        return reference;
    // The remainder, not the result of a cast: whatever is none of the three classes above counts
    // as simple. A new element class in the library that needs a kind of its own therefore needs
    // its own question before this line, or it is reported as simple.
    return simple;
}

// Looks up every row's label in the dictionary and compares what it finds in four steps: the kind,
// the outer type, the item type and the accepted classes. The direction is from the table to the
// dictionary, so a property the dictionary has and the table lacks is not noticed. Mismatches are
// EXPECTs and let the loop go on, so one run can list many of them; the two ASSERTs guard what the
// rest depends on.
TEST(StandardDictionaryValueTypes, EveryStructuralPropertyHasTheKindAndTypesItsAccessorsExpect)
{
    // Fetched once and held until the test ends, because the loop works with raw element pointers
    // obtained through it.
    Kavrel::Templates::SharedPtr<MM::Dictionary> const dictionary = MM::standardDictionary();
    // The loop can only judge the rows that are there; this line notices when one has been
    // dropped. It is to be changed together with the table: a row more makes 226, and until the
    // number here follows, the test ends before it looks at any property.
    ASSERT_EQ(rows.size(), 225u);
    // By reference, since a copy of a Row would copy its vector of targets on each turn.
    for (Row const& row : rows)
    {
        // Adds the property's name to each failure reported until the end of this turn. The checks
        // below are the same code for every row, so without it a failure would show two differing
        // values and not whose they are.
        SCOPED_TRACE(row.name);
        // The label accessor is called here and its result is the search key. A null pointer means
        // the dictionary has no element under that label.
        MM::MetaElement const* element = dictionary->findMetaElement(row.label());
        // Has to be an ASSERT, as the next line dereferences the pointer. It leaves the whole test
        // and not just this turn, so after one missing property the rows behind it are not checked
        // in that run.
        ASSERT_NE(element, nullptr);
        // A wrong kind often brings further failures with it. If tracks were described as a simple
        // value, the item type and each of its three targets would fail as well, so this is the
        // one to read first.
        EXPECT_EQ(kindOf(*element), row.kind);
        // For a collection this compares the container only: a BATCH that should be an ARRAY fails
        // here, a wrong type of its items two lines on.
        EXPECT_EQ(element->dataType(), row.type);
        // Null for an element that has no item type to give. The cast asks for a collection in
        // general, so that plain collections and reference collections are read the same way.
        auto const* items = dynamic_cast<MM::MetaCollectionElement const*>(element);
        // Null is turned into UNKNOWN, which lets one comparison serve all rows. For trackID the
        // cast gives null and UNKNOWN equals the row's UNKNOWN; for dmSegmentTrackIDs
        // dataSubType() has to give UINT32. The test for null comes first, so dataSubType() is not
        // called without an object.
        EXPECT_EQ(items == nullptr ? Id::UNKNOWN : items->dataSubType(), row.itemType);
        // The common view of whatever can link other sets, used for single references and
        // reference collections alike; null for an element that links nothing.
        auto const* holder = dynamic_cast<MM::MetaReferenceHolder const*>(element);
        // A named vector, so that begin() and end() in the loop below belong to the same object
        // whatever allowedMetadataSets() returns. For an element that is no holder it is empty:
        // that is harmless to a row without targets, while a row that has some then fails for each
        // of them.
        std::vector<Kavrel::KLV::Key> const accepted =
            holder == nullptr ? std::vector<Kavrel::KLV::Key>() : holder->allowedMetadataSets();
        // Asks for each expected class whether it is among the accepted ones, and not whether the
        // two lists are equal. For primaryPackage both materialPackage and sourcePackage have to
        // be found, in any order, and further keys in accepted do no harm. As an EXPECT it reports
        // each refused class of a row and not just the first.
        for (auto target : row.targets)
            EXPECT_NE(std::find(accepted.begin(), accepted.end(), target()), accepted.end())
                << "a reference that refuses a class its accessors link";
    }
}

} // namespace
