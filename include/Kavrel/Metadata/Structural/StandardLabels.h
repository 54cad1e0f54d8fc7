// Written by scripts/generate-standard-dictionary.py from the SMPTE Metadata Registers; do not edit.
#ifndef KAVREL_METADATA_STRUCTURAL_STANDARDLABELS_H
#define KAVREL_METADATA_STRUCTURAL_STANDARDLABELS_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/UniversalLabel.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

/// The essence-container labels of the common mappings, as the SMPTE label register gives them
/// (each function named after its register symbol). Every function returns
/// the same constant object on every call; it never fails or allocates.
class KAVREL_API EssenceContainerULs
{
public:
    EssenceContainerULs() = delete;

    static Types::UniversalLabel const& frameWrappedBroadcastWaveAudioData();
    static Types::UniversalLabel const& clipWrappedBroadcastWaveAudioData();
    static Types::UniversalLabel const& frameWrappedAES3AudioData();
    static Types::UniversalLabel const& clipWrappedAES3AudioData();
    static Types::UniversalLabel const& frameWrappedALawAudio();
    static Types::UniversalLabel const& clipWrappedALawAudio();
    static Types::UniversalLabel const& frameWrappedMPEGESVideoStream0SID();
    static Types::UniversalLabel const& clipWrappedMPEGESVideoStream0SID();
    static Types::UniversalLabel const& frameWrappedSMPTED10625x50I50MbpsDefinedTemplate();
    static Types::UniversalLabel const& frameWrappedSMPTED10525x5994I50MbpsDefinedTemplate();
    static Types::UniversalLabel const& frameWrappedSMPTED10625x50I40MbpsDefinedTemplate();
    static Types::UniversalLabel const& frameWrappedSMPTED10525x5994I40MbpsDefinedTemplate();
    static Types::UniversalLabel const& frameWrappedSMPTED10625x50I30MbpsDefinedTemplate();
    static Types::UniversalLabel const& frameWrappedSMPTED10525x5994I30MbpsDefinedTemplate();
    static Types::UniversalLabel const& fuFrameWrappedUndefinedInterlacePictureElement();
    static Types::UniversalLabel const& cnClipWrappedPictureElement();
    static Types::UniversalLabel const& p1FrameWrappedPictureElement();
    static Types::UniversalLabel const& f1FieldWrappedPictureElement();
    static Types::UniversalLabel const& avcByteStreamWithVideoStream0SIDFrameWrapped();
    static Types::UniversalLabel const& avcByteStreamWithVideoStream0SIDClipWrapped();
    static Types::UniversalLabel const& avcnalUnitStreamWithVideoStream0SIDFrameWrapped();
    static Types::UniversalLabel const& avcnalUnitStreamWithVideoStream0SIDClipWrapped();
    static Types::UniversalLabel const& frameWrappedVC3Pictures();
    static Types::UniversalLabel const& clipWrappedVC3Pictures();
    static Types::UniversalLabel const& frameWrappedUncompressedNonStandardVideoLineFormat();
    static Types::UniversalLabel const& clipWrappedUncompressedNonStandardVideoLineFormat();
    static Types::UniversalLabel const& frameWrappedUncompressed625x50I720422();
    static Types::UniversalLabel const& frameWrappedUncompressed525x5994I720422();
    static Types::UniversalLabel const& frameWrappedUncompressed1080x50I1920422();
    static Types::UniversalLabel const& frameWrappedUncompressed1080x5994I1920422();
    static Types::UniversalLabel const& frameWrappedUncompressed1080x25P1920422();
    static Types::UniversalLabel const& frameWrappedUncompressed720x50P1280422();
    static Types::UniversalLabel const& genericEssenceMultipleMappings();
};

/// The picture coding labels of those mappings, as the SMPTE label register gives them
/// (each function named after its register symbol). Every function returns
/// the same constant object on every call; it never fails or allocates.
class KAVREL_API PictureCodingULs
{
public:
    PictureCodingULs() = delete;

