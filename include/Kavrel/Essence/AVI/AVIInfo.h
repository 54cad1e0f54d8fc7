#ifndef KAVREL_ESSENCE_AVI_AVIINFO_H
#define KAVREL_ESSENCE_AVI_AVIINFO_H

#include <Kavrel/Platform/Types.h>

namespace Kavrel
{
namespace Essence
{
namespace AVI
{

/// What AVIReader::info tells of one stream. Four-character codes hold their
/// first character in the low byte.
struct AVIInfo
{
    /// fccType of the stream header: 'vids', 'auds', 'iavs', ...
    Platform::UInt32 type;
    /// fccHandler of the stream header.
    Platform::UInt32 handler;
    /// 'auds': wFormatTag; 'vids': biCompression; 'iavs': fccHandler;
    /// any other type: 0.
    Platform::UInt32 format;
    /// The stream number as two decimal characters ("00", "01", ...), first
    /// character in the low byte: compare it with the low 16 bits of a
    /// delivered chunk identifier, or with its high 16 bits when the rotate
    /// flag is set.
    Platform::UInt32 streamCode;
    /// The bytes of the stream's 'strf' chunk (BITMAPINFOHEADER,
    /// WAVEFORMATEX, ...), owned by the reader and valid while it lives; null
    /// when the stream has none.
    unsigned char const* formatData;
    /// The number of bytes at formatData.
    Platform::UInt32 formatDataSize;
};

} // namespace AVI
} // namespace Essence
} // namespace Kavrel

#endif
