#include <Kavrel/Metadata/MetadataKeys.h>

namespace Kavrel
{
namespace Metadata
{

namespace
{

unsigned char const prefaceBytes[16] = {0x06, 0x0e, 0x2b, 0x34, 0x02, 0x53, 0x01, 0x01,
                                        0x0d, 0x01, 0x01, 0x01, 0x01, 0x01, 0x2f, 0x00};

} // namespace

KLV::Key const& MetadataKeys::preface()
{
    static KLV::Key const key(prefaceBytes);
    return key;
}

} // namespace Metadata
} // namespace Kavrel
