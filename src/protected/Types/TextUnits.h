#ifndef KAVREL_PROTECTED_TYPES_TEXTUNITS_H
#define KAVREL_PROTECTED_TYPES_TEXTUNITS_H

// Decoding and counting of the 16-bit big-endian units of the UTF-16 and
// UTF-8 string values.

#include <Kavrel/ByteCoders/ByteCoders.h>

#include "Types/ValueBytes.h"

#include <cstddef>
#include <string>

namespace Kavrel
{
namespace Types
{
namespace ValueBytes
{

/// The wire bytes as wide text, one character per unit, high byte first; an
/// odd last byte becomes the high byte of a final unit whose low byte is 0.
inline void decodeUnits(unsigned char const* bytes, std::size_t size, std::wstring& text)
{
    guardAllocation([&]() {
        std::wstring decoded((size + 1) / 2, L'\0');
        if (size >= 2)
            ByteCoders::decodeBigEndian(bytes, (unsigned long)size, &decoded[0]);
        if (size % 2 != 0)
            decoded[size / 2] = (wchar_t)(bytes[size - 1] << 8);
        text.swap(decoded);
    });
}

/// Characters up to the first zero unit. A leading FF FE (a little-endian
/// byte-order mark) makes every unit read low byte first; the mark itself
/// then counts. With pairs, a high surrogate takes the next unit with it.
inline std::size_t countUnits(unsigned char const* bytes, std::size_t size, bool pairs)
{
    bool const swapped = size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE;
    std::size_t const units = (size + 1) / 2;
    std::size_t count = 0;
    for (std::size_t i = 0; i < units; ++count)
    {
        unsigned int const first = bytes[2 * i];
        unsigned int const second = 2 * i + 1 < size ? bytes[2 * i + 1] : 0;
        unsigned int const unit = swapped && 2 * i + 1 < size ? (second << 8 | first) : (first << 8 | second);
        if (unit == 0)
            break;
        i += pairs && unit >= 0xD800 && unit <= 0xDBFF ? 2 : 1;
    }
    return count;
}

} // namespace ValueBytes
} // namespace Types
} // namespace Kavrel

#endif
