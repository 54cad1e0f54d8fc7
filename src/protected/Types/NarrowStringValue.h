#ifndef KAVREL_PROTECTED_TYPES_NARROWSTRINGVALUE_H
#define KAVREL_PROTECTED_TYPES_NARROWSTRINGVALUE_H

// The one implementation of the 8-bit character strings (ISO7String,
// ISO8String): they differ only in their class, and so in the visit they ask
// for; neither checks byte values.

#include <Kavrel/KLV/Value.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

#include "Types/ValueBytes.h"
#include "Types/ValueDefinitions.h"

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

/// Defines Class::Impl, every member of the string class Class and its == and
/// <. Use inside namespace Kavrel::Types.
#define KAVREL_NARROW_STRING_DEFINITIONS(Class)                                                             \
    class Class::Impl : public ValueBytes::NarrowText                                                       \
    {                                                                                                       \
        KAVREL_ALLOCATION_OPERATORS                                                                         \
    };                                                                                                      \
                                                                                                            \
    Class::Class(KLV::Value& value) : impl_(new Impl)                                                       \
    {                                                                                                       \
        impl_->read(value);                                                                                 \
    }                                                                                                       \
                                                                                                            \
    Class::Class(char const* text) : impl_(new Impl)                                                        \
    {                                                                                                       \
        impl_->assign(text);                                                                                \
    }                                                                                                       \
                                                                                                            \
    KAVREL_VALUE_COPY_THROUGH_IMPL(Class, SimpleDataType)                                                   \
    KAVREL_VALUE_VISITS_AND_CLONE(Class)                                                                    \
    char const* Class::value() const                                                                        \
    {                                                                                                       \
        return reinterpret_cast<char const*>(impl_->bytes.data());                                          \
    }                                                                                                       \
                                                                                                            \
    unsigned short Class::stringLength() const                                                              \
    {                                                                                                       \
        return checkedSerializedSize(std::strlen(value()));                                                 \
    }                                                                                                       \
                                                                                                            \
    unsigned short Class::size() const                                                                      \
    {                                                                                                       \
        std::size_t const wire = impl_->wireSize();                                                         \
        return checkedSerializedSize(wire == 0 ? 0 : wire - 1);                                             \
    }                                                                                                       \
                                                                                                            \
    unsigned char const* Class::rawBuffer() const                                                           \
    {                                                                                                       \
        return impl_->bytes.data();                                                                         \
    }                                                                                                       \
                                                                                                            \
    unsigned short Class::serializedSize() const                                                            \
    {                                                                                                       \
        return checkedSerializedSize(impl_->wireSize());                                                    \
    }                                                                                                       \
                                                                                                            \
    bool operator==(Class const& a, Class const& b)                                                         \
    {                                                                                                       \
        return std::strcmp(a.value(), b.value()) == 0;                                                      \
    }                                                                                                       \
                                                                                                            \
    bool operator<(Class const& a, Class const& b)                                                          \
    {                                                                                                       \
        return std::strcmp(a.value(), b.value()) < 0;                                                       \
    }

#endif
