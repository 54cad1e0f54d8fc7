#ifndef KAVREL_PROTECTED_TYPES_IDENTIFIERVALUE_H
#define KAVREL_PROTECTED_TYPES_IDENTIFIERVALUE_H

// The one implementation behind the fixed-length identifier values (UUID,
// AUID, UMID32, UMID64, LocalTag, UniversalLabel). A type differs from the
// others only in its size and its text syntax: the syntax is a table, the
// Impl a template over both, and the members every public class declares
// are written once, in KAVREL_IDENTIFIER_VALUE_DEFINITIONS.

#include <Kavrel/KLV/FixedLengthIdentificationType.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Types/StringRepresentationEncodingType.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

#include "Types/IdentifierText.h"
#include "Types/ValueDefinitions.h"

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

/// The storage and text-form hooks of an identifier of N bytes with the given
/// syntax; every identifier class's Impl is one of these.
template <int N, IdentifierSyntax const& Syntax>
class IdentifierImpl : public KLV::FixedLengthIdentificationType<N>
{
public:
    IdentifierImpl() {}
    explicit IdentifierImpl(unsigned char const* bytes) : KLV::FixedLengthIdentificationType<N>(bytes) {}

    unsigned char* bytes() { return this->label_; }
    unsigned char const* bytes() const { return this->label_; }

    void initializeFromString(wchar_t const* text, StringRepresentationEncodingType stringEncodingKind) override
    {
        parseIdentifier(Syntax, text, stringEncodingKind, this->label_, N);
    }

    std::wstring toStringSpecificImpl(StringRepresentationEncodingType stringEncodingKind) const override
    {
        return formatIdentifier(Syntax, stringEncodingKind, this->label_, N);
    }
};

} // namespace Detail
} // namespace Types
} // namespace Kavrel

/// Defines Class::Impl and every member the identifier classes share (the
/// constructors from bytes, a KLV value and text, copy, assignment,
/// destruction, the visits, byte access, size, clone and text) together with
/// ==, != and <. Base is the class's direct base, N its size, Syntax its
/// IdentifierSyntax. Use inside namespace Kavrel::Types.
#define KAVREL_IDENTIFIER_VALUE_DEFINITIONS(Class, Base, N, Syntax)                                         \
    class Class::Impl : public Detail::IdentifierImpl<N, Syntax>                                            \
    {                                                                                                       \
        KAVREL_ALLOCATION_OPERATORS                                                                         \
    public:                                                                                                 \
        using Detail::IdentifierImpl<N, Syntax>::IdentifierImpl;                                            \
    };                                                                                                      \
                                                                                                            \
    Class::Class(unsigned char const* bytes) : impl_(new Impl(bytes)) {}                                    \
                                                                                                            \
    Class::Class(KLV::Value& value) : impl_(new Impl)                                                       \
    {                                                                                                       \
        value.readValue(impl_->bytes(), N);                                                                 \
    }                                                                                                       \
                                                                                                            \
    Class::Class(wchar_t const* text, StringRepresentationEncodingType encoding) : impl_(new Impl)          \
    {                                                                                                       \
        if (encoding == STRING_REPRESENTATION_DOTTED_HEXADECIMAL)                                           \
            KLV::FixedLengthIdentificationTypeBase::init(text, impl_->bytes(), N);                          \
        else                                                                                                \
            impl_->initializeFromString(text, encoding);                                                    \
    }                                                                                                       \
                                                                                                            \
    Class::Class(Class const& other) : Base(other), impl_(other.impl_) {}                                   \
    Class::~Class() = default;                                                                              \
                                                                                                            \
    Class& Class::operator=(Class const& other)                                                             \
    {                                                                                                       \
        if (this != &other)                                                                                 \
            *impl_ = *other.impl_;                                                                          \
        return *this;                                                                                       \
    }                                                                                                       \
                                                                                                            \
    KAVREL_VALUE_VISITS_AND_CLONE(Class)                                                                    \
                                                                                                            \
    unsigned char const* Class::rawBuffer() const                                                           \
    {                                                                                                       \
        return impl_->bytes();                                                                              \
    }                                                                                                       \
                                                                                                            \
    unsigned short Class::serializedSize() const                                                            \
    {                                                                                                       \
        return N;                                                                                           \
    }                                                                                                       \
                                                                                                            \
    unsigned char Class::operator[](int position) const                                                     \
    {                                                                                                       \
        return (*static_cast<Impl const*>(impl_.get()))[position];                                          \
    }                                                                                                       \
                                                                                                            \
    unsigned char& Class::operator[](int position)                                                          \
    {                                                                                                       \
        return (*impl_)[position];                                                                          \
    }                                                                                                       \
                                                                                                            \
    unsigned short Class::size() const                                                                      \
    {                                                                                                       \
        return N;                                                                                           \
    }                                                                                                       \
                                                                                                            \
    std::wstring Class::toString(StringRepresentationEncodingType encoding) const                           \
    {                                                                                                       \
        if (encoding == STRING_REPRESENTATION_DOTTED_HEXADECIMAL)                                           \
            return Detail::dottedHexadecimal(impl_->bytes(), N);                                            \
        return impl_->toStringSpecificImpl(encoding);                                                       \
    }                                                                                                       \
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
