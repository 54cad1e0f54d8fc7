#ifndef KAVREL_GENERICCONTAINER_RP224UNIVERSALLABELS_H
#define KAVREL_GENERICCONTAINER_RP224UNIVERSALLABELS_H

#include <Kavrel/Export.h>
#include <Kavrel/GenericContainer/IndexSegmentInfo.h>
#include <Kavrel/Types/UniversalLabel.h>

namespace Kavrel
{
namespace GenericContainer
{

/// Which kind of essence container an essence-container label (as a file
/// descriptor carries it) denotes, and how its essence is wrapped. The
/// table of twenty SMPTE RP 224 mappings is built when the library is
/// loaded and only read afterwards, so the one operation keeps no state and
/// may be called from any thread.
///
/// A label matches a row when it agrees with it on bytes 0 to 6 and 8 to 13
/// (counting from 0); the registry version byte 7 and bytes 14 and 15 are
/// ignored, and for the HDV row byte 13 too. Rows are tried in table order
/// and the first match decides. Which wrapping byte decides (14 or 15) and
/// which of its values a row accepts depend on the row.
class KAVREL_API RP224UniversalLabels
{
public:
    enum EssenceContainerKind
    {
        ESSENCE_CONTAINER_UNKNOWN = 0,
        ESSENCE_CONTAINER_HDV = 1,
        ESSENCE_CONTAINER_D10 = 2,
        ESSENCE_CONTAINER_DV = 3,
        ESSENCE_CONTAINER_D11 = 4,
        ESSENCE_CONTAINER_MPEG_ES = 5,
        ESSENCE_CONTAINER_UNCOMPRESSED = 6,
        ESSENCE_CONTAINER_AES3 = 7,
        ESSENCE_CONTAINER_BWF = 8,
        ESSENCE_CONTAINER_MPEG_PES = 9,
        ESSENCE_CONTAINER_MPEG_PS = 10,
        ESSENCE_CONTAINER_MPEG_TS = 11,
        ESSENCE_CONTAINER_ALAW = 12,
        ESSENCE_CONTAINER_ENCRYPTED = 13,
        ESSENCE_CONTAINER_JPEG2000 = 14,
        ESSENCE_CONTAINER_VBI = 15,
        ESSENCE_CONTAINER_ANC = 16,
        ESSENCE_CONTAINER_AVC_NAL = 17,
        ESSENCE_CONTAINER_AVC_BYTE = 18,
        ESSENCE_CONTAINER_VC3 = 19,
        ESSENCE_CONTAINER_VC1 = 20,
        ESSENCE_CONTAINER_GENERIC_DATA = 21
    };

    struct EssenceContainerInfo
    {
        EssenceContainerKind kind;
        IndexSegmentInfo::ContentWrapKind wrapKind;
    };

    RP224UniversalLabels() = delete;

    /// The kind and wrapping of label; ESSENCE_CONTAINER_UNKNOWN with
    /// CONTENT_WRAP_KIND_OTHER for a label of no row, which is no error.
    /// Exceptions::InvalidValue when label is a DV, AES/BWF, A-Law, JPEG 2000,
    /// VC-3 or VC-1 mapping whose wrapping byte holds a value that mapping
    /// does not define; the message names the byte's value, the mapping and
    /// the whole label.
    static EssenceContainerInfo essenceContainerInfo(Types::UniversalLabel const& label);
};

} // namespace GenericContainer
} // namespace Kavrel

#endif
