#ifndef KAVREL_METADATA_STRUCTURAL_STRUCTURALMETADATAULS_H
#define KAVREL_METADATA_STRUCTURAL_STRUCTURALMETADATAULS_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/UniversalLabel.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

/// The property labels of the structural sets, named as the structural
/// classes name their properties. null() is 16 zero bytes, the label that
/// means none is set, and equals no other label here; every other label is
/// in the SMPTE metadata dictionary (06.0e.2b.34.01.01.01, then the registry
/// version and the entry).
///
/// Every function returns the same constant object on every call; the
/// objects exist while the library is loaded, so a caller may keep the
/// reference. A call never fails and never allocates.
class KAVREL_API StructuralMetadataULs
{
public:
    StructuralMetadataULs() = delete;

    static Types::UniversalLabel const& null();
    static Types::UniversalLabel const& generationUID();
    static Types::UniversalLabel const& objectClass();
    static Types::UniversalLabel const& applicationPlugInBatch();
    static Types::UniversalLabel const& thisGenerationUID();
    static Types::UniversalLabel const& lastModifiedDate();
    static Types::UniversalLabel const& version();
    static Types::UniversalLabel const& objectModelVersion();
    static Types::UniversalLabel const& primaryPackage();
    static Types::UniversalLabel const& contentStorage();
    static Types::UniversalLabel const& operationalPattern();
    static Types::UniversalLabel const& identificationList();
    static Types::UniversalLabel const& essenceContainers();
    static Types::UniversalLabel const& dmSchemes();
    static Types::UniversalLabel const& applicationSchemesBatch();
    static Types::UniversalLabel const& isRIPPresent();
    static Types::UniversalLabel const& instanceUID();
    static Types::UniversalLabel const& linkedPackageUID();
    static Types::UniversalLabel const& trackID();
    static Types::UniversalLabel const& companyName();
    static Types::UniversalLabel const& productName();
    static Types::UniversalLabel const& productVersion();
    static Types::UniversalLabel const& versionString();
    static Types::UniversalLabel const& productUID();
    static Types::UniversalLabel const& modifiedDate();
    static Types::UniversalLabel const& toolkitVersion();
    static Types::UniversalLabel const& platform();
    static Types::UniversalLabel const& packages();
    static Types::UniversalLabel const& essenceContainerData();
    static Types::UniversalLabel const& indexSID();
    static Types::UniversalLabel const& bodySID();
    static Types::UniversalLabel const& precedingIndexTable();
    static Types::UniversalLabel const& singularPartitionUsage();
    static Types::UniversalLabel const& followingIndexTable();
    static Types::UniversalLabel const& isSparse();
    static Types::UniversalLabel const& packageUID();
    static Types::UniversalLabel const& packageName();
    static Types::UniversalLabel const& packageModifiedDate();
    static Types::UniversalLabel const& packageCreationDate();
    static Types::UniversalLabel const& baseClass();
    static Types::UniversalLabel const& applicationPlugInInstanceID();
    static Types::UniversalLabel const& applicationScheme();
    static Types::UniversalLabel const& applicationEnvironmentID();
    static Types::UniversalLabel const& linkedApplicationPlugInInstanceID();
    static Types::UniversalLabel const& linkedDescriptiveFrameworkPlugInID();
    static Types::UniversalLabel const& linkedDescriptiveObjectPlugInID();
    static Types::UniversalLabel const& tracks();
    static Types::UniversalLabel const& linkedTrackID();
    static Types::UniversalLabel const& sampleRate();
    static Types::UniversalLabel const& containerDuration();
    static Types::UniversalLabel const& essenceContainer();
    static Types::UniversalLabel const& codec();
    static Types::UniversalLabel const& locators();
    static Types::UniversalLabel const& subDescriptors();
    static Types::UniversalLabel const& urlString();
    static Types::UniversalLabel const& locatorName();
    static Types::UniversalLabel const& trackName();
    static Types::UniversalLabel const& trackNumber();
    static Types::UniversalLabel const& editRate();
    static Types::UniversalLabel const& origin();
    static Types::UniversalLabel const& eventEditRate();
    static Types::UniversalLabel const& eventOrigin();
    static Types::UniversalLabel const& sequence();
    static Types::UniversalLabel const& dataDefinition();
    static Types::UniversalLabel const& duration();
    static Types::UniversalLabel const& structuralComponents();
    static Types::UniversalLabel const& roundedTimecodeBase();
    static Types::UniversalLabel const& startTimecode();
    static Types::UniversalLabel const& dropFrame();
    static Types::UniversalLabel const& tcSampleRate();
    static Types::UniversalLabel const& sourceTimecodeType();
    static Types::UniversalLabel const& tcDataStream();
    static Types::UniversalLabel const& includeSync();
    static Types::UniversalLabel const& startPosition();
    static Types::UniversalLabel const& sourcePackageID();
    static Types::UniversalLabel const& sourceTrackID();
    static Types::UniversalLabel const& eventStartPosition();
    static Types::UniversalLabel const& eventComment();
    static Types::UniversalLabel const& dmSegmentTrackIDs();
    static Types::UniversalLabel const& dmFramework();
    static Types::UniversalLabel const& descriptiveMetadataPlugInID();
    static Types::UniversalLabel const& descriptiveMetadataScheme();
    static Types::UniversalLabel const& descriptiveMetadataApplicationEnvironmentID();
    static Types::UniversalLabel const& dmSourceClipTrackIDs();
    static Types::UniversalLabel const& packageMarker();
    static Types::UniversalLabel const& timebaseReferenceTrackID();
    static Types::UniversalLabel const& packageMarkInPosition();
    static Types::UniversalLabel const& packageMarkOutPosition();
    static Types::UniversalLabel const& pictureEssenceCoding();
    static Types::UniversalLabel const& storedHeight();
    static Types::UniversalLabel const& storedWidth();
    static Types::UniversalLabel const& sampledHeight();
    static Types::UniversalLabel const& sampledWidth();
    static Types::UniversalLabel const& sampledXOffset();
    static Types::UniversalLabel const& sampledYOffset();
    static Types::UniversalLabel const& displayHeight();
    static Types::UniversalLabel const& displayWidth();
    static Types::UniversalLabel const& captureGamma();
    static Types::UniversalLabel const& displayXOffset();
    static Types::UniversalLabel const& displayYOffset();
    static Types::UniversalLabel const& frameLayout();
    static Types::UniversalLabel const& videoLineMap();
    static Types::UniversalLabel const& aspectRatio();
    static Types::UniversalLabel const& alphaTransparency();
    static Types::UniversalLabel const& imageAlignmentOffset();
    static Types::UniversalLabel const& fieldDominance();
    static Types::UniversalLabel const& imageStartOffset();
    static Types::UniversalLabel const& imageEndOffset();
    static Types::UniversalLabel const& signalStandard();
    static Types::UniversalLabel const& storedF2Offset();
    static Types::UniversalLabel const& displayF2Offset();
    static Types::UniversalLabel const& activeFormatDescriptor();
    static Types::UniversalLabel const& componentDepth();
    static Types::UniversalLabel const& horizontalSubsampling();
    static Types::UniversalLabel const& colorSiting();
    static Types::UniversalLabel const& blackRefLevel();
    static Types::UniversalLabel const& whiteRefLevel();
    static Types::UniversalLabel const& colorRange();
    static Types::UniversalLabel const& paddingBits();
    static Types::UniversalLabel const& verticalSubsampling();
    static Types::UniversalLabel const& alphaSampleDepth();
    static Types::UniversalLabel const& reversedByteOrder();
    static Types::UniversalLabel const& componentMaxRef();
    static Types::UniversalLabel const& componentMinRef();
    static Types::UniversalLabel const& alphaMaxRef();
    static Types::UniversalLabel const& alphaMinRef();
    static Types::UniversalLabel const& scanningDirection();
    static Types::UniversalLabel const& pixelLayout();
    static Types::UniversalLabel const& palette();
    static Types::UniversalLabel const& paletteLayout();
    static Types::UniversalLabel const& audioSamplingRate();
    static Types::UniversalLabel const& quantizationBits();
    static Types::UniversalLabel const& lockedUnlocked();
    static Types::UniversalLabel const& audioRefLevel();
    static Types::UniversalLabel const& electroSpatialFormulation();
    static Types::UniversalLabel const& soundEssenceCompression();
    static Types::UniversalLabel const& channelCount();
    static Types::UniversalLabel const& dialNorm();
    static Types::UniversalLabel const& dateTimeRate();
    static Types::UniversalLabel const& dateTimeDropFrame();
    static Types::UniversalLabel const& dateTimeEmbeded();
    static Types::UniversalLabel const& dateTimeKind();
    static Types::UniversalLabel const& emphasis();
    static Types::UniversalLabel const& blockStartOffset();
    static Types::UniversalLabel const& auxBitsMode();
    static Types::UniversalLabel const& channelStatusMode();
    static Types::UniversalLabel const& fixedChannelStatusData();
    static Types::UniversalLabel const& userDataMode();
    static Types::UniversalLabel const& fixedUserData();
    static Types::UniversalLabel const& linkedTimecodeTrackID();
    static Types::UniversalLabel const& smpte337mDataStreamNumber();
    static Types::UniversalLabel const& mpegAudioBitRate();
    static Types::UniversalLabel const& singleSequence();
    static Types::UniversalLabel const& constantBFrames();
    static Types::UniversalLabel const& codedContentType();
    static Types::UniversalLabel const& lowDelay();
    static Types::UniversalLabel const& closedGOP();
    static Types::UniversalLabel const& identicalGOP();
    static Types::UniversalLabel const& maxGOP();
    static Types::UniversalLabel const& bPictureCount();
    static Types::UniversalLabel const& bitRate();
    static Types::UniversalLabel const& profileAndLevel();
    static Types::UniversalLabel const& blockAlign();
    static Types::UniversalLabel const& sequenceOffset();
    static Types::UniversalLabel const& avgBps();
    static Types::UniversalLabel const& channelAssignment();
    static Types::UniversalLabel const& peakEnvelopeVersion();
    static Types::UniversalLabel const& peakEnvelopeFormat();
    static Types::UniversalLabel const& pointsPerPeakValue();
    static Types::UniversalLabel const& peakEnvelopeBlockSize();
    static Types::UniversalLabel const& peakChannels();
    static Types::UniversalLabel const& peakFrames();
    static Types::UniversalLabel const& peakOfPeaksPosition();
    static Types::UniversalLabel const& peakEnvelopeTimestamp();
    static Types::UniversalLabel const& peakEnvelopeData();
    static Types::UniversalLabel const& codingHistory();
    static Types::UniversalLabel const& fileSecurityReport();
    static Types::UniversalLabel const& fileSecurityWave();
    static Types::UniversalLabel const& basicData();
    static Types::UniversalLabel const& startModulation();
    static Types::UniversalLabel const& qualityEvent();
    static Types::UniversalLabel const& endModulation();
    static Types::UniversalLabel const& qualityParameter();
    static Types::UniversalLabel const& operatorComment();
    static Types::UniversalLabel const& cueSheet();
    static Types::UniversalLabel const& unknownBWFChunks();
    static Types::UniversalLabel const& chunkID();
    static Types::UniversalLabel const& chunkLength();
    static Types::UniversalLabel const& chunckData();
    static Types::UniversalLabel const& rsiz();
    static Types::UniversalLabel const& xsiz();
    static Types::UniversalLabel const& ysiz();
    static Types::UniversalLabel const& xOsiz();
    static Types::UniversalLabel const& yOsiz();
    static Types::UniversalLabel const& xTsiz();
    static Types::UniversalLabel const& yTsiz();
    static Types::UniversalLabel const& xTOsiz();
    static Types::UniversalLabel const& yTOsiz();
    static Types::UniversalLabel const& csiz();
    static Types::UniversalLabel const& pictureComponentSizing();
    static Types::UniversalLabel const& codingStyleDefault();
    static Types::UniversalLabel const& quantisationDefault();
    static Types::UniversalLabel const& avcDecodingDelay();
    static Types::UniversalLabel const& avcConstantBPictureFlag();
    static Types::UniversalLabel const& avcCodedContentKind();
    static Types::UniversalLabel const& avcClosedGOPIndicator();
    static Types::UniversalLabel const& avcIdenticalGOPIndicator();
    static Types::UniversalLabel const& avcMaximumGOPSize();
    static Types::UniversalLabel const& avcMaximumBPictureCount();
    static Types::UniversalLabel const& avcMaximumBitrate();
    static Types::UniversalLabel const& avcAverageBitrate();
    static Types::UniversalLabel const& avcProfile();
    static Types::UniversalLabel const& avcProfileConstraint();
    static Types::UniversalLabel const& avcLevel();
    static Types::UniversalLabel const& avcMaximumRefFrames();
    static Types::UniversalLabel const& avcSequenceParameterSetFlag();
    static Types::UniversalLabel const& avcPictureParameterSetFlag();
    static Types::UniversalLabel const& contextHolder();
    static Types::UniversalLabel const& cryptographicContextID();
    static Types::UniversalLabel const& sourceContainerFormat();
    static Types::UniversalLabel const& cipherAlgorithm();
    static Types::UniversalLabel const& mICAlgorithm();
    static Types::UniversalLabel const& cryptographicKeyID();
    static Types::UniversalLabel const& dataEssenceCoding();
    static Types::UniversalLabel const& descriptor();
    static Types::UniversalLabel const& subDescriptorUIDs();
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
