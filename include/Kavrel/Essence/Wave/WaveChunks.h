#ifndef KAVREL_ESSENCE_WAVE_WAVECHUNKS_H
#define KAVREL_ESSENCE_WAVE_WAVECHUNKS_H

// The RIFF/WAVE vocabulary shared by the Wave readers, writers and
// converters: the four-byte chunk ids, the format tags and the byte layouts
// of the 'fmt ' chunk body.

namespace Kavrel
{
namespace Essence
{
namespace Wave
{

/// Chunk ids, four bytes each and no terminating zero; compared byte for byte
/// with the id of a chunk header.
inline constexpr unsigned char RIFF_CHUNK_LABEL[4] = {'R', 'I', 'F', 'F'};
inline constexpr unsigned char WAVE_CHUNK_LABEL[4] = {'W', 'A', 'V', 'E'};
inline constexpr unsigned char FORMAT_CHUNK_LABEL[4] = {'f', 'm', 't', ' '};
inline constexpr unsigned char BEXT_CHUNK_LABEL[4] = {'b', 'e', 'x', 't'};
inline constexpr unsigned char DATA_CHUNK_LABEL[4] = {'d', 'a', 't', 'a'};

/// The PCM sub-format of an extensible format chunk, in file byte order.
inline constexpr unsigned char FORMAT_EXTENSIBLE_PCM_LABEL[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                                                  0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

/// The extension size written into an extensible format chunk: the bytes
/// after the extension-size field.
inline constexpr unsigned short FORMAT_EXTENSION_SIZE = 22;

/// Format tags.
inline constexpr unsigned short FORMAT_TAG_PCM = 1;
/// A-law companded samples: eight bits each, but not linear PCM.
inline constexpr unsigned short FORMAT_TAG_ALAW = 6;
inline constexpr unsigned short FORMAT_TAG_EXTENSIBLE = 0xFFFE;

// Byte images of the 'fmt ' chunk body. Every field is little-endian and is
// read and written with the little-endian byte coders; the records hold bytes
// only, so they have no padding and can be copied from and to a chunk body.

/// The fields every format chunk begins with, 14 bytes.
struct FormatBaseChunk
{
    unsigned char formatTag[2];
    /// Interleaved channels.
    unsigned char numberOfChannels[2];
    /// Sampling rate in Hz.
    unsigned char samplesPerSecond[4];
    /// Bytes per second of the data chunk.
    unsigned char avgBytesPerSecond[4];
    /// Bytes of one sample of all channels.
    unsigned char blockAlign[2];
};

/// The PCM format chunk, 16 bytes.
struct FormatPCMChunk : FormatBaseChunk
{
    /// Container bits of one sample of one channel.
    unsigned char bitsPerSample[2];
};

/// The extensible format chunk (tag 0xFFFE), 40 bytes.
struct FormatExtensibleChunk : FormatPCMChunk
{
    /// Bytes after this field; FORMAT_EXTENSION_SIZE when written here.
    unsigned char extensionSize[2];
    /// Significant bits in each sample container.
    unsigned char validBitsPerSample[2];
    /// Speaker positions; 0 when written here.
    unsigned char channelMask[4];
    /// FORMAT_EXTENSIBLE_PCM_LABEL for PCM.
    unsigned char subFormat[16];
};

static_assert(sizeof(FormatBaseChunk) == 14, "FormatBaseChunk is 14 bytes");
static_assert(sizeof(FormatPCMChunk) == 16, "FormatPCMChunk is 16 bytes");
static_assert(sizeof(FormatExtensibleChunk) == 40, "FormatExtensibleChunk is 40 bytes");

} // namespace Wave
} // namespace Essence
} // namespace Kavrel

#endif
