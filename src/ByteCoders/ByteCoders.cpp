/*
 * Converts lengths, decimal digits and 16-bit text units to and from byte buffers supplied by the
 * caller, keeping no state between calls. A BER length is written by choosing a width, for which
 * calculateBERSize gives the smallest, and passing it to codeBER. Reading goes the other way:
 * decodeBERSize derives the width from the first byte, and decodeBER then reads that many bytes.
 * Buffer sizes are not passed in, so the caller must provide enough room.
 */
#include <Kavrel/ByteCoders/ByteCoders.h>

#include "Exceptions/Raise.h"

namespace Kavrel
{
namespace ByteCoders
{

namespace
{

// The indefinite form (0x80) has no place in KLV, and 0xFF is reserved.
void checkFirstBERByte(unsigned char first)
{
    if (first == 0x80 || first == 0xFF)
    {
        static char const digits[] = "0123456789abcdef";
        char message[] = "Invalid BER size: 0x00";
        // sizeof counts the terminating null, so -3 and -2 address the two zeros after "0x".
        message[sizeof(message) - 3] = digits[first >> 4];
        message[sizeof(message) - 2] = digits[first & 0x0F];
        KAVREL_THROW(Exceptions::InvalidFormat, message);
    }
}

} // namespace

void codeBER(unsigned long long length, unsigned char width, unsigned char* out)
{
    if (width < 1 || width > 9)
        KAVREL_THROW(Exceptions::InvalidFormat, "Invalid BER size");
    if (width == 1)
    {
        if (length > 0x7F)
            KAVREL_THROW(Exceptions::InvalidFormat, "BER size not big enough to hold value length");
        out[0] = static_cast<unsigned char>(length);
        return;
    }
    // The long form stores the number of length bytes that follow: 300 in width 4 becomes 83 00 01
    // 2C.
    out[0] = static_cast<unsigned char>(0x80 + (width - 1));
    for (unsigned i = width - 1; i >= 1; --i)
    {
        out[i] = static_cast<unsigned char>(length & 0xFF);
        length >>= 8;
    }
    // Whatever is left after the shifts did not fit, so this test has to follow the loop, when out
    // is already written. Width 9 holds all 64 bits.
    if (length != 0)
        KAVREL_THROW(Exceptions::InvalidFormat, "BER size not big enough to hold value length");
}

unsigned char decodeBERSize(unsigned char first)
{
    checkFirstBERByte(first);
    if (first < 0x80)
        return 1;
    // 0x83 gives 3 + 1 = 4. The result can reach 127 for 0xFE, while decodeBER accepts at most 9.
    return static_cast<unsigned char>((first & 0x7F) + 1);
}

void decodeBER(unsigned char const* in, unsigned char width, unsigned long long& length)
{
    length = 0;
    // A wider length cannot be held and would be silently truncated.
    if (width < 1 || width > 9)
        KAVREL_THROW(Exceptions::InvalidFormat, "Invalid BER size");
    checkFirstBERByte(in[0]);
    if (width == 1)
    {
        length = in[0];
        return;
    }
    unsigned long long result = 0;
    for (unsigned i = 1; i < width; ++i)
        result = (result << 8) | in[i];
    length = result;
}

unsigned char calculateBERSize(unsigned long long length)
{
    if (length <= 0x7F)
        return 1;
    // 300 takes two bytes, so the result is 3; the largest result is 9, the widest that codeBER
    // accepts.
    unsigned char bytes = 0;
    while (length != 0)
    {
        ++bytes;
        length >>= 8;
    }
    return static_cast<unsigned char>(1 + bytes);
}

void encodeBCD(unsigned char* out, int value)
{
    // The magnitude through unsigned arithmetic, so that the most negative
    // int needs no negation in int.
    unsigned long magnitude = value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    // Least significant pair first, the lower digit in the low nibble: 1234 becomes 34 12 00 00.
    // The sign and digits beyond the eighth are not stored.
    for (int i = 0; i < 4; ++i)
    {
        unsigned low = static_cast<unsigned>(magnitude % 10);
        magnitude /= 10;
        unsigned high = static_cast<unsigned>(magnitude % 10);
        magnitude /= 10;
        out[i] = static_cast<unsigned char>((high << 4) | low);
    }
}

void decodeBCD(unsigned char const* in, unsigned short nibbleSize, int& value)
{
    // Eight nibbles, even all 0xF, add up to 166,666,665, which fits a 32-bit int.
    KAVREL_ASSERT(nibbleSize <= 8, "nibbleSize <= 8");
    int result = 0;
    int power = 1;
    for (unsigned i = 0; i < nibbleSize; ++i)
    {
        unsigned char byte = in[i / 2];
        int nibble = (i % 2 == 0) ? (byte & 0x0F) : (byte >> 4);
        result += nibble * power;
        if (i + 1 < nibbleSize)
            power *= 10;
    }
    value = result;
}

void encodeBigEndian(wchar_t const* text, unsigned long count, unsigned char* out)
{
    for (unsigned long i = 0; i < count; ++i)
    {
        // Only the low 16 bits of each character are kept, and out receives 2 * count bytes.
        unsigned long unit = static_cast<unsigned long>(text[i]);
        out[2 * i] = static_cast<unsigned char>((unit >> 8) & 0xFF);
        out[2 * i + 1] = static_cast<unsigned char>(unit & 0xFF);
    }
}

void decodeBigEndian(unsigned char const* in, unsigned long count, wchar_t* out)
{
    // Here count is in bytes, not characters; an odd last byte is ignored.
    for (unsigned long i = 0; i + 1 < count; i += 2)
        out[i / 2] = static_cast<wchar_t>((in[i] << 8) | in[i + 1]);
}

void encodeLittleEndian(wchar_t const* text, unsigned long count, unsigned char* out)
{
    KAVREL_ASSERT(reinterpret_cast<Platform::UInt8 const*>(text) != out,
                  "reinterpret_cast <const Platform::UInt8*> (value) != buffer");
    for (unsigned long i = 0; i < count; ++i)
    {
        unsigned long unit = static_cast<unsigned long>(text[i]);
        out[2 * i] = static_cast<unsigned char>(unit & 0xFF);
        out[2 * i + 1] = static_cast<unsigned char>((unit >> 8) & 0xFF);
    }
}

void decodeLittleEndian(unsigned char const* in, unsigned long count, wchar_t* out)
{
    KAVREL_ASSERT(reinterpret_cast<Platform::UInt8 const*>(out) != in,
                  "reinterpret_cast <const Platform::UInt8*> (value) != buffer");
    for (unsigned long i = 0; i + 1 < count; i += 2)
        out[i / 2] = static_cast<wchar_t>(in[i] | (in[i + 1] << 8));
}

} // namespace ByteCoders
} // namespace Kavrel
