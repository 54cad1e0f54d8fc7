#ifndef KAVREL_BYTECODERS_BYTECODERS_H
#define KAVREL_BYTECODERS_BYTECODERS_H

#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/Export.h>
#include <Kavrel/Platform/Types.h>

#include <cstddef>
#include <type_traits>

namespace Kavrel
{
namespace ByteCoders
{

// Stateless codings of numbers and characters into caller-owned bytes.

/// Writes length as a BER length (SMPTE 336M) of exactly width bytes (1 to 9)
/// to out. Exceptions::InvalidFormat for another width and when length does
/// not fit (the bytes in out are then meaningless).
KAVREL_API void codeBER(unsigned long long length, unsigned char width, unsigned char* out);

/// The width of a BER length announced by its first byte: 1 for a byte below
/// 0x80, else (first & 0x7F) + 1, so up to 128; callers refuse widths above 9.
/// 0x80 (indefinite form) and 0xFF throw Exceptions::InvalidFormat naming the
/// byte.
KAVREL_API unsigned char decodeBERSize(unsigned char first);

/// Reads a BER length of width bytes (1 to 9) from in. The first byte is
/// checked as by decodeBERSize; a width outside 1 to 9 throws
/// Exceptions::InvalidFormat.
KAVREL_API void decodeBER(unsigned char const* in, unsigned char width, unsigned long long& length);

/// The smallest width that holds length: 1 up to 127, else 2 to 9.
KAVREL_API unsigned char calculateBERSize(unsigned long long length);

/// Writes the lowest 8 decimal digits of value as packed BCD into out[0..3]:
/// digit i in byte i / 2, even digits in the low nibble. A negative value
/// writes the digits of its magnitude (no sign is stored).
KAVREL_API void encodeBCD(unsigned char* out, int value);

/// Reads nibbleSize (at most 8, else Exceptions::Assertion) packed BCD digits
/// from in. Nibbles above 9 count with their value.
KAVREL_API void decodeBCD(unsigned char const* in, unsigned short nibbleSize, int& value);

/// count characters to 2 * count bytes, the low 16 bits of each, high byte
/// first. No byte-order mark, no surrogate pairs.
KAVREL_API void encodeBigEndian(wchar_t const* text, unsigned long count, unsigned char* out);

/// The byte pairs of the first count bytes to count / 2 characters, high byte
/// first; an odd last byte is ignored.
KAVREL_API void decodeBigEndian(unsigned char const* in, unsigned long count, wchar_t* out);

/// As encodeBigEndian, low byte first. Output at the input's address throws
/// Exceptions::Assertion (no conversion in place).
KAVREL_API void encodeLittleEndian(wchar_t const* text, unsigned long count, unsigned char* out);

/// As decodeBigEndian, low byte first. Output at the input's address throws
/// Exceptions::Assertion (no conversion in place).
KAVREL_API void decodeLittleEndian(unsigned char const* in, unsigned long count, wchar_t* out);

/// Reads sizeof(T) bytes from buffer as a little-endian unsigned number.
/// A value at the buffer's address throws Exceptions::Assertion.
template <class T>
void decodeLittleEndian(unsigned char const* buffer, T& value)
{
    static_assert(sizeof(T) <= sizeof(unsigned long long), "decodeLittleEndian reads at most 8 bytes");
    if (reinterpret_cast<Platform::UInt8 const*>(&value) == buffer)
        throw Exceptions::Assertion("reinterpret_cast <const Platform::UInt8*> (&value) != buffer", __FILE__,
                                    __LINE__);
    unsigned long long result = 0;
    for (std::size_t i = sizeof(T); i > 0; --i)
        result = (result << 8) | buffer[i - 1];
    value = static_cast<T>(result);
}

/// Writes value to buffer as sizeof(T) little-endian bytes, least significant
/// first (the Wave and AVI fields of 16 and 32 bits). A value at the buffer's
/// address throws Exceptions::Assertion and writes nothing.
template <class T>
void encodeLittleEndian(unsigned char* buffer, T const& value)
{
    static_assert(std::is_integral<T>::value, "encodeLittleEndian writes integers");
    static_assert(sizeof(T) <= sizeof(unsigned long long), "encodeLittleEndian writes at most 8 bytes");
    if (reinterpret_cast<Platform::UInt8 const*>(&value) == buffer)
        throw Exceptions::Assertion("reinterpret_cast <const Platform::UInt8*> (&value) != buffer", __FILE__,
                                    __LINE__);
    unsigned long long bits = static_cast<unsigned long long>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i, bits >>= 8)
        buffer[i] = static_cast<unsigned char>(bits);
}

} // namespace ByteCoders
} // namespace Kavrel

#endif
