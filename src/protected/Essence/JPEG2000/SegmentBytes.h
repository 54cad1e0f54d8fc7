#ifndef KAVREL_PROTECTED_ESSENCE_JPEG2000_SEGMENTBYTES_H
#define KAVREL_PROTECTED_ESSENCE_JPEG2000_SEGMENTBYTES_H

// Moving the bytes of marker segments between chains, and their big-endian
// numbers.

#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/Slice.h>

#include <memory>

namespace Kavrel
{
namespace Essence
{
namespace JPEG2000
{
namespace Detail
{

/// Moves every slice of from to the end of to, merging windows that continue
/// each other in one block, so that a codestream read in large blocks
/// leaves the walk in few slices.
inline void moveAll(DataIO::Chain& from, DataIO::Chain& to)
{
    while (!from.empty())
        to.push_back(from.pop_front());
}

inline Platform::UInt16 bigEndian16(unsigned char const* p)
{
    return static_cast<Platform::UInt16>((p[0] << 8) | p[1]);
}

inline Platform::UInt32 bigEndian32(unsigned char const* p)
{
    return (Platform::UInt32(p[0]) << 24) | (Platform::UInt32(p[1]) << 16) | (Platform::UInt32(p[2]) << 8) |
           Platform::UInt32(p[3]);
}

} // namespace Detail
} // namespace JPEG2000
} // namespace Essence
} // namespace Kavrel

#endif