    static Types::UniversalLabel const& mpeg2mpmliFrame();
    static Types::UniversalLabel const& mpeg2mpmlLongGOP();
    static Types::UniversalLabel const& mpeg2mphliFrame();
    static Types::UniversalLabel const& mpeg2mphlLongGOP();
    static Types::UniversalLabel const& mpeg2422pmliFrame();
    static Types::UniversalLabel const& mpeg2422pmlLongGOP();
    static Types::UniversalLabel const& mpeg2422phliFrame();
    static Types::UniversalLabel const& mpeg2422phlLongGOP();
    static Types::UniversalLabel const& smpted1050Mbps625x50I();
    static Types::UniversalLabel const& smpted1050Mbps525x5994I();
    static Types::UniversalLabel const& smpted1040Mbps625x50I();
    static Types::UniversalLabel const& smpted1040Mbps525x5994I();
    static Types::UniversalLabel const& smpted1030Mbps625x50I();
    static Types::UniversalLabel const& smpted1030Mbps525x5994I();
    static Types::UniversalLabel const& jpeg2000DigitalCinemaProfile();
    static Types::UniversalLabel const& jpeg2000Amd12KDigitalCinemaProfile();
    static Types::UniversalLabel const& jpeg2000Amd14KDigitalCinemaProfile();
    static Types::UniversalLabel const& jpeg2000BroadcastContributionSingleTileProfileLevel1();
    static Types::UniversalLabel const& jpeg2000BroadcastContributionSingleTileProfileLevel2();
    static Types::UniversalLabel const& jpeg2000BroadcastContributionSingleTileProfileLevel3();
    static Types::UniversalLabel const& jpeg2000BroadcastContributionSingleTileProfileLevel4();
    static Types::UniversalLabel const& jpeg2000BroadcastContributionSingleTileProfileLevel5();
    static Types::UniversalLabel const& jpeg2000BroadcastContributionMultiTileReversibleProfileLevel6();
    static Types::UniversalLabel const& jpeg2000BroadcastContributionMultiTileReversibleProfileLevel7();
    static Types::UniversalLabel const& jpeg2000UndefinedDigitalCinemaProfile();
    static Types::UniversalLabel const& h264mpeg4avcBaselineProfileUnconstrainedCoding();
    static Types::UniversalLabel const& h264mpeg4avcMainProfileUnconstrainedCoding();
    static Types::UniversalLabel const& h264mpeg4avcHighProfileUnconstrainedCoding();
    static Types::UniversalLabel const& h264mpeg4avcHigh10ProfileUnconstrainedCoding();
    static Types::UniversalLabel const& h264mpeg4avcHigh422ProfileUnconstrainedCoding();
    static Types::UniversalLabel const& h264mpeg4avcHigh10IntraUnconstrainedCoding();
    static Types::UniversalLabel const& h264mpeg4avcHigh422IntraProfileUnconstrainedCoding();
    static Types::UniversalLabel const& smptevc3id1235();
    static Types::UniversalLabel const& smptevc3id1237();
    static Types::UniversalLabel const& smptevc3id1238();
    static Types::UniversalLabel const& smptevc3id1241();
    static Types::UniversalLabel const& smptevc3id1242();
    static Types::UniversalLabel const& smptevc3id1243();
    static Types::UniversalLabel const& smptevc3id1244();
    static Types::UniversalLabel const& smptevc3id1250();
    static Types::UniversalLabel const& smptevc3id1251();
    static Types::UniversalLabel const& smptevc3id1252();
    static Types::UniversalLabel const& smptevc3id1253();
    static Types::UniversalLabel const& smptevc3id1256();
    static Types::UniversalLabel const& smptevc3id1258();
    static Types::UniversalLabel const& smptevc3id1259();
    static Types::UniversalLabel const& smptevc3id1260();
    static Types::UniversalLabel const& smptevc3id1270();
    static Types::UniversalLabel const& smptevc3id1271();
    static Types::UniversalLabel const& smptevc3id1272();
    static Types::UniversalLabel const& smptevc3id1273();
    static Types::UniversalLabel const& smptevc3id1274();
    static Types::UniversalLabel const& uncompressedPictureCodingInterleaved444CbYCr8Bit();
    static Types::UniversalLabel const& uncompressedPictureCodingInterleaved422CbYCrY8Bit();
    static Types::UniversalLabel const& uncompressedPictureCodingInterleaved422YCbYCr8Bit();
    static Types::UniversalLabel const& uncompressedPictureCodingPlanar422YCbCr8Bit();
    static Types::UniversalLabel const& uncompressedPictureCodingInterleaved422CbYCrY10Bit();
    static Types::UniversalLabel const& uncompressedPictureCodingPlanar422CbYCrY10Bit();
    static Types::UniversalLabel const& uncompressedPictureCodingInterleaved422CbYCrY12Bit();
    static Types::UniversalLabel const& uncompressedPictureCodingInterleaved422CbYCrY16Bit();
    static Types::UniversalLabel const& uncompressedPictureCodingPlanar420YCbCr8Bit();
    static Types::UniversalLabel const& undefinedUncompressedPictureCoding();
};

