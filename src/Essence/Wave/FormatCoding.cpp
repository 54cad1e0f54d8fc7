#include <Kavrel/Essence/Wave/WaveChunks.h>

#include "Essence/Wave/FormatCoding.h"
#include "Exceptions/Raise.h"

#include <cstring>

namespace Kavrel
{
namespace Essence
{
namespace Wave
{
namespace Coding
{

void putLittleEndian16(unsigned char* out, unsigned short value)
{
    out[0] = static_cast<unsigned char>(value);
    out[1] = static_cast<unsigned char>(value >> 8);
}

void putLittleEndian32(unsigned char* out, unsigned int value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<unsigned char>(value >> (8 * i));
}

void encodeChunkHeader(unsigned char* out, unsigned char const* id, unsigned int size)
{
    std::memcpy(out, id, 4);
    putLittleEndian32(out + 4, size);
}

FormatBody encodeFormatBody(unsigned short formatTag, unsigned short numberOfChannels, unsigned int samplesPerSecond,
                            unsigned int avgBytesPerSecond, unsigned short blockAlign, unsigned short bitsPerSample)
{
    KAVREL_ASSERT(numberOfChannels != 0, "numberOfChannels != 0");
    bool const extensible = bitsPerSample > 16;
    FormatBody body;
    std::memset(body.bytes, 0, sizeof body.bytes);
    FormatExtensibleChunk format;
    std::memset(&format, 0, sizeof format);
    putLittleEndian16(format.formatTag, extensible ? FORMAT_TAG_EXTENSIBLE : formatTag);
    putLittleEndian16(format.numberOfChannels, numberOfChannels);
    putLittleEndian32(format.samplesPerSecond, samplesPerSecond);
    putLittleEndian32(format.avgBytesPerSecond, avgBytesPerSecond);
    putLittleEndian16(format.blockAlign, blockAlign);
    putLittleEndian16(format.bitsPerSample, static_cast<unsigned short>(blockAlign * 8u / numberOfChannels));
    if (extensible)
    {
        putLittleEndian16(format.extensionSize, FORMAT_EXTENSION_SIZE);
        putLittleEndian16(format.validBitsPerSample, bitsPerSample);
        std::memcpy(format.subFormat, FORMAT_EXTENSIBLE_PCM_LABEL, sizeof format.subFormat);
        body.size = sizeof(FormatExtensibleChunk);
    }
    else
        body.size = sizeof(FormatPCMChunk);
    std::memcpy(body.bytes, &format, body.size);
    return body;
}

unsigned short containerBytes(unsigned int bitsPerSample)
{
    if (bitsPerSample == 0 || bitsPerSample > 32)
        return 0;
    return static_cast<unsigned short>((bitsPerSample + 7) / 8);
}

} // namespace Coding
} // namespace Wave
} // namespace Essence
} // namespace Kavrel
