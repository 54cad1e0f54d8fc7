#ifndef KAVREL_PROTECTED_TYPES_NARROWSTRINGVALUE_H
#define KAVREL_PROTECTED_TYPES_NARROWSTRINGVALUE_H

// The storage of the 8-bit character strings (ISO7String, ISO8String); neither
// checks byte values.

#include <Kavrel/KLV/Value.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

#include "Types/ValueBytes.h"

#include <cstddef>
#include <cstring>
#include <memory>

namespace Kavrel
{
namespace Types
{
namespace ValueBytes
{

// One buffer serves as wire form and text: the wire bytes followed by one
// zero byte that is not part of the wire form, so that the text ends even
// when the wire form has no terminator of its own.
struct NarrowText : OwnedBytes
{
    std::size_t wireSize() const { return bytes.size() - 1; }

    /// Every byte that remains in value, then the hidden zero.
    void read(KLV::Value& value)
    {
        readRemaining(value, bytes);
        guardAllocation([this]() { bytes.push_back(0); });
    }

    /// The characters of text (null counts as empty), their terminator and
    /// the hidden zero.
    void assign(char const* text)
    {
        std::size_t const length = text == 0 ? 0 : std::strlen(text);
        guardAllocation([&]() {
            bytes.reserve(length + 2);
            bytes.assign(text, text + length);
            bytes.push_back(0);
            bytes.push_back(0);
        });
    }
};

} // namespace ValueBytes
} // namespace Types
} // namespace Kavrel

#endif