/// The sound coding labels of those mappings, as the SMPTE label register gives them
/// (each function named after its register symbol). Every function returns
/// the same constant object on every call; it never fails or allocates.
class KAVREL_API SoundCodingULs
{
public:
    SoundCodingULs() = delete;

    static Types::UniversalLabel const& smpte382mDefaultUncompressedSoundCoding();
    static Types::UniversalLabel const& undefinedSoundCoding();
    static Types::UniversalLabel const& aiffUncompressedCoding();
    static Types::UniversalLabel const& aLawCodedAudioDefault();
    static Types::UniversalLabel const& mpeg2Layer1CompressedAudio();
    static Types::UniversalLabel const& mpeg2aacCompressedAudio();
    static Types::UniversalLabel const& dolbyECompressedAudio();
};

/// The operational patterns, as the SMPTE label register gives them
/// (each function named after its register symbol). Every function returns
/// the same constant object on every call; it never fails or allocates.
class KAVREL_API OperationalPatternULs
{
public:
    OperationalPatternULs() = delete;

    static Types::UniversalLabel const& op1aSingleItemSinglePackageUniTrackStreamInternal();
    static Types::UniversalLabel const& op1aSingleItemSinglePackageUniTrackNonStreamInternal();
    static Types::UniversalLabel const& op1aSingleItemSinglePackageMultiTrackStreamInternal();
    static Types::UniversalLabel const& op1aSingleItemSinglePackageMultiTrackNonStreamInternal();
    static Types::UniversalLabel const& op1bSingleItemGangedPackagesMultiTrackStreamInternal();
    static Types::UniversalLabel const& op1cSingleItemAlternatePackagesMultiTrackStreamInternal();
    static Types::UniversalLabel const& op2aPlaylistItemsSinglePackageMultiTrackStreamInternalNoProcessing();
    static Types::UniversalLabel const& op2bPlaylistItemsGangedPackagesMultiTrackStreamInternalNoProcessing();
    static Types::UniversalLabel const& op2cPlaylistItemsAlternatePackagesMultiTrackStreamInternalNoProcessing();
    static Types::UniversalLabel const& op3aEditItemsSinglePackageMultiTrackStreamInternalNoProcessing();
    static Types::UniversalLabel const& op3bEditItemsGangedPackagesMultiTrackStreamInternalNoProcessing();
    static Types::UniversalLabel const& op3cEditItemsAlternatePackagesMultiTrackStreamInternalNoProcessing();
    static Types::UniversalLabel const& opAtom1Track1SourceClip();
    static Types::UniversalLabel const& opAtom1TrackNSourceClips();
    static Types::UniversalLabel const& opAtomNTracks1SourceClip();
    static Types::UniversalLabel const& opAtomNTracksNSourceClips();
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
