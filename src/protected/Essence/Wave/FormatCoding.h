#ifndef KAVREL_PROTECTED_ESSENCE_WAVE_FORMATCODING_H
#define KAVREL_PROTECTED_ESSENCE_WAVE_FORMATCODING_H

// The bytes the Wave writers put into a file: chunk headers and the body of
// the 'fmt ' chunk, shared by the Wave writer and the PCM to Wave converter
// so that both write one layout.

namespace Kavrel
{
namespace Essence
{
namespace Wave
{
namespace Coding
{

/// The 8 bytes of a chunk header: the 4 id bytes, then size, little-endian.
void encodeChunkHeader(unsigned char* out, unsigned char const* id, unsigned int size);

/// The body of a format chunk with its length: 16 bytes up to 16 bits per
/// sample, else the 40-byte extensible form, whose tag is 0xFFFE whatever
/// formatTag says, with extension size 22, valid bits = bitsPerSample,
/// channel mask 0 and the PCM sub-format.
struct FormatBody
{
    unsigned char bytes[40];
    unsigned int size;
};

/// The container bits at offset 14 are blockAlign * 8 / numberOfChannels;
/// Exceptions::Assertion "numberOfChannels != 0" for no channels (callers
/// refuse them first).
FormatBody encodeFormatBody(unsigned short formatTag, unsigned short numberOfChannels, unsigned int samplesPerSecond,
                            unsigned int avgBytesPerSecond, unsigned short blockAlign, unsigned short bitsPerSample);

/// The bytes of one sample in its container: 1 up to 8 bits, 2 up to 16, 3 up
/// to 24, 4 up to 32; 0 for 0 bits and above 32 bits (not written).
unsigned short containerBytes(unsigned int bitsPerSample);

} // namespace Coding
} // namespace Wave
} // namespace Essence
} // namespace Kavrel

#endif
