#ifndef KAVREL_ESSENCE_AVI_AVIMAINHEADER_H
#define KAVREL_ESSENCE_AVI_AVIMAINHEADER_H

#include <Kavrel/Platform/Types.h>

namespace Kavrel
{
namespace Essence
{
namespace AVI
{

/// The main header of an AVI file (AVIMAINHEADER): the code 'avih' and the
/// chunk size, then the 56 bytes of the 'avih' chunk, every field decoded
/// from its little-endian bytes. All zero until an 'avih' chunk was read.
struct AviMainHeader
{
    /// 'avih' as a four-character code (first character in the low byte).
    Platform::UInt32 fcc;
    /// The size of the 'avih' chunk as the file gives it.
    Platform::UInt32 cb;
    Platform::UInt32 dwMicroSecPerFrame;
    Platform::UInt32 dwMaxBytesPerSec;
    Platform::UInt32 dwPaddingGranularity;
    Platform::UInt32 dwFlags;
    Platform::UInt32 dwTotalFrames;
    Platform::UInt32 dwInitialFrames;
    Platform::UInt32 dwStreams;
    Platform::UInt32 dwSuggestedBufferSize;
    Platform::UInt32 dwWidth;
    Platform::UInt32 dwHeight;
    Platform::UInt32 dwReserved[4];
};

static_assert(sizeof(AviMainHeader) == 64, "AviMainHeader holds 16 fields of 32 bits");

} // namespace AVI
} // namespace Essence
} // namespace Kavrel

#endif
