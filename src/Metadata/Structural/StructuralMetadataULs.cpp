/*
 * Binds the property names used by the structural classes to their universal labels, so that a
 * call such as StructuralMetadataULs::sourceTrackID() identifies one property within a set. The
 * pairs sit in a single X-macro list, which the catalogue macro at the end turns into the class's
 * definitions. P fetches a label from the standard dictionary's table, and noLabel serves the one
 * row without a dictionary entry. The accessors are the users: SourceClip passes sourceTrackID()
 * to read or write its track number, and packageUID() to find a package by its identifier.
 */
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include "MetaMetadata/StandardDictionaryTable.h"
#include "Metadata/Structural/ConstantCatalogue.h"

// The property labels of the structural sets, in the order of the class's
// functions: the no-label value first, then the SMPTE metadata dictionary
// entries, each taken from the standard dictionary's table by its register
// symbol, so that the classes and the dictionary cannot disagree.
#define KAVREL_STRUCTURAL_METADATA_ULS(X) \
    X(null, noLabel) \
    X(generationUID, P(LinkedGenerationID)) \
    X(objectClass, P(ObjectClass)) \
    X(applicationPlugInBatch, P(ApplicationPlugInObjects)) \
    X(thisGenerationUID, P(GenerationID)) \
    X(lastModifiedDate, P(FileLastModified)) \
    X(version, P(FormatVersion)) \
    X(objectModelVersion, P(ObjectModelVersion)) \
    X(primaryPackage, P(PrimaryPackage)) \
    X(contentStorage, P(ContentStorageObject)) \
    X(operationalPattern, P(OperationalPattern)) \
    X(identificationList, P(IdentificationList)) \
    X(essenceContainers, P(EssenceContainers)) \
    X(dmSchemes, P(DescriptiveSchemes)) \
    X(applicationSchemesBatch, P(ApplicationSchemes)) \
    X(isRIPPresent, P(IsRIPPresent)) \
    X(instanceUID, P(InstanceID)) \
    X(linkedPackageUID, P(LinkedPackageID)) \
    X(trackID, P(TrackID)) \
    X(companyName, P(ApplicationSupplierName)) \
    X(productName, P(ApplicationName)) \
    X(productVersion, P(ApplicationVersion)) \
    X(versionString, P(ApplicationVersionString)) \
    X(productUID, P(ApplicationProductID)) \
    X(modifiedDate, P(FileModificationDate)) \
    X(toolkitVersion, P(ToolkitVersion)) \
    X(platform, P(ApplicationPlatform)) \
    X(packages, P(Packages)) \
    X(essenceContainerData, P(EssenceDataObjects)) \
    X(indexSID, P(IndexStreamID)) \
    X(bodySID, P(EssenceStreamID)) \
    X(precedingIndexTable, P(PrecedingIndexTable)) \
    X(singularPartitionUsage, P(SingularPartitionUsage)) \
    X(followingIndexTable, P(FollowingIndexTable)) \
    X(isSparse, P(IsSparse)) \
    X(packageUID, P(PackageID)) \
    X(packageName, P(PackageName)) \
    X(packageModifiedDate, P(PackageLastModified)) \
    X(packageCreationDate, P(CreationTime)) \
    X(baseClass, P(BaseClass)) \
    X(applicationPlugInInstanceID, P(ApplicationPluginInstanceID)) \
    X(applicationScheme, P(ApplicationScheme)) \
    X(applicationEnvironmentID, P(ApplicationEnvironmentID)) \
    X(linkedApplicationPlugInInstanceID, P(LinkedApplicationPluginInstanceID)) \
    X(linkedDescriptiveFrameworkPlugInID, P(LinkedDescriptiveFrameworkPluginID)) \
    X(linkedDescriptiveObjectPlugInID, P(LinkedDescriptiveObjectPluginID)) \
    X(tracks, P(PackageTracks)) \
    X(linkedTrackID, P(LinkedTrackID)) \
    X(sampleRate, P(SampleRate)) \
    X(containerDuration, P(EssenceLength)) \
    X(essenceContainer, P(ContainerFormat)) \
    X(codec, P(Codec)) \
    X(locators, P(Locators)) \
    X(subDescriptors, P(SubDescriptors)) \
    X(urlString, P(URL)) \
    X(locatorName, P(LocationName)) \
    X(trackName, P(TrackName)) \
    X(trackNumber, P(EssenceTrackNumber)) \
    X(editRate, P(EditRate)) \
    X(origin, P(Origin)) \
    X(eventEditRate, P(EventTrackEditRate)) \
    X(eventOrigin, P(EventTrackOrigin)) \
    X(sequence, P(TrackSegment)) \
    X(dataDefinition, P(ComponentDataDefinition)) \
    X(duration, P(ComponentLength)) \
    X(structuralComponents, P(ComponentObjects)) \
    X(roundedTimecodeBase, P(FramesPerSecond)) \
    X(startTimecode, P(StartTimecode)) \
    X(dropFrame, P(DropFrame)) \
    X(tcSampleRate, P(TimecodeStreamSampleRate)) \
    X(sourceTimecodeType, P(TimecodeSource)) \
    X(tcDataStream, P(TimecodeStreamData)) \
    X(includeSync, P(IncludeSync)) \
    X(startPosition, P(StartPosition)) \
    X(sourcePackageID, P(SourcePackageID)) \
    X(sourceTrackID, P(SourceTrackID)) \
    X(eventStartPosition, P(EventPosition)) \
    X(eventComment, P(EventComment)) \
    X(dmSegmentTrackIDs, P(DescribedTrackIDs)) \
    X(dmFramework, P(DescriptiveFrameworkObject)) \
    X(descriptiveMetadataPlugInID, P(DescriptiveMetadataPlugInID)) \
    X(descriptiveMetadataScheme, P(DescriptiveMetadataScheme)) \
    X(descriptiveMetadataApplicationEnvironmentID, P(DescriptiveMetadataApplicationEnvironmentID)) \
    X(dmSourceClipTrackIDs, P(DescriptiveClipDescribedTrackIDs)) \
    X(packageMarker, P(PackageMarkerObject)) \
    X(timebaseReferenceTrackID, P(TimebaseReferenceTrackID)) \
    X(packageMarkInPosition, P(PackageMarkInPosition)) \
    X(packageMarkOutPosition, P(PackageMarkOutPosition)) \
    X(pictureEssenceCoding, P(PictureCompression)) \
    X(storedHeight, P(StoredHeight)) \
    X(storedWidth, P(StoredWidth)) \
    X(sampledHeight, P(SampledHeight)) \
    X(sampledWidth, P(SampledWidth)) \
    X(sampledXOffset, P(SampledXOffset)) \
    X(sampledYOffset, P(SampledYOffset)) \
    X(displayHeight, P(DisplayHeight)) \
    X(displayWidth, P(DisplayWidth)) \
    X(captureGamma, P(TransferCharacteristic)) \
    X(displayXOffset, P(DisplayXOffset)) \
    X(displayYOffset, P(DisplayYOffset)) \
    X(frameLayout, P(FrameLayout)) \
    X(videoLineMap, P(VideoLineMap)) \
    X(aspectRatio, P(ImageAspectRatio)) \
    X(alphaTransparency, P(AlphaTransparency)) \
    X(imageAlignmentOffset, P(ImageAlignmentFactor)) \
    X(fieldDominance, P(FieldDominance)) \
    X(imageStartOffset, P(ImageStartOffset)) \
    X(imageEndOffset, P(ImageEndOffset)) \
    X(signalStandard, P(SignalStandard)) \
    X(storedF2Offset, P(StoredF2Offset)) \
    X(displayF2Offset, P(DisplayF2Offset)) \
    X(activeFormatDescriptor, P(ActiveFormatDescriptor)) \
    X(componentDepth, P(ComponentDepth)) \
    X(horizontalSubsampling, P(HorizontalSubsampling)) \
    X(colorSiting, P(ColorSiting)) \
    X(blackRefLevel, P(BlackRefLevel)) \
    X(whiteRefLevel, P(WhiteRefLevel)) \
    X(colorRange, P(ColorRange)) \
    X(paddingBits, P(PaddingBits)) \
    X(verticalSubsampling, P(VerticalSubsampling)) \
    X(alphaSampleDepth, P(AlphaSampleDepth)) \
    X(reversedByteOrder, P(ReversedByteOrder)) \
    X(componentMaxRef, P(ComponentMaxRef)) \
    X(componentMinRef, P(ComponentMinRef)) \
    X(alphaMaxRef, P(AlphaMaxRef)) \
    X(alphaMinRef, P(AlphaMinRef)) \
    X(scanningDirection, P(ScanningDirection)) \
    X(pixelLayout, P(PixelLayout)) \
    X(palette, P(Palette)) \
    X(paletteLayout, P(PaletteLayout)) \
    X(audioSamplingRate, P(AudioSampleRate)) \
    X(quantizationBits, P(QuantizationBits)) \
    X(lockedUnlocked, P(Locked)) \
    X(audioRefLevel, P(AudioReferenceLevel)) \
    X(electroSpatialFormulation, P(ElectrospatialFormulation)) \
    X(soundEssenceCompression, P(SoundCompression)) \
    X(channelCount, P(ChannelCount)) \
    X(dialNorm, P(DialNorm)) \
    X(dateTimeRate, P(DateTimeRate)) \
    X(dateTimeDropFrame, P(DateTimeDropFrame)) \
    X(dateTimeEmbeded, P(DateTimeEmbedded)) \
    X(dateTimeKind, P(DateTimeKind)) \
    X(emphasis, P(Emphasis)) \
    X(blockStartOffset, P(BlockStartOffset)) \
    X(auxBitsMode, P(AuxBitsMode)) \
    X(channelStatusMode, P(ChannelStatusMode)) \
    X(fixedChannelStatusData, P(FixedChannelStatusData)) \
    X(userDataMode, P(UserDataMode)) \
    X(fixedUserData, P(FixedUserData)) \
    X(linkedTimecodeTrackID, P(LinkedTimecodeTrackID)) \
    X(smpte337mDataStreamNumber, P(DataStreamNumber)) \
    X(mpegAudioBitRate, P(MPEGAudioBitRate)) \
    X(singleSequence, P(SingleSequence)) \
    X(constantBFrames, P(ConstantBPictureCount)) \
    X(codedContentType, P(CodedContentScanning)) \
    X(lowDelay, P(LowDelay)) \
    X(closedGOP, P(ClosedGOP)) \
    X(identicalGOP, P(IdenticalGOP)) \
    X(maxGOP, P(MaxGOP)) \
    X(bPictureCount, P(MaxBPictureCount)) \
    X(bitRate, P(BitRate)) \
    X(profileAndLevel, P(ProfileAndLevel)) \
    X(blockAlign, P(BlockAlign)) \
    X(sequenceOffset, P(SequenceOffset)) \
    X(avgBps, P(AverageBytesPerSecond)) \
    X(channelAssignment, P(ChannelAssignment)) \
    X(peakEnvelopeVersion, P(PeakEnvelopeVersion)) \
    X(peakEnvelopeFormat, P(PeakEnvelopeFormat)) \
    X(pointsPerPeakValue, P(PointsPerPeakValue)) \
    X(peakEnvelopeBlockSize, P(PeakEnvelopeBlockSize)) \
    X(peakChannels, P(PeakChannels)) \
    X(peakFrames, P(PeakFrames)) \
    X(peakOfPeaksPosition, P(PeakOfPeaksPosition)) \
    X(peakEnvelopeTimestamp, P(PeakEnvelopeTimestamp)) \
    X(peakEnvelopeData, P(PeakEnvelopeData)) \
    X(codingHistory, P(BextCodingHistory)) \
    X(fileSecurityReport, P(QltyFileSecurityReport)) \
    X(fileSecurityWave, P(QltyFileSecurityWave)) \
    X(basicData, P(QltyBasicData)) \
    X(startModulation, P(QltyStartOfModulation)) \
    X(qualityEvent, P(QltyQualityEvent)) \
    X(endModulation, P(QltyEndOfModulation)) \
    X(qualityParameter, P(QltyQualityParameter)) \
    X(operatorComment, P(QltyOperatorComment)) \
    X(cueSheet, P(QltyCueSheet)) \
    X(unknownBWFChunks, P(UnknownBWFChunks)) \
    X(chunkID, P(ChunkID)) \
    X(chunkLength, P(ChunkLength)) \
    X(chunckData, P(ChunkData)) \
    X(rsiz, P(Rsiz)) \
    X(xsiz, P(Xsiz)) \
    X(ysiz, P(Ysiz)) \
    X(xOsiz, P(XOsiz)) \
    X(yOsiz, P(YOsiz)) \
    X(xTsiz, P(XTsiz)) \
    X(yTsiz, P(YTsiz)) \
    X(xTOsiz, P(XTOsiz)) \
    X(yTOsiz, P(YTOsiz)) \
    X(csiz, P(Csiz)) \
    X(pictureComponentSizing, P(PictureComponentSizing)) \
    X(codingStyleDefault, P(CodingStyleDefault)) \
    X(quantisationDefault, P(QuantizationDefault)) \
    X(avcDecodingDelay, P(AVCDecodingDelay)) \
    X(avcConstantBPictureFlag, P(AVCConstantBPictureFlag)) \
    X(avcCodedContentKind, P(AVCCodedContentKind)) \
    X(avcClosedGOPIndicator, P(AVCClosedGOPIndicator)) \
    X(avcIdenticalGOPIndicator, P(AVCIdenticalGOPIndicator)) \
    X(avcMaximumGOPSize, P(AVCMaximumGOPSize)) \
    X(avcMaximumBPictureCount, P(AVCMaximumBPictureCount)) \
    X(avcMaximumBitrate, P(AVCMaximumBitRate)) \
    X(avcAverageBitrate, P(AVCAverageBitRate)) \
    X(avcProfile, P(AVCProfile)) \
    X(avcProfileConstraint, P(AVCProfileConstraint)) \
    X(avcLevel, P(AVCLevel)) \
    X(avcMaximumRefFrames, P(AVCMaximumRefFrames)) \
    X(avcSequenceParameterSetFlag, P(AVCSequenceParameterSetFlag)) \
    X(avcPictureParameterSetFlag, P(AVCPictureParameterSetFlag)) \
    X(contextHolder, P(CryptographicContextObject)) \
    X(cryptographicContextID, P(CryptographicContextID)) \
    X(sourceContainerFormat, P(SourceContainerFormat)) \
    X(cipherAlgorithm, P(CipherAlgorithm)) \
    X(mICAlgorithm, P(MICAlgorithm)) \
    X(cryptographicKeyID, P(CryptographicKeyID)) \
    X(dataEssenceCoding, P(DataEssenceCoding)) \
    X(descriptor, P(EssenceDescription)) \
    X(subDescriptorUIDs, P(FileDescriptors))

