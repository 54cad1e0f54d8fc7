// Written by scripts/generate-standard-dictionary.py from the SMPTE Metadata Registers; do not edit.
#include <Kavrel/Metadata/Structural/StandardLabels.h>

#include "Metadata/Structural/ConstantCatalogue.h"

#define KAVREL_PICTURE_CODING_ULS(X) \
    X(mpeg2mpmliFrame, "06.0e.2b.34.04.01.01.03.04.01.02.02.01.01.10.00") \
    X(mpeg2mpmlLongGOP, "06.0e.2b.34.04.01.01.03.04.01.02.02.01.01.11.00") \
    X(mpeg2mphliFrame, "06.0e.2b.34.04.01.01.03.04.01.02.02.01.03.02.00") \
    X(mpeg2mphlLongGOP, "06.0e.2b.34.04.01.01.03.04.01.02.02.01.03.03.00") \
    X(mpeg2422pmliFrame, "06.0e.2b.34.04.01.01.03.04.01.02.02.01.02.02.00") \
    X(mpeg2422pmlLongGOP, "06.0e.2b.34.04.01.01.03.04.01.02.02.01.02.03.00") \
    X(mpeg2422phliFrame, "06.0e.2b.34.04.01.01.03.04.01.02.02.01.04.02.00") \
    X(mpeg2422phlLongGOP, "06.0e.2b.34.04.01.01.03.04.01.02.02.01.04.03.00") \
    X(smpted1050Mbps625x50I, "06.0e.2b.34.04.01.01.01.04.01.02.02.01.02.01.01") \
    X(smpted1050Mbps525x5994I, "06.0e.2b.34.04.01.01.01.04.01.02.02.01.02.01.02") \
    X(smpted1040Mbps625x50I, "06.0e.2b.34.04.01.01.01.04.01.02.02.01.02.01.03") \
    X(smpted1040Mbps525x5994I, "06.0e.2b.34.04.01.01.01.04.01.02.02.01.02.01.04") \
    X(smpted1030Mbps625x50I, "06.0e.2b.34.04.01.01.01.04.01.02.02.01.02.01.05") \
    X(smpted1030Mbps525x5994I, "06.0e.2b.34.04.01.01.01.04.01.02.02.01.02.01.06") \
    X(jpeg2000DigitalCinemaProfile, "06.0e.2b.34.04.01.01.07.04.01.02.02.03.01.01.01") \
    X(jpeg2000Amd12KDigitalCinemaProfile, "06.0e.2b.34.04.01.01.09.04.01.02.02.03.01.01.03") \
    X(jpeg2000Amd14KDigitalCinemaProfile, "06.0e.2b.34.04.01.01.09.04.01.02.02.03.01.01.04") \
    X(jpeg2000BroadcastContributionSingleTileProfileLevel1, "06.0e.2b.34.04.01.01.0d.04.01.02.02.03.01.01.11") \
    X(jpeg2000BroadcastContributionSingleTileProfileLevel2, "06.0e.2b.34.04.01.01.0d.04.01.02.02.03.01.01.12") \
    X(jpeg2000BroadcastContributionSingleTileProfileLevel3, "06.0e.2b.34.04.01.01.0d.04.01.02.02.03.01.01.13") \
    X(jpeg2000BroadcastContributionSingleTileProfileLevel4, "06.0e.2b.34.04.01.01.0d.04.01.02.02.03.01.01.14") \
    X(jpeg2000BroadcastContributionSingleTileProfileLevel5, "06.0e.2b.34.04.01.01.0d.04.01.02.02.03.01.01.15") \
    X(jpeg2000BroadcastContributionMultiTileReversibleProfileLevel6, "06.0e.2b.34.04.01.01.0d.04.01.02.02.03.01.01.16") \
    X(jpeg2000BroadcastContributionMultiTileReversibleProfileLevel7, "06.0e.2b.34.04.01.01.0d.04.01.02.02.03.01.01.17") \
    X(jpeg2000UndefinedDigitalCinemaProfile, "06.0e.2b.34.04.01.01.0a.04.01.02.02.03.01.01.7f") \
    X(h264mpeg4avcBaselineProfileUnconstrainedCoding, "06.0e.2b.34.04.01.01.0d.04.01.02.02.01.31.10.01") \
    X(h264mpeg4avcMainProfileUnconstrainedCoding, "06.0e.2b.34.04.01.01.0d.04.01.02.02.01.31.20.01") \
    X(h264mpeg4avcHighProfileUnconstrainedCoding, "06.0e.2b.34.04.01.01.0d.04.01.02.02.01.31.40.01") \
    X(h264mpeg4avcHigh10ProfileUnconstrainedCoding, "06.0e.2b.34.04.01.01.0d.04.01.02.02.01.31.50.01") \
    X(h264mpeg4avcHigh422ProfileUnconstrainedCoding, "06.0e.2b.34.04.01.01.0d.04.01.02.02.01.31.60.01") \
    X(h264mpeg4avcHigh10IntraUnconstrainedCoding, "06.0e.2b.34.04.01.01.0a.04.01.02.02.01.32.20.01") \
    X(h264mpeg4avcHigh422IntraProfileUnconstrainedCoding, "06.0e.2b.34.04.01.01.0a.04.01.02.02.01.32.30.01") \
    X(smptevc3id1235, "06.0e.2b.34.04.01.01.0a.04.01.02.02.71.01.00.00") \
    X(smptevc3id1237, "06.0e.2b.34.04.01.01.0a.04.01.02.02.71.03.00.00") \
    X(smptevc3id1238, "06.0e.2b.34.04.01.01.0a.04.01.02.02.71.04.00.00") \
    X(smptevc3id1241, "06.0e.2b.34.04.01.01.0a.04.01.02.02.71.07.00.00") \
    X(smptevc3id1242, "06.0e.2b.34.04.01.01.0a.04.01.02.02.71.08.00.00") \
    X(smptevc3id1243, "06.0e.2b.34.04.01.01.0a.04.01.02.02.71.09.00.00") \
    X(smptevc3id1244, "06.0e.2b.34.04.01.01.0d.04.01.02.02.71.0a.00.00") \
    X(smptevc3id1250, "06.0e.2b.34.04.01.01.0a.04.01.02.02.71.10.00.00") \
    X(smptevc3id1251, "06.0e.2b.34.04.01.01.0a.04.01.02.02.71.11.00.00") \
    X(smptevc3id1252, "06.0e.2b.34.04.01.01.0a.04.01.02.02.71.12.00.00") \
    X(smptevc3id1253, "06.0e.2b.34.04.01.01.0a.04.01.02.02.71.13.00.00") \
    X(smptevc3id1256, "06.0e.2b.34.04.01.01.0d.04.01.02.02.71.16.00.00") \
    X(smptevc3id1258, "06.0e.2b.34.04.01.01.0d.04.01.02.02.71.18.00.00") \
    X(smptevc3id1259, "06.0e.2b.34.04.01.01.0d.04.01.02.02.71.19.00.00") \
    X(smptevc3id1260, "06.0e.2b.34.04.01.01.0d.04.01.02.02.71.1a.00.00") \
    X(smptevc3id1270, "06.0e.2b.34.04.01.01.0d.04.01.02.02.71.24.00.00") \
    X(smptevc3id1271, "06.0e.2b.34.04.01.01.0d.04.01.02.02.71.25.00.00") \
    X(smptevc3id1272, "06.0e.2b.34.04.01.01.0d.04.01.02.02.71.26.00.00") \
    X(smptevc3id1273, "06.0e.2b.34.04.01.01.0d.04.01.02.02.71.27.00.00") \
    X(smptevc3id1274, "06.0e.2b.34.04.01.01.0d.04.01.02.02.71.28.00.00") \
    X(uncompressedPictureCodingInterleaved444CbYCr8Bit, "06.0e.2b.34.04.01.01.0a.04.01.02.01.01.01.01.01") \
    X(uncompressedPictureCodingInterleaved422CbYCrY8Bit, "06.0e.2b.34.04.01.01.0a.04.01.02.01.01.02.01.01") \
    X(uncompressedPictureCodingInterleaved422YCbYCr8Bit, "06.0e.2b.34.04.01.01.0a.04.01.02.01.01.02.01.02") \
    X(uncompressedPictureCodingPlanar422YCbCr8Bit, "06.0e.2b.34.04.01.01.0a.04.01.02.01.01.02.01.03") \
    X(uncompressedPictureCodingInterleaved422CbYCrY10Bit, "06.0e.2b.34.04.01.01.0a.04.01.02.01.01.02.02.01") \
    X(uncompressedPictureCodingPlanar422CbYCrY10Bit, "06.0e.2b.34.04.01.01.0a.04.01.02.01.01.02.02.02") \
    X(uncompressedPictureCodingInterleaved422CbYCrY12Bit, "06.0e.2b.34.04.01.01.0a.04.01.02.01.01.02.03.01") \
    X(uncompressedPictureCodingInterleaved422CbYCrY16Bit, "06.0e.2b.34.04.01.01.0a.04.01.02.01.01.02.04.01") \
    X(uncompressedPictureCodingPlanar420YCbCr8Bit, "06.0e.2b.34.04.01.01.0a.04.01.02.01.01.03.01.02") \
    X(undefinedUncompressedPictureCoding, "06.0e.2b.34.04.01.01.01.04.01.02.01.7f.00.00.00")

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

KAVREL_CONSTANT_CATALOGUE(PictureCodingULs, Types::UniversalLabel, 16, KAVREL_PICTURE_CODING_ULS)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
