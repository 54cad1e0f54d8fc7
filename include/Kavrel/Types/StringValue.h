#ifndef KAVREL_TYPES_STRINGVALUE_H
#define KAVREL_TYPES_STRINGVALUE_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/InlinePimpl.h>
#include <Kavrel/Types/SimpleDataType.h>
#include <Kavrel/Types/VisitedValue.h>

#include <memory>

namespace Kavrel
{
namespace KLV
{
class Value;
}

namespace Types
{

/// What every character string class is (ISO7String, ISO8String, UTF8String,
/// UTF16String): a wire form of any length, owned by the value (its bytes on
/// the heap, their bookkeeping in the object) and kept
/// exactly as read or built, terminator and whatever follows it included,
/// and the text of Char that callers see, up to its first zero. Char is char
/// for the 8-bit strings, whose wire form is their text, and wchar_t for the
/// strings of 16-bit big-endian units, whose text is decoded on first use.
/// Derived is the public class, the one visitors are handed and clone()
/// copies; the classes tell what differs (how a count of units is checked
/// and counted, what size() counts).
///
/// Reading takes every byte that remains in the KLV value; a value that ends
/// early throws Exceptions::InvalidLength, and a length the memory cannot
/// hold Exceptions::BadAlloc, leaving nothing half made.
template <class Derived, class Char>
class KAVREL_API StringValue : public VisitedValue<Derived, SimpleDataType>
{
    KAVREL_ALLOCATION_OPERATORS
public:
    explicit StringValue(KLV::Value& value);
    /// The characters of text and a terminator (a null text counts as
    /// empty).
    explicit StringValue(Char const* text);
    StringValue(StringValue const& other);
    StringValue& operator=(StringValue const& other);
    ~StringValue() override;

    /// The text, zero-terminated, owned by this value and valid while it
    /// lives unassigned.
    Char const* value() const;
    /// Characters before the first zero.
    unsigned short stringLength() const;
    unsigned short size() const;

    unsigned char const* rawBuffer() const override;
    /// The number of wire bytes; above 65,535 it throws
    /// Exceptions::InvalidLength.
    unsigned short serializedSize() const override;

    class Impl;
    /// The storage, for the library's comparisons.
    Impl const& impl() const { return *impl_; }

private:
    // The storage in the object: the 8-bit strings keep one byte vector, the
    // others a byte vector and the decoded text.
    Templates::InlinePimpl<Impl, sizeof(Char) == 1 ? 24 : 64> impl_;
};

} // namespace Types
} // namespace Kavrel

#endif
