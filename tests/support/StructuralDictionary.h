#ifndef KAVREL_TESTS_SUPPORT_STRUCTURALDICTIONARY_H
#define KAVREL_TESTS_SUPPORT_STRUCTURALDICTIONARY_H

// The SMPTE 377M structural model as one table, and the meta-dictionary built
// from it, for every test, benchmark and fuzz target that reads or writes
// header metadata. The library ships no dictionary; this is the one its own
// tests use.
//
// One row per property (label, type, element kind, reference targets, static
// local tag) and one row per set class, each class listing all its properties,
// those a SMPTE class inherits included: the meta-dictionary has no
// inheritance. Required status belongs to the class row, since one property
// can be required in one class and optional in another.
//
//     Kavrel::Templates::SharedPtr<Kavrel::MetaMetadata::Dictionary> d = StructuralDictionary::shared();
//     d->find(StructuralDictionary::key(StructuralDictionary::SetClass::preface));
//     StructuralDictionary::label(StructuralDictionary::Property::instanceUID);

#include <Kavrel/KLV/Key.h>
#include <Kavrel/MetaMetadata/AttributeRequiredStatus.h>
#include <Kavrel/MetaMetadata/Dictionary.h>
#include <Kavrel/Templates/SharedPtr.h>
#include <Kavrel/Types/Identifiers/Identifier.h>
#include <Kavrel/Types/LocalTag.h>
#include <Kavrel/Types/UniversalLabel.h>

#include <array>
#include <vector>

