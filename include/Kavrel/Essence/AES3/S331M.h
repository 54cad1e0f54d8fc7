#ifndef KAVREL_ESSENCE_AES3_S331M_H
#define KAVREL_ESSENCE_AES3_S331M_H

#include <Kavrel/Export.h>

namespace Kavrel
{
namespace Essence
{
namespace AES3
{
namespace S331M
{

/// The 3 bytes written in place of a sample that is not valid: the 24-bit
/// little-endian value with only its most significant bit set (00 00 80).
extern KAVREL_API unsigned char const INVALID_SAMPLE_VALUE[3];

/// The 4-byte header of a sound element: byte 0 bit 7 says that the F, V,
/// U, C and P bits of the sub-frames are valid and bits 0-2 carry the
/// position in the five-frame cadence; bytes 1-2 the samples per channel,
/// little-endian; byte 3 one valid flag per channel (bit c for channel c).
/// Then come the samples, each 8 sub-frames of 4 bytes, channels 0 to 7.
struct Header
{
    unsigned char bytes[4];

    /// Header plus sub-frames of an element of sampleCount samples.
    static unsigned long long elementSize(unsigned long long sampleCount) { return 4 + 32 * sampleCount; }

    bool subFrameBitsValid() const { return (bytes[0] & 0x80) != 0; }
    unsigned char sequenceNumber() const { return static_cast<unsigned char>(bytes[0] & 0x07); }
    unsigned short sampleCount() const { return static_cast<unsigned short>(bytes[1] | (bytes[2] << 8)); }
    unsigned char channelValidFlags() const { return bytes[3]; }

    /// Writes a header whose sub-frame bits are valid.
    static void write(unsigned char* out, unsigned char sequenceNumber, unsigned short sampleCount,
                      unsigned char channelValidFlags)
    {
        out[0] = static_cast<unsigned char>(0x80 | (sequenceNumber & 0x07));
        out[1] = static_cast<unsigned char>(sampleCount & 0xFF);
        out[2] = static_cast<unsigned char>(sampleCount >> 8);
        out[3] = channelValidFlags;
    }
};

/// Codes one AES3 sub-frame at destination, little-endian: channel in bits
/// 0-2, F (block start) in bit 3, the low 24 bits of sample in bits 4-27,
/// then V, U, C and an even parity over bits 4-31. Every bit of the 4 bytes
/// is written. Returns destination + 4.
KAVREL_API unsigned char* encodeSample(unsigned char* destination, unsigned int sample, unsigned char channel,
                                       bool blockStart, bool channelStatus, bool userBit, bool validity);

/// Writes the 24-bit sample of the sub-frame at source as 3 bytes,
/// little-endian, at destination, or INVALID_SAMPLE_VALUE when its V bit is
/// set and ignoreValidity is false. The parity is not checked. Returns
/// source + 4.
KAVREL_API unsigned char const* decodeSample(unsigned char* destination, unsigned char const* source,
                                             bool ignoreValidity);

} // namespace S331M
} // namespace AES3
} // namespace Essence
} // namespace Kavrel

#endif
