// The label constants writers name: each is the label the SMPTE label
// register gives under its symbol, read here from the register itself, and
// the essence-container label table classifies each as worked out by hand
// from its bytes. A coding label or an operational pattern is no container,
// and the table says so, except for the MPEG-2, D-10 and AVC picture codings
// (06.0e.2b.34.04.01.01.vv.04.01.02.02.01.xx): the table finds HDV by the
// MPEG-2 coding family with byte 13 left open, so it takes each of them for
// HDV, its wrapping from byte 15.

#include <Kavrel/GenericContainer/IndexSegmentInfo.h>
#include <Kavrel/GenericContainer/RP224UniversalLabels.h>
#include <Kavrel/Metadata/Structural/StandardLabels.h>
#include <Kavrel/Metadata/Structural/Wrappings.h>
#include <Kavrel/Types/UniversalLabel.h>

#include "CorpusWalk.h"
#include "Registers.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

namespace St = Kavrel::Metadata::Structural;
namespace GC = Kavrel::GenericContainer;
// The expected kinds below and the lookup under test, essenceContainerInfo, come from this one
// class, so a kind is compared as an enumerator and not as a number or a name.
typedef GC::RP224UniversalLabels RP;

// One expectation per constant, shared by two tests: the register test uses symbol and label, the
// table test uses label, kind and wrap. It is a plain aggregate, so the braces in the table fill
// the members by position; if a member is added in the middle or moved, each row has to follow.
struct Row
{
    // The register's own spelling, used as the exact, case-sensitive key into the map built from
    // Labels.xml. It differs from the accessor's name beside it, as with MPEG2MPMLIFrame and
    // mpeg2mpmliFrame, so one cannot simply be copied from the other. The rows give string
    // literals, so the bare pointer stays valid for the whole run.
    char const* symbol;
    // The accessor's address and not the label itself: the table is filled during static
    // initialisation, and taking a function's address calls nothing, so no label has to exist
    // until a test asks for it. The pointer type names no class, so a member function fits only if
    // it is static, takes no arguments and returns a const reference.
    Kavrel::Types::UniversalLabel const& (*label)();
    // UNKNOWN is a real expectation here: it states that the lookup must not take the label for a
    // container. A label that began to match some container by accident would fail its row.
    RP::EssenceContainerKind kind;
    // Each row of UNKNOWN kind has OTHER here, but OTHER alone does not mean that the label is no
    // container: the frame-wrapped AVC rows pair it with a known kind. Whether a label was
    // recognised can be told only from kind.
    GC::IndexSegmentInfo::ContentWrapKind wrap;
};