namespace StructuralDictionary
{

typedef std::array<unsigned char, 16> Bytes16;

/// Every structural property label, in the order of the label catalogue.
enum class Property : unsigned int
{
    generationUID,
    objectClass,
    applicationPlugInBatch,
    thisGenerationUID,
    lastModifiedDate,
    version,
    objectModelVersion,
    primaryPackage,
    contentStorage,
    operationalPattern,
    identificationList,
    essenceContainers,
    dmSchemes,
    applicationSchemesBatch,
    isRIPPresent,
    instanceUID,
    linkedPackageUID,
    trackID,
    companyName,
    productName,
    productVersion,
    versionString,
    productUID,
    modifiedDate,
    toolkitVersion,
    platform,
    packages,
    essenceContainerData,
    indexSID,
    bodySID,
    precedingIndexTable,
    singularPartitionUsage,
    followingIndexTable,
    isSparse,
    packageUID,
    packageName,
    packageModifiedDate,
    packageCreationDate,
    baseClass,
    applicationPlugInInstanceID,
    applicationScheme,
    applicationEnvironmentID,
    linkedApplicationPlugInInstanceID,
    linkedDescriptiveFrameworkPlugInID,
    linkedDescriptiveObjectPlugInID,
    tracks,
    linkedTrackID,
    sampleRate,
    containerDuration,
    essenceContainer,
    codec,
    locators,
    subDescriptors,
    urlString,
    locatorName,
    trackName,
    trackNumber,
    editRate,
    origin,
    eventEditRate,
    eventOrigin,
    sequence,
    dataDefinition,
    duration,
    structuralComponents,
    roundedTimecodeBase,
    startTimecode,
    dropFrame,
    tcSampleRate,
    sourceTimecodeType,
    tcDataStream,
    includeSync,
    startPosition,
    sourcePackageID,
    sourceTrackID,
    eventStartPosition,
    eventComment,
    dmSegmentTrackIDs,
    dmFramework,
    descriptiveMetadataPlugInID,
    descriptiveMetadataScheme,
    descriptiveMetadataApplicationEnvironmentID,
    dmSourceClipTrackIDs,
    packageMarker,
    timebaseReferenceTrackID,
    packageMarkInPosition,
    packageMarkOutPosition,
    pictureEssenceCoding,
    storedHeight,
    storedWidth,
    sampledHeight,
    sampledWidth,
    sampledXOffset,
    sampledYOffset,
    displayHeight,
    displayWidth,
    captureGamma,
    displayXOffset,
    displayYOffset,
    frameLayout,
    videoLineMap,
    aspectRatio,
    alphaTransparency,
    imageAlignmentOffset,
    fieldDominance,
    imageStartOffset,
    imageEndOffset,
    signalStandard,
    storedF2Offset,
    displayF2Offset,
    activeFormatDescriptor,
    componentDepth,
    horizontalSubsampling,
    colorSiting,
    blackRefLevel,
    whiteRefLevel,
    colorRange,
    paddingBits,
    verticalSubsampling,
    alphaSampleDepth,
    reversedByteOrder,
    componentMaxRef,
    componentMinRef,
    alphaMaxRef,
    alphaMinRef,
    scanningDirection,
    pixelLayout,
    palette,
    paletteLayout,
    audioSamplingRate,
    quantizationBits,
    lockedUnlocked,
    audioRefLevel,
    electroSpatialFormulation,
    soundEssenceCompression,
    channelCount,
    dialNorm,
    dateTimeRate,
    dateTimeDropFrame,
    dateTimeEmbeded,
    dateTimeKind,
    emphasis,
    blockStartOffset,
    auxBitsMode,
    channelStatusMode,
    fixedChannelStatusData,
    userDataMode,
    fixedUserData,
    linkedTimecodeTrackID,
    smpte337mDataStreamNumber,
    mpegAudioBitRate,
    singleSequence,
    constantBFrames,
    codedContentType,
    lowDelay,
    closedGOP,
    identicalGOP,
    maxGOP,
    bPictureCount,
    bitRate,
    profileAndLevel,
    blockAlign,
    sequenceOffset,
    avgBps,
    channelAssignment,
    peakEnvelopeVersion,
    peakEnvelopeFormat,
    pointsPerPeakValue,
    peakEnvelopeBlockSize,
    peakChannels,
    peakFrames,
    peakOfPeaksPosition,
    peakEnvelopeTimestamp,
    peakEnvelopeData,
    codingHistory,
    fileSecurityReport,
    fileSecurityWave,
    basicData,
    startModulation,
    qualityEvent,
    endModulation,
    qualityParameter,
    operatorComment,
    cueSheet,
    unknownBWFChunks,
    chunkID,
    chunkLength,
    chunckData,
    rsiz,
    xsiz,
    ysiz,
    xOsiz,
    yOsiz,
    xTsiz,
    yTsiz,
    xTOsiz,
    yTOsiz,
    csiz,
    pictureComponentSizing,
    codingStyleDefault,
    quantisationDefault,
    avcDecodingDelay,
    avcConstantBPictureFlag,
    avcCodedContentKind,
    avcClosedGOPIndicator,
    avcIdenticalGOPIndicator,
    avcMaximumGOPSize,
    avcMaximumBPictureCount,
    avcMaximumBitrate,
    avcAverageBitrate,
    avcProfile,
    avcProfileConstraint,
    avcLevel,
    avcMaximumRefFrames,
    avcSequenceParameterSetFlag,
    avcPictureParameterSetFlag,
    contextHolder,
    cryptographicContextID,
    sourceContainerFormat,
    cipherAlgorithm,
    mICAlgorithm,
    cryptographicKeyID,
    dataEssenceCoding,
    descriptor,
    subDescriptorUIDs
};

/// Every concrete structural set class, in the order of the key catalogue.
enum class SetClass : unsigned int
{
    fillerObject,
    aes3AudioEssenceDescriptor,
    ancPacketsDescriptor,
    applicationPlugInObject,
    applicationReferencedObject,
    cdciEssenceDescriptor,
    contentStorage,
    dmSegment,
    dmSourceClip,
    essenceContainerData,
    fileDescriptor,
    genericDataEssenceDescriptor,
    genericPictureEssenceDescriptor,
    genericSoundEssenceDescriptor,
    eventTrack,
    identification,
    jpeg2000PictureSubDescriptor,
    avcSubDescriptor,
    materialPackage,
    mpegAudioDescriptor,
    mpeg2VideoDescriptor,
    multipleDescriptor,
    networkLocator,
    packageMarkerObject,
    preface,
    rgbaEssenceDescriptor,
    sequence,
    smpte331MTimeDateItemDescriptor,
    sourceClip,
    sourcePackage,
    staticTrack,
    textLocator,
    timecodeComponent,
    timelineTrack,
    unknownChunkSet,
    vbiDataDescriptor,
    waveAudioEssenceDescriptor,
    waveAudioPhysicalDescriptor
};

unsigned int const propertyCount = 225;
unsigned int const setClassCount = 38;

/// The meta-element kind a property is described by.
enum class ElementKind
{
    Simple,             // one value of the row's type
    Reference,          // one strong or weak reference
    Collection,         // an array or batch of plain values
    ReferenceCollection // an array or batch of references
};

struct PropertyRow
{
    Property id;
    char const* function;                   // the label catalogue's name for it
    wchar_t const* name;                    // the meta-element's "name"
    Bytes16 label;
    Kavrel::Types::Identifiers::Identifier type;    // ARRAY or BATCH for collections
    ElementKind kind;
    Kavrel::Types::Identifiers::Identifier subType; // the item type of a collection, UNKNOWN otherwise
    unsigned short staticTag;               // 0 for a property whose tag a primer allocates
    std::vector<SetClass> targets;          // concrete classes a reference may name
    std::vector<Bytes16> outsideTargets;    // further target keys of classes this table lacks
};

struct Member
{
    Property property;
    Kavrel::MetaMetadata::AttributeRequiredStatus::Status status;
    std::vector<unsigned char> distinguishedValue = {}; // wire bytes; empty for none
};

struct SetClassRow
{
    SetClass id;
    char const* function; // the key catalogue's name for it
    wchar_t const* name;  // the set class's "name"
    Bytes16 key;
    std::vector<Member> members;
};

/// The rows, indexed by Property and SetClass.
std::vector<PropertyRow> const& properties();
std::vector<SetClassRow> const& setClasses();
PropertyRow const& row(Property property);
SetClassRow const& row(SetClass setClass);

Kavrel::Types::UniversalLabel label(Property property);
Kavrel::KLV::Key key(SetClass setClass);
/// The row's static local tag; only for a row that has one.
Kavrel::Types::LocalTag staticTag(Property property);
/// Every key a reference of the property accepts: its classes', then the
/// outside keys.
std::vector<Kavrel::KLV::Key> targetKeys(Property property);

/// A new, complete dictionary: every property as a meta-element with its
/// "name", every set class with one meta-attribute per member, each carrying
/// "RequiresSemanticsValidation" (empty) and the property's static tag, and
/// every static tag registered.
Kavrel::Templates::SharedPtr<Kavrel::MetaMetadata::Dictionary> build();

/// One dictionary built on first use and kept for the process, for callers
/// that only read it.
Kavrel::Templates::SharedPtr<Kavrel::MetaMetadata::Dictionary> const& shared();

} // namespace StructuralDictionary

#endif
