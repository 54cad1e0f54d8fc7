// Arbitrary 16-byte labels classified by the essence-container label table.
// A label either classifies, with a kind and a wrap kind in their ranges, or
// is refused with Exceptions::InvalidValue; nothing else may come out. The
// input's first 16 bytes make the label (shorter input is padded with the
// bytes of a generic-container mapping label, so that mutations near the
// table's rows stay likely), and each further byte is tried in turn as
// byte 14 and 15.

#include <Kavrel/Exceptions/InvalidValue.h>
#include <Kavrel/GenericContainer/RP224UniversalLabels.h>
#include <Kavrel/Types/UniversalLabel.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace Kavrel;
typedef GenericContainer::RP224UniversalLabels Labels;

namespace
{

void classify(unsigned char const* bytes)
{
    Types::UniversalLabel const label(bytes);
    try
    {
        Labels::EssenceContainerInfo const info = Labels::essenceContainerInfo(label);
        if (info.kind < Labels::ESSENCE_CONTAINER_UNKNOWN || info.kind > Labels::ESSENCE_CONTAINER_GENERIC_DATA)
            std::abort();
        if (info.wrapKind < GenericContainer::IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME ||
            info.wrapKind > GenericContainer::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER)
            std::abort();
        if (info.kind == Labels::ESSENCE_CONTAINER_UNKNOWN &&
            info.wrapKind != GenericContainer::IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER)
            std::abort();
    }
    catch (Exceptions::InvalidValue const&)
    {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size)
{
    unsigned char bytes[16] = {0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x01,
                               0x0D, 0x01, 0x03, 0x01, 0x02, 0x06, 0x01, 0x00};
    std::memcpy(bytes, data, size < 16 ? size : 16);
    classify(bytes);
    for (std::size_t i = 16; i + 1 < size && i < 16 + 64; i += 2)
    {
        bytes[14] = data[i];
        bytes[15] = data[i + 1];
        classify(bytes);
    }
    return 0;
}