// P(TrackID) becomes the label of the properties row whose index is the enumerator
// Property::TrackID. The cast is needed if Property is a scoped enumeration, which does not
// convert to an index by itself. The table's rows must stand in the order of the enumeration, or a
// name would silently get another property's label; a symbol that is not an enumerator fails to
// compile instead. As each row is looked up by symbol, the order of the list above has no effect
// on which label a name gets. P stays defined to the end of the file, so a header included below
// this point would have its own uses of P( replaced.
#define P(symbol) \
    ::Kavrel::MetaMetadata::StandardTable::properties[static_cast<std::size_t>( \
        ::Kavrel::MetaMetadata::StandardTable::Property::symbol)].label

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

namespace
{
// Sixteen elements are given here because this row has no table entry to take its bytes from, and
// the empty braces set them all to zero. The list names the array directly, as X(null, noLabel),
// while every other row goes through P. The unnamed namespace keeps the name local to this file,
// and the array must be declared before the catalogue below, where the list is expanded and
// noLabel is looked up.
unsigned char const noLabel[16] = {};
}

// The list is expanded here, so P and noLabel must both be visible by now. To add a property, add
// a row whose left name is the one the accessor macros use and whose right symbol exists in the
// dictionary's enumeration. The two often differ: tracks takes PackageTracks, sequence takes
// TrackSegment, and chunckData takes ChunkData. Similar names need care, as subDescriptors takes
// SubDescriptors but subDescriptorUIDs takes FileDescriptors. Each row but the last ends in a
// backslash, and a line comment inside the list would swallow the rows after it.
KAVREL_TABLE_CATALOGUE(StructuralMetadataULs, Types::UniversalLabel, KAVREL_STRUCTURAL_METADATA_ULS)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
