/*
 * Wraps one UUID, uuid_, as a reference value: construction, indexing, text and byte access all go
 * through that member. The macro at the end instantiates the templates for a concrete class and
 * defines its == and < over the 16 bytes that rawBuffer() points to. Sizes are constants, so no
 * call has to precede another once an object is constructed.
 */
#ifndef KAVREL_PROTECTED_TYPES_REFERENCEVALUE_H
#define KAVREL_PROTECTED_TYPES_REFERENCEVALUE_H

// The members of ReferenceValue, the one template behind the references
// (StrongReference, WeakReference): they differ only in their class, and so
// in the visit they ask for. Each class's source file instantiates it once
// through KAVREL_REFERENCE_DEFINITIONS.

#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/ReferenceValue.h>
#include <Kavrel/Types/UUID.h>

#include "Types/VisitedValue.h"

#include <cstring>
#include <memory>
#include <string>

namespace Kavrel
{
namespace Types
{

// Parses the same dotted hexadecimal notation that toString() writes; the two must change
// together.
template <class Derived>
ReferenceValue<Derived>::ReferenceValue(wchar_t const* text) : uuid_(text, STRING_REPRESENTATION_DOTTED_HEXADECIMAL)
{
}

// The pointer comes without a length, so the caller must supply a whole identifier.
template <class Derived>
ReferenceValue<Derived>::ReferenceValue(unsigned char const* bytes) : uuid_(bytes)
{
}

// Takes value by non-const reference because UUID reads its bytes from it; any length check is
// left to UUID.
template <class Derived>
ReferenceValue<Derived>::ReferenceValue(KLV::Value& value) : uuid_(value)
{
}

template <class Derived>
ReferenceValue<Derived>::ReferenceValue(UUID const& uuid) : uuid_(uuid)
{
}

// At least 16 bytes must be readable here, since == and < run memcmp over that many.
template <class Derived>
unsigned char const* ReferenceValue<Derived>::rawBuffer() const
{
    return uuid_.rawBuffer();
}

template <class Derived>
unsigned short ReferenceValue<Derived>::serializedSize() const
{
    // Must agree with the 16 used by the comparison operators.
    return 16;
}

template <class Derived>
UUID const& ReferenceValue<Derived>::uuid() const
{
    // Refers to the member itself, so it must not outlive this object.
    return uuid_;
}

template <class Derived>
unsigned short ReferenceValue<Derived>::size() const
{
    // Equals serializedSize(), as there is no terminator to leave out, unlike in the 8-bit
    // strings.
    return 16;
}

template <class Derived>
std::wstring ReferenceValue<Derived>::toString() const
{
    return uuid_.toString(STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
}

template <class Derived>
unsigned char ReferenceValue<Derived>::operator[](int position) const
{
    // The index is passed on as it is; UUID decides what happens outside 0 to 15.
    return uuid_[position];
}

} // namespace Types
} // namespace Kavrel

/// The library's one instance of ReferenceValue<Class>, Class's destructor,
/// and its == and <. Use inside namespace Kavrel::Types.
#define KAVREL_REFERENCE_DEFINITIONS(Class)                                                                 \
    template class VisitedValue<Class, Reference>;                                                          \
    template class ReferenceValue<Class>;                                                                   \
    Class::~Class() = default;                                                                              \
                                                                                                            \
    bool operator==(Class const& a, Class const& b)                                                         \
    {                                                                                                       \
        return std::memcmp(a.rawBuffer(), b.rawBuffer(), 16) == 0;                                          \
    }                                                                                                       \
                                                                                                            \
    bool operator<(Class const& a, Class const& b)                                                          \
    {                                                                                                       \
        return std::memcmp(a.rawBuffer(), b.rawBuffer(), 16) < 0;                                           \
    }

#endif