// One row per constant, and nothing checks that the list is complete, so a new constant is covered
// only once it has a row here. The last two columns state what the lookup answers for the label's
// bytes, which need not echo the symbol: MXFGCF1FieldWrappedPictureElement is expected as FRAME,
// and MXFGCFrameWrappedUncompressed525x5994I720422 as FRAME too, but the 625x50I label beside it
// as OTHER. Copying a wrapping from a neighbouring row or from the symbol can therefore give a
// wrong expectation; it has to be worked out from the bytes.
std::vector<Row> const rows = {
    {"MXFGCFrameWrappedBroadcastWaveAudioData", &St::EssenceContainerULs::frameWrappedBroadcastWaveAudioData, RP::ESSENCE_CONTAINER_BWF, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME},
    {"MXFGCClipWrappedBroadcastWaveAudioData", &St::EssenceContainerULs::clipWrappedBroadcastWaveAudioData, RP::ESSENCE_CONTAINER_BWF, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_CLIP},
    {"MXFGCFrameWrappedAES3AudioData", &St::EssenceContainerULs::frameWrappedAES3AudioData, RP::ESSENCE_CONTAINER_AES3, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME},
    {"MXFGCClipWrappedAES3AudioData", &St::EssenceContainerULs::clipWrappedAES3AudioData, RP::ESSENCE_CONTAINER_AES3, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_CLIP},
    {"MXFGCFrameWrappedALawAudio", &St::EssenceContainerULs::frameWrappedALawAudio, RP::ESSENCE_CONTAINER_ALAW, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME},
    {"MXFGCClipWrappedALawAudio", &St::EssenceContainerULs::clipWrappedALawAudio, RP::ESSENCE_CONTAINER_ALAW, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_CLIP},
    {"MXFGCFrameWrappedMPEGESVideoStream0SID", &St::EssenceContainerULs::frameWrappedMPEGESVideoStream0SID, RP::ESSENCE_CONTAINER_MPEG_ES, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME},
    {"MXFGCClipWrappedMPEGESVideoStream0SID", &St::EssenceContainerULs::clipWrappedMPEGESVideoStream0SID, RP::ESSENCE_CONTAINER_MPEG_ES, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_CLIP},
    {"MXFGCFrameWrappedSMPTED10625x50I50MbpsDefinedTemplate", &St::EssenceContainerULs::frameWrappedSMPTED10625x50I50MbpsDefinedTemplate, RP::ESSENCE_CONTAINER_D10, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME},
    {"MXFGCFrameWrappedSMPTED10525x5994I50MbpsDefinedTemplate", &St::EssenceContainerULs::frameWrappedSMPTED10525x5994I50MbpsDefinedTemplate, RP::ESSENCE_CONTAINER_D10, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME},
    {"MXFGCFrameWrappedSMPTED10625x50I40MbpsDefinedTemplate", &St::EssenceContainerULs::frameWrappedSMPTED10625x50I40MbpsDefinedTemplate, RP::ESSENCE_CONTAINER_D10, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME},
    {"MXFGCFrameWrappedSMPTED10525x5994I40MbpsDefinedTemplate", &St::EssenceContainerULs::frameWrappedSMPTED10525x5994I40MbpsDefinedTemplate, RP::ESSENCE_CONTAINER_D10, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME},
    {"MXFGCFrameWrappedSMPTED10625x50I30MbpsDefinedTemplate", &St::EssenceContainerULs::frameWrappedSMPTED10625x50I30MbpsDefinedTemplate, RP::ESSENCE_CONTAINER_D10, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME},
    {"MXFGCFrameWrappedSMPTED10525x5994I30MbpsDefinedTemplate", &St::EssenceContainerULs::frameWrappedSMPTED10525x5994I30MbpsDefinedTemplate, RP::ESSENCE_CONTAINER_D10, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME},
    {"MXFGCFUFrameWrappedUndefinedInterlacePictureElement", &St::EssenceContainerULs::fuFrameWrappedUndefinedInterlacePictureElement, RP::ESSENCE_CONTAINER_JPEG2000, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME},
    {"MXFGCCnClipWrappedPictureElement", &St::EssenceContainerULs::cnClipWrappedPictureElement, RP::ESSENCE_CONTAINER_JPEG2000, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_CLIP},
    {"MXFGCP1FrameWrappedPictureElement", &St::EssenceContainerULs::p1FrameWrappedPictureElement, RP::ESSENCE_CONTAINER_JPEG2000, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME},
    {"MXFGCF1FieldWrappedPictureElement", &St::EssenceContainerULs::f1FieldWrappedPictureElement, RP::ESSENCE_CONTAINER_JPEG2000, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME},
    {"MXFGCAVCByteStreamWithVideoStream0SIDFrameWrapped", &St::EssenceContainerULs::avcByteStreamWithVideoStream0SIDFrameWrapped, RP::ESSENCE_CONTAINER_AVC_BYTE, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"MXFGCAVCByteStreamWithVideoStream0SIDClipWrapped", &St::EssenceContainerULs::avcByteStreamWithVideoStream0SIDClipWrapped, RP::ESSENCE_CONTAINER_AVC_BYTE, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_CLIP},
    {"MXFGCAVCNALUnitStreamWithVideoStream0SIDFrameWrapped", &St::EssenceContainerULs::avcnalUnitStreamWithVideoStream0SIDFrameWrapped, RP::ESSENCE_CONTAINER_AVC_NAL, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"MXFGCAVCNALUnitStreamWithVideoStream0SIDClipWrapped", &St::EssenceContainerULs::avcnalUnitStreamWithVideoStream0SIDClipWrapped, RP::ESSENCE_CONTAINER_AVC_NAL, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_CLIP},
    {"MXFGCFrameWrappedVC3Pictures", &St::EssenceContainerULs::frameWrappedVC3Pictures, RP::ESSENCE_CONTAINER_VC3, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME},
    {"MXFGCClipWrappedVC3Pictures", &St::EssenceContainerULs::clipWrappedVC3Pictures, RP::ESSENCE_CONTAINER_VC3, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_CLIP},
    {"MXFGCFrameWrappedUncompressedNonStandardVideoLineFormat", &St::EssenceContainerULs::frameWrappedUncompressedNonStandardVideoLineFormat, RP::ESSENCE_CONTAINER_UNCOMPRESSED, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME},
    {"MXFGCClipWrappedUncompressedNonStandardVideoLineFormat", &St::EssenceContainerULs::clipWrappedUncompressedNonStandardVideoLineFormat, RP::ESSENCE_CONTAINER_UNCOMPRESSED, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_CLIP},
    {"MXFGCFrameWrappedUncompressed625x50I720422", &St::EssenceContainerULs::frameWrappedUncompressed625x50I720422, RP::ESSENCE_CONTAINER_UNCOMPRESSED, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"MXFGCFrameWrappedUncompressed525x5994I720422", &St::EssenceContainerULs::frameWrappedUncompressed525x5994I720422, RP::ESSENCE_CONTAINER_UNCOMPRESSED, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME},
    {"MXFGCFrameWrappedUncompressed1080x50I1920422", &St::EssenceContainerULs::frameWrappedUncompressed1080x50I1920422, RP::ESSENCE_CONTAINER_UNCOMPRESSED, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"MXFGCFrameWrappedUncompressed1080x5994I1920422", &St::EssenceContainerULs::frameWrappedUncompressed1080x5994I1920422, RP::ESSENCE_CONTAINER_UNCOMPRESSED, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"MXFGCFrameWrappedUncompressed1080x25P1920422", &St::EssenceContainerULs::frameWrappedUncompressed1080x25P1920422, RP::ESSENCE_CONTAINER_UNCOMPRESSED, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"MXFGCFrameWrappedUncompressed720x50P1280422", &St::EssenceContainerULs::frameWrappedUncompressed720x50P1280422, RP::ESSENCE_CONTAINER_UNCOMPRESSED, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"MXFGCGenericEssenceMultipleMappings", &St::EssenceContainerULs::genericEssenceMultipleMappings, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"MPEG2MPMLIFrame", &St::PictureCodingULs::mpeg2mpmliFrame, RP::ESSENCE_CONTAINER_HDV, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"MPEG2MPMLLongGOP", &St::PictureCodingULs::mpeg2mpmlLongGOP, RP::ESSENCE_CONTAINER_HDV, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"MPEG2MPHLIFrame", &St::PictureCodingULs::mpeg2mphliFrame, RP::ESSENCE_CONTAINER_HDV, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"MPEG2MPHLLongGOP", &St::PictureCodingULs::mpeg2mphlLongGOP, RP::ESSENCE_CONTAINER_HDV, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"MPEG2422PMLIFrame", &St::PictureCodingULs::mpeg2422pmliFrame, RP::ESSENCE_CONTAINER_HDV, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"MPEG2422PMLLongGOP", &St::PictureCodingULs::mpeg2422pmlLongGOP, RP::ESSENCE_CONTAINER_HDV, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"MPEG2422PHLIFrame", &St::PictureCodingULs::mpeg2422phliFrame, RP::ESSENCE_CONTAINER_HDV, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"MPEG2422PHLLongGOP", &St::PictureCodingULs::mpeg2422phlLongGOP, RP::ESSENCE_CONTAINER_HDV, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"SMPTED1050Mbps625x50I", &St::PictureCodingULs::smpted1050Mbps625x50I, RP::ESSENCE_CONTAINER_HDV, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME},
    {"SMPTED1050Mbps525x5994I", &St::PictureCodingULs::smpted1050Mbps525x5994I, RP::ESSENCE_CONTAINER_HDV, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_CLIP},
    {"SMPTED1040Mbps625x50I", &St::PictureCodingULs::smpted1040Mbps625x50I, RP::ESSENCE_CONTAINER_HDV, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"SMPTED1040Mbps525x5994I", &St::PictureCodingULs::smpted1040Mbps525x5994I, RP::ESSENCE_CONTAINER_HDV, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"SMPTED1030Mbps625x50I", &St::PictureCodingULs::smpted1030Mbps625x50I, RP::ESSENCE_CONTAINER_HDV, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"SMPTED1030Mbps525x5994I", &St::PictureCodingULs::smpted1030Mbps525x5994I, RP::ESSENCE_CONTAINER_HDV, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"JPEG2000DigitalCinemaProfile", &St::PictureCodingULs::jpeg2000DigitalCinemaProfile, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"JPEG2000Amd12KDigitalCinemaProfile", &St::PictureCodingULs::jpeg2000Amd12KDigitalCinemaProfile, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"JPEG2000Amd14KDigitalCinemaProfile", &St::PictureCodingULs::jpeg2000Amd14KDigitalCinemaProfile, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"JPEG2000BroadcastContributionSingleTileProfileLevel1", &St::PictureCodingULs::jpeg2000BroadcastContributionSingleTileProfileLevel1, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"JPEG2000BroadcastContributionSingleTileProfileLevel2", &St::PictureCodingULs::jpeg2000BroadcastContributionSingleTileProfileLevel2, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"JPEG2000BroadcastContributionSingleTileProfileLevel3", &St::PictureCodingULs::jpeg2000BroadcastContributionSingleTileProfileLevel3, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"JPEG2000BroadcastContributionSingleTileProfileLevel4", &St::PictureCodingULs::jpeg2000BroadcastContributionSingleTileProfileLevel4, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"JPEG2000BroadcastContributionSingleTileProfileLevel5", &St::PictureCodingULs::jpeg2000BroadcastContributionSingleTileProfileLevel5, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"JPEG2000BroadcastContributionMultiTileReversibleProfileLevel6", &St::PictureCodingULs::jpeg2000BroadcastContributionMultiTileReversibleProfileLevel6, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"JPEG2000BroadcastContributionMultiTileReversibleProfileLevel7", &St::PictureCodingULs::jpeg2000BroadcastContributionMultiTileReversibleProfileLevel7, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"JPEG2000UndefinedDigitalCinemaProfile", &St::PictureCodingULs::jpeg2000UndefinedDigitalCinemaProfile, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"H264MPEG4AVCBaselineProfileUnconstrainedCoding", &St::PictureCodingULs::h264mpeg4avcBaselineProfileUnconstrainedCoding, RP::ESSENCE_CONTAINER_HDV, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME},
    {"H264MPEG4AVCMainProfileUnconstrainedCoding", &St::PictureCodingULs::h264mpeg4avcMainProfileUnconstrainedCoding, RP::ESSENCE_CONTAINER_HDV, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME},
    {"H264MPEG4AVCHighProfileUnconstrainedCoding", &St::PictureCodingULs::h264mpeg4avcHighProfileUnconstrainedCoding, RP::ESSENCE_CONTAINER_HDV, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME},
    {"H264MPEG4AVCHigh10ProfileUnconstrainedCoding", &St::PictureCodingULs::h264mpeg4avcHigh10ProfileUnconstrainedCoding, RP::ESSENCE_CONTAINER_HDV, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME},
    {"H264MPEG4AVCHigh422ProfileUnconstrainedCoding", &St::PictureCodingULs::h264mpeg4avcHigh422ProfileUnconstrainedCoding, RP::ESSENCE_CONTAINER_HDV, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME},
    {"H264MPEG4AVCHigh10IntraUnconstrainedCoding", &St::PictureCodingULs::h264mpeg4avcHigh10IntraUnconstrainedCoding, RP::ESSENCE_CONTAINER_HDV, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME},
    {"H264MPEG4AVCHigh422IntraProfileUnconstrainedCoding", &St::PictureCodingULs::h264mpeg4avcHigh422IntraProfileUnconstrainedCoding, RP::ESSENCE_CONTAINER_HDV, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME},
    {"SMPTEVC3ID1235", &St::PictureCodingULs::smptevc3id1235, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"SMPTEVC3ID1237", &St::PictureCodingULs::smptevc3id1237, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"SMPTEVC3ID1238", &St::PictureCodingULs::smptevc3id1238, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"SMPTEVC3ID1241", &St::PictureCodingULs::smptevc3id1241, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"SMPTEVC3ID1242", &St::PictureCodingULs::smptevc3id1242, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"SMPTEVC3ID1243", &St::PictureCodingULs::smptevc3id1243, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"SMPTEVC3ID1244", &St::PictureCodingULs::smptevc3id1244, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"SMPTEVC3ID1250", &St::PictureCodingULs::smptevc3id1250, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"SMPTEVC3ID1251", &St::PictureCodingULs::smptevc3id1251, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"SMPTEVC3ID1252", &St::PictureCodingULs::smptevc3id1252, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"SMPTEVC3ID1253", &St::PictureCodingULs::smptevc3id1253, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"SMPTEVC3ID1256", &St::PictureCodingULs::smptevc3id1256, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"SMPTEVC3ID1258", &St::PictureCodingULs::smptevc3id1258, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"SMPTEVC3ID1259", &St::PictureCodingULs::smptevc3id1259, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"SMPTEVC3ID1260", &St::PictureCodingULs::smptevc3id1260, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"SMPTEVC3ID1270", &St::PictureCodingULs::smptevc3id1270, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"SMPTEVC3ID1271", &St::PictureCodingULs::smptevc3id1271, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"SMPTEVC3ID1272", &St::PictureCodingULs::smptevc3id1272, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"SMPTEVC3ID1273", &St::PictureCodingULs::smptevc3id1273, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"SMPTEVC3ID1274", &St::PictureCodingULs::smptevc3id1274, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"UncompressedPictureCodingInterleaved444CbYCr8Bit", &St::PictureCodingULs::uncompressedPictureCodingInterleaved444CbYCr8Bit, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"UncompressedPictureCodingInterleaved422CbYCrY8Bit", &St::PictureCodingULs::uncompressedPictureCodingInterleaved422CbYCrY8Bit, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"UncompressedPictureCodingInterleaved422YCbYCr8Bit", &St::PictureCodingULs::uncompressedPictureCodingInterleaved422YCbYCr8Bit, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"UncompressedPictureCodingPlanar422YCbCr8Bit", &St::PictureCodingULs::uncompressedPictureCodingPlanar422YCbCr8Bit, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"UncompressedPictureCodingInterleaved422CbYCrY10Bit", &St::PictureCodingULs::uncompressedPictureCodingInterleaved422CbYCrY10Bit, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"UncompressedPictureCodingPlanar422CbYCrY10Bit", &St::PictureCodingULs::uncompressedPictureCodingPlanar422CbYCrY10Bit, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"UncompressedPictureCodingInterleaved422CbYCrY12Bit", &St::PictureCodingULs::uncompressedPictureCodingInterleaved422CbYCrY12Bit, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"UncompressedPictureCodingInterleaved422CbYCrY16Bit", &St::PictureCodingULs::uncompressedPictureCodingInterleaved422CbYCrY16Bit, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"UncompressedPictureCodingPlanar420YCbCr8Bit", &St::PictureCodingULs::uncompressedPictureCodingPlanar420YCbCr8Bit, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"UndefinedUncompressedPictureCoding", &St::PictureCodingULs::undefinedUncompressedPictureCoding, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"SMPTE382MDefaultUncompressedSoundCoding", &St::SoundCodingULs::smpte382mDefaultUncompressedSoundCoding, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"UndefinedSoundCoding", &St::SoundCodingULs::undefinedSoundCoding, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"AIFFUncompressedCoding", &St::SoundCodingULs::aiffUncompressedCoding, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"ALawCodedAudioDefault", &St::SoundCodingULs::aLawCodedAudioDefault, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"MPEG2Layer1CompressedAudio", &St::SoundCodingULs::mpeg2Layer1CompressedAudio, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"MPEG2AACCompressedAudio", &St::SoundCodingULs::mpeg2aacCompressedAudio, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"DolbyECompressedAudio", &St::SoundCodingULs::dolbyECompressedAudio, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"MXFOP1aSingleItemSinglePackageUniTrackStreamInternal", &St::OperationalPatternULs::op1aSingleItemSinglePackageUniTrackStreamInternal, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"MXFOP1aSingleItemSinglePackageUniTrackNonStreamInternal", &St::OperationalPatternULs::op1aSingleItemSinglePackageUniTrackNonStreamInternal, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"MXFOP1aSingleItemSinglePackageMultiTrackStreamInternal", &St::OperationalPatternULs::op1aSingleItemSinglePackageMultiTrackStreamInternal, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"MXFOP1aSingleItemSinglePackageMultiTrackNonStreamInternal", &St::OperationalPatternULs::op1aSingleItemSinglePackageMultiTrackNonStreamInternal, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"MXFOP1bSingleItemGangedPackagesMultiTrackStreamInternal", &St::OperationalPatternULs::op1bSingleItemGangedPackagesMultiTrackStreamInternal, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"MXFOP1cSingleItemAlternatePackagesMultiTrackStreamInternal", &St::OperationalPatternULs::op1cSingleItemAlternatePackagesMultiTrackStreamInternal, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"MXFOP2aPlaylistItemsSinglePackageMultiTrackStreamInternalNoProcessing", &St::OperationalPatternULs::op2aPlaylistItemsSinglePackageMultiTrackStreamInternalNoProcessing, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"MXFOP2bPlaylistItemsGangedPackagesMultiTrackStreamInternalNoProcessing", &St::OperationalPatternULs::op2bPlaylistItemsGangedPackagesMultiTrackStreamInternalNoProcessing, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"MXFOP2cPlaylistItemsAlternatePackagesMultiTrackStreamInternalNoProcessing", &St::OperationalPatternULs::op2cPlaylistItemsAlternatePackagesMultiTrackStreamInternalNoProcessing, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"MXFOP3aEditItemsSinglePackageMultiTrackStreamInternalNoProcessing", &St::OperationalPatternULs::op3aEditItemsSinglePackageMultiTrackStreamInternalNoProcessing, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"MXFOP3bEditItemsGangedPackagesMultiTrackStreamInternalNoProcessing", &St::OperationalPatternULs::op3bEditItemsGangedPackagesMultiTrackStreamInternalNoProcessing, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"MXFOP3cEditItemsAlternatePackagesMultiTrackStreamInternalNoProcessing", &St::OperationalPatternULs::op3cEditItemsAlternatePackagesMultiTrackStreamInternalNoProcessing, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"MXFOPAtom1Track1SourceClip", &St::OperationalPatternULs::opAtom1Track1SourceClip, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"MXFOPAtom1TrackNSourceClips", &St::OperationalPatternULs::opAtom1TrackNSourceClips, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"MXFOPAtomNTracks1SourceClip", &St::OperationalPatternULs::opAtomNTracks1SourceClip, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
    {"MXFOPAtomNTracksNSourceClips", &St::OperationalPatternULs::opAtomNTracksNSourceClips, RP::ESSENCE_CONTAINER_UNKNOWN, GC::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER},
};

// Turns a label into the text the tests compare: two lower-case hex digits a byte with dots
// between, as in 06.0e.2b.34. Comparing text and not raw bytes makes a failure print both labels
// readably, and it lets the last test mask the version byte by its position.
std::string dotted(Kavrel::Types::UniversalLabel const& label) { return CorpusWalk::dotted(label.rawBuffer()); }

// Builds a map from symbol to label out of the register's XML, then looks up each row by its
// symbol. The check runs from the rows to the register, so a registered label that has no row here
// goes unnoticed.
TEST(StandardLabels, EveryConstantIsTheRegistersLabelOfItsSymbol)
{
    // GTEST_SKIP returns from the test body, so nothing below tries to read Labels.xml where the
    // registers are absent; the run reports a skip that names the directory, not a failure. The
    // other tests of this suite do without the registers and still run.
    if (!Registers::available())
        GTEST_SKIP() << "no registers at " << Registers::directory();
    // Symbol to dotted label, filled once so that the row loop need not walk the XML again for
    // each constant. Both sides of the later comparison use the same dotted form, so equal text
    // means equal bytes.
    std::map<std::string, std::string> registered;
    // Entries with an empty UL have no bytes to convert and are left out; a row naming such a
    // symbol then fails the count check below. Assigning through the index operator means that of
    // two entries with the same symbol the later one stays. The pointer from data() is used within
    // the same full expression, so a temporary it points into is still alive while it is read.
    for (Registers::Entry const& entry : Registers::read("Labels.xml"))
        if (!entry.field("UL").empty())
            registered[entry.field("Symbol")] = CorpusWalk::dotted(Registers::bytes(entry.field("UL")).data());
    // The rows do not depend on one another, so their order carries no meaning; it matters only
    // when a symbol is missing, because that ends the loop.
    for (Row const& row : rows)
    {
        // The checks in the loop sit on the same source lines for all rows, so a bare failure
        // message would not tell which constant broke. The trace adds the symbol to each failure
        // until the end of this iteration.
        SCOPED_TRACE(row.symbol);
        // A map holds a key at most once, so the count is 0 or 1 and this asks whether the
        // register knows the symbol. It is an ASSERT because at() on the next line would throw
        // std::out_of_range for a missing key; in exchange, the first unknown symbol ends the test
        // and the rows after it are not checked.
        ASSERT_EQ(registered.count(row.symbol), 1u);
        // All sixteen bytes count here, the version byte at index 7 included, so a constant that
        // names the right item under another version fails. EXPECT lets the loop go on, so one run
        // can list several wrong rows.
        EXPECT_EQ(dotted(row.label()), registered.at(row.symbol));
        // Makes two calls and compares the addresses of what they return. Users of the constants
        // may keep the reference, as the Case array further down does, so an accessor has to hand
        // out one lasting object. An accessor that made a fresh label for each call could pass the
        // byte check above, and this line is what catches it.
        EXPECT_EQ(&row.label(), &row.label()) << "one object on every call";
    }
}

// Needs no registers, since the labels and the expected answers are both in the program. It
// complements the register test: that one checks the bytes of a constant, while a wrong
// classification of the right bytes shows only here.
TEST(StandardLabels, TheEssenceContainerTableClassifiesEveryConstant)
{
    // No ASSERT ends this loop, so one run goes through all rows even when some of them fail.
    for (Row const& row : rows)
    {
        // Many rows expect the same kind and wrapping, so the values in a failure message would
        // say little without the symbol.
        SCOPED_TRACE(row.symbol);
        // One lookup gives both answers, so kind and wrapping belong to the same match. The lookup
        // has to answer for labels that are no container as well: those rows expect UNKNOWN and
        // OTHER in the returned info, not an exception.
        RP::EssenceContainerInfo const info = RP::essenceContainerInfo(row.label());
        // Take MXFGCClipWrappedAES3AudioData, whose bytes end in 06.04.00. The 06 is shared with
        // Broadcast Wave, whose frame-wrapped label ends in 06.01.00, so that byte alone cannot
        // decide the kind. The next byte has to settle both answers: 04 gives AES3 here and clip
        // on the next line, 01 gives Broadcast Wave and frame.
        EXPECT_EQ(info.kind, row.kind);
        // The D-10 picture codings show how far the wrapping follows from position alone. The 50
        // Mbps label for 625x50I ends in 01 and is expected as frame, the one for 525x5994I ends
        // in 02 and is expected as clip, and the 40 and 30 Mbps labels end in 03 to 06 and give
        // OTHER. In that family the last byte counts rates and rasters, so these answers say
        // nothing about how a file is wrapped.
        EXPECT_EQ(info.wrapKind, row.wrap);
    }
}

// A few labels written out by hand from the SMPTE layouts: the MXF generic
// container prefix 06.0e.2b.34.04.01.01.vv.0d.01.03.01.02, then the mapping
// and its wrapping; the operational patterns 0d.01.02.01, then the pattern
// and its qualifiers.
TEST(StandardLabels, BytesWorkedOutByHand)
{
    // Unlike Row, this holds the label itself and not its accessor: the array is built while the
    // test runs, so the accessors can be called straight away.
    struct Case
    {
        // A reference, so nothing is copied and dotted() reads the very object the accessor
        // returned. That relies on the object outliving the call. A reference member also rules
        // out assigning one Case to another, which the const array does not need.
        Kavrel::Types::UniversalLabel const& label;
        // All sixteen bytes in the form dotted() writes. The comparison is by character, so an
        // upper-case digit or a dropped leading zero would count as a mismatch.
        char const* bytes;
    };
    Case const cases[] = {
        {St::EssenceContainerULs::frameWrappedBroadcastWaveAudioData(), "06.0e.2b.34.04.01.01.01.0d.01.03.01.02.06.01.00"},
        {St::EssenceContainerULs::clipWrappedAES3AudioData(), "06.0e.2b.34.04.01.01.01.0d.01.03.01.02.06.04.00"},
        {St::EssenceContainerULs::frameWrappedSMPTED10625x50I50MbpsDefinedTemplate(),
         "06.0e.2b.34.04.01.01.01.0d.01.03.01.02.01.01.01"},
        {St::EssenceContainerULs::frameWrappedMPEGESVideoStream0SID(), "06.0e.2b.34.04.01.01.02.0d.01.03.01.02.04.60.01"},
        {St::EssenceContainerULs::clipWrappedVC3Pictures(), "06.0e.2b.34.04.01.01.0a.0d.01.03.01.02.11.02.00"},
        {St::OperationalPatternULs::op1aSingleItemSinglePackageMultiTrackStreamInternal(),
         "06.0e.2b.34.04.01.01.01.0d.01.02.01.01.01.09.00"},
        {St::OperationalPatternULs::opAtom1Track1SourceClip(), "06.0e.2b.34.04.01.01.02.0d.01.02.01.10.00.00.00"},
        {St::SoundCodingULs::smpte382mDefaultUncompressedSoundCoding(), "06.0e.2b.34.04.01.01.0a.04.02.02.01.01.00.00.00"},
    };
    // The left side is a std::string, so EXPECT_EQ compares characters with the literal and not
    // two pointers. The version byte takes part, which is why the texts carry 01, 02 or 0a at that
    // place. These labels are still checked on a machine where the register test is skipped.
    for (Case const& c : cases)
        EXPECT_EQ(dotted(c.label), c.bytes);
}

// The multiple wrapping the library writes for interleaved essence is the
// registered label, but for the version byte the library has always written.
TEST(StandardLabels, TheMultipleWrappingIsTheLibrarysButForTheVersionByte)
{
    // Held as a separate string because the text is edited below; the constant itself stays as it
    // is.
    std::string registered = dotted(St::EssenceContainerULs::genericEssenceMultipleMappings());
    // The label from the writing side, put in the same dotted form so that one offset serves both
    // strings.
    std::string ours = dotted(St::Wrappings::multipleWrapping());
    // Each byte takes three characters, two digits and a dot, so byte 7, the version, starts at 7
    // * 3 = 21 and is two characters long. A text that begins 06.0e.2b.34.04.01.01.02.0d becomes
    // 06.0e.2b.34.04.01.01....0d. The replacement is as long as what it replaces, so the bytes
    // after it keep their positions.
    registered.replace(21, 2, "..");
    // Both strings need the same mask; with only one of them masked, dots would be compared with
    // digits and the test would fail even for equal labels.
    ours.replace(21, 2, "..");
    // The other fifteen bytes have to agree. Nothing here demands that the version bytes differ,
    // so the test would also hold if both labels carried the same one.
    EXPECT_EQ(registered, ours);
}

} // namespace
