/*
 * Builds the little-endian chunk headers and format chunk bodies of a Wave file in memory.
 * encodeFormatBody fills one extensible record and returns as much of it as the sample size calls
 * for, while containerBytes gives the whole bytes per sample from which a caller can work out the
 * block size.
 */
#include <Kavrel/ByteCoders/ByteCoders.h>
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

namespace
{

// The fields of the format records are 2 or 4 bytes wide: the width is the
// type's, never an argument's promoted type.
void put16(unsigned char* out, unsigned short value)
{
    ByteCoders::encodeLittleEndian<unsigned short>(out, value);
}

void put32(unsigned char* out, unsigned int value)
{
    ByteCoders::encodeLittleEndian<unsigned int>(out, value);
}

} // namespace

void encodeChunkHeader(unsigned char* out, unsigned char const* id, unsigned int size)
{
    std::memcpy(out, id, 4);
    put32(out + 4, size);
}

FormatBody encodeFormatBody(unsigned short formatTag, unsigned short numberOfChannels, unsigned int samplesPerSecond,
                            unsigned int avgBytesPerSecond, unsigned short blockAlign, unsigned short bitsPerSample)
{
    KAVREL_ASSERT(numberOfChannels != 0, "numberOfChannels != 0");
    // Above 16 bits the formatTag argument is not used: the extensible tag takes its place and
    // subFormat names the sample format.
    bool const extensible = bitsPerSample > 16;
    FormatBody body;
    std::memset(body.bytes, 0, sizeof body.bytes);
    FormatExtensibleChunk format;
    std::memset(&format, 0, sizeof format);
    put16(format.formatTag, extensible ? FORMAT_TAG_EXTENSIBLE : formatTag);
    put16(format.numberOfChannels, numberOfChannels);
    put32(format.samplesPerSecond, samplesPerSecond);
    put32(format.avgBytesPerSecond, avgBytesPerSecond);
    put16(format.blockAlign, blockAlign);
    // Container bits, not valid bits: 20-bit stereo in blocks of 6 bytes gives 48 / 2 = 24 here
    // and 20 in validBitsPerSample.
    put16(format.bitsPerSample, static_cast<unsigned short>(blockAlign * 8u / numberOfChannels));
    if (extensible)
    {
        put16(format.extensionSize, FORMAT_EXTENSION_SIZE);
        put16(format.validBitsPerSample, bitsPerSample);
        std::memcpy(format.subFormat, FORMAT_EXTENSIBLE_PCM_LABEL, sizeof format.subFormat);
        body.size = sizeof(FormatExtensibleChunk);
    }
    else
        body.size = sizeof(FormatPCMChunk);
    // The plain record is the leading part of the extensible one, so the shorter copy is enough.
    std::memcpy(body.bytes, &format, body.size);
    return body;
}

// Rounds up to whole bytes, 20 bits to 27 / 8 = 3; the result 0 marks a size outside 1 to 32 bits.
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
