#ifndef KAVREL_PROTECTED_TYPES_WIDESTRINGVALUE_H
#define KAVREL_PROTECTED_TYPES_WIDESTRINGVALUE_H

// The storage of the strings of 16-bit big-endian units (UTF16String,
// UTF8String). They differ in whether a wire form must hold whole units and
// in whether a surrogate pair counts as one character.

#include <Kavrel/ByteCoders/ByteCoders.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Platform/Types.h>
#include <Kavrel/Templates/SafeCast.h>

#include "Exceptions/Raise.h"
#include "Types/TextUnits.h"
#include "Types/ValueBytes.h"

#include <cstddef>
#include <cwchar>
#include <string>

namespace Kavrel
{
namespace Types
{
namespace ValueBytes
{

/// The wire bytes and the wide text decoded from them on first use.
struct UnitText : OwnedBytes
{
    UnitText() : decoded(false) {}
    // The copy takes the decoded text along only once it has been made.
    UnitText(UnitText const& other) : OwnedBytes(other), decoded(false)
    {
        if (other.decoded)
        {
            guardAllocation([&]() { text = other.text; });
            decoded = true;
        }
    }
    UnitText& operator=(UnitText const&) = delete;

    /// Every byte that remains in value; with wholeUnits an odd count throws
    /// Exceptions::InvalidLength before anything is read.
    void read(KLV::Value& value, bool wholeUnits)
    {
        if (wholeUnits)
        {
            Templates::safeCastThrow<unsigned int, Exceptions::InvalidLength>(value.remaining());
            KAVREL_ENFORCE(value.remaining() % sizeof(Platform::UInt16) == 0, Exceptions::InvalidLength,
                           "source.remaining () % sizeof (Platform::UInt16) == 0",
                           "UTF-16 data must have a even number of bytes.");
        }
        readRemaining(value, bytes);
    }

    /// The low 16 bits of each character of text (null counts as empty), then
    /// a zero unit.
    void assign(wchar_t const* source)
    {
        std::size_t const length = source == 0 ? 0 : std::wcslen(source);
        guardAllocation([&]() { bytes.assign(2 * length + 2, 0); });
        if (length != 0)
            ByteCoders::encodeBigEndian(source, (unsigned long)length, bytes.data());
    }

    wchar_t const* value()
    {
        if (!decoded)
        {
            decodeUnits(bytes.data(), bytes.size(), text);
            decoded = true;
        }
        return text.c_str();
    }

    std::wstring text;
    bool decoded;
};

} // namespace ValueBytes
} // namespace Types
} // namespace Kavrel

#endif
