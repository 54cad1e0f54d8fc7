#ifndef KAVREL_PROTECTED_TYPES_IDENTIFIERVALUE_H
#define KAVREL_PROTECTED_TYPES_IDENTIFIERVALUE_H

// The members of IdentifierValue, the one template behind the fixed-length
// identifier values (UUID, AUID, UMID32, UMID64, LocalTag, UniversalLabel). A
// type differs from the others only in its size and its text syntax: the
// syntax is a table in the class's source file, which instantiates the
// template once through KAVREL_IDENTIFIER_VALUE_DEFINITIONS.

#include <Kavrel/KLV/FixedLengthIdentificationType.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Types/IdentifierValue.h>
#include <Kavrel/Types/StringRepresentationEncodingType.h>

#include "Types/IdentifierText.h"
#include "Types/VisitedValue.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace Kavrel
{
namespace Types
{
namespace Detail
{

/// Identifier bytes in unsigned byte order. Labels, keys and tags are
/// compared in every map lookup of header metadata: 16 bytes as two
/// big-endian words and 2 as one, without a call.
template <int N>
inline int compareIdentifierBytes(unsigned char const* a, unsigned char const* b)
{
    if (N == 16)
    {
        for (int half = 0; half < 16; half += 8)
        {
            std::uint64_t x, y;
            std::memcpy(&x, a + half, 8);
            std::memcpy(&y, b + half, 8);
            if (x != y)
                return __builtin_bswap64(x) < __builtin_bswap64(y) ? -1 : 1;
        }
        return 0;
    }
    if (N == 2)
        return (a[0] << 8 | a[1]) - (b[0] << 8 | b[1]);
    return std::memcmp(a, b, N);
}

/// The text syntax of the identifier class Derived; each class's source
/// file defines its own.
template <class Derived>
IdentifierSyntax const& identifierSyntax();

} // namespace Detail

template <class Derived, class Base, int N>
IdentifierValue<Derived, Base, N>::IdentifierValue(unsigned char const* bytes)
{
    std::memcpy(bytes_, bytes, N);
}

template <class Derived, class Base, int N>
IdentifierValue<Derived, Base, N>::IdentifierValue(KLV::Value& value) : bytes_()
{
    value.readValue(bytes_, N);
}

template <class Derived, class Base, int N>
IdentifierValue<Derived, Base, N>::IdentifierValue(wchar_t const* text, StringRepresentationEncodingType encoding)
    : bytes_()
{
    if (encoding == STRING_REPRESENTATION_DOTTED_HEXADECIMAL)
        KLV::FixedLengthIdentificationTypeBase::init(text, bytes_, N);
    else
        Detail::parseIdentifier(Detail::identifierSyntax<Derived>(), text, encoding, bytes_, N);
}

template <class Derived, class Base, int N>
unsigned char const* IdentifierValue<Derived, Base, N>::rawBuffer() const
{
    return bytes_;
}

template <class Derived, class Base, int N>
unsigned short IdentifierValue<Derived, Base, N>::serializedSize() const
{
    return N;
}

template <class Derived, class Base, int N>
unsigned char IdentifierValue<Derived, Base, N>::operator[](int position) const
{
    if (position < 0 || position >= N)
        throw Exceptions::Assertion("position < this -> size ()", __FILE__, __LINE__);
    return bytes_[position];
}

template <class Derived, class Base, int N>
unsigned char& IdentifierValue<Derived, Base, N>::operator[](int position)
{
    if (position < 0 || position >= N)
        throw Exceptions::Assertion("position < this -> size ()", __FILE__, __LINE__);
    return bytes_[position];
}

template <class Derived, class Base, int N>
unsigned short IdentifierValue<Derived, Base, N>::size() const
{
    return N;
}

template <class Derived, class Base, int N>
std::wstring IdentifierValue<Derived, Base, N>::toString(StringRepresentationEncodingType encoding) const
{
    if (encoding == STRING_REPRESENTATION_DOTTED_HEXADECIMAL)
        return Detail::dottedHexadecimal(bytes_, N);
    return Detail::formatIdentifier(Detail::identifierSyntax<Derived>(), encoding, bytes_, N);
}

} // namespace Types
} // namespace Kavrel

/// The library's one instance of IdentifierValue<Class, Base, N> with the
/// text syntax Syntax, Class's destructor, and ==, != and <. Use inside
/// namespace Kavrel::Types.
#define KAVREL_IDENTIFIER_VALUE_DEFINITIONS(Class, Base, N, Syntax)                                         \
    template <>                                                                                             \
    Detail::IdentifierSyntax const& Detail::identifierSyntax<Class>()                                       \
    {                                                                                                       \
        return Syntax;                                                                                      \
    }                                                                                                       \
                                                                                                            \
    template class VisitedValue<Class, Base>;                                                               \
    template class IdentifierValue<Class, Base, N>;                                                         \
    Class::~Class() = default;                                                                              \
                                                                                                            \
    bool operator==(Class const& a, Class const& b)                                                         \
    {                                                                                                       \
        return Detail::compareIdentifierBytes<N>(a.rawBuffer(), b.rawBuffer()) == 0;                        \
    }                                                                                                       \
                                                                                                            \
    bool operator!=(Class const& a, Class const& b)                                                         \
    {                                                                                                       \
        return !(a == b);                                                                                   \
    }                                                                                                       \
                                                                                                            \
    bool operator<(Class const& a, Class const& b)                                                          \
    {                                                                                                       \
        return Detail::compareIdentifierBytes<N>(a.rawBuffer(), b.rawBuffer()) < 0;                         \
    }

#endif
