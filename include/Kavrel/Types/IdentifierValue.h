#ifndef KAVREL_TYPES_IDENTIFIERVALUE_H
#define KAVREL_TYPES_IDENTIFIERVALUE_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Types/SimpleDataType.h>
#include <Kavrel/Types/StringRepresentationEncodingType.h>
#include <Kavrel/Types/VisitedValue.h>

#include <memory>
#include <string>

namespace Kavrel
{
namespace KLV
{
class Value;
}

namespace Types
{

/// What every fixed-length identifier class is (UniversalLabel, UUID, AUID,
/// UMID32, UMID64, LocalTag): N bytes in wire order, held in the object, so
/// that making, copying and comparing one allocates nothing. Derived is the
/// public class, the one visitors are handed and clone() copies; Base is
/// UID, or SimpleDataType for LocalTag. The classes differ only in their size
/// and in the text forms they know.
///
/// Text: encoding 0 (dotted hexadecimal, "06.0e.2b.34...") is understood by
/// every identifier. A form the class does not know throws
/// Exceptions::InvalidFormat, both ways. Parsing refuses a text of the wrong
/// length (or an OID of too many elements) with Exceptions::InvalidLength, a
/// text that is not hexadecimal (or an OID element above 255 or arcs of
/// another type) with Exceptions::InvalidLabel, and a null text with
/// Exceptions::Assertion; the value is not made.
///
/// No member here is marked override: with Base SimpleDataType some of them
/// override nothing, with Base UID they override UID's. size() and toString()
/// are virtual either way; operator[] only where UID makes it so.
template <class Derived, class Base, int N>
class KAVREL_API IdentifierValue : public VisitedValue<Derived, Base>
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Copies N bytes.
    explicit IdentifierValue(unsigned char const* bytes);
    /// Reads exactly N bytes from value; what follows stays unread. Fewer
    /// bytes left throw Exceptions::InvalidLength (KLV::Value::readValue).
    explicit IdentifierValue(KLV::Value& value);
    /// Parses text in the given form.
    IdentifierValue(wchar_t const* text, StringRepresentationEncodingType encoding);

    /// The N bytes, inside this object.
    unsigned char const* rawBuffer() const;
    /// N.
    unsigned short serializedSize() const;

    /// The byte at position; positions outside 0 to N - 1 throw
    /// Exceptions::Assertion.
    unsigned char operator[](int position) const;
    unsigned char& operator[](int position);
    /// N.
    virtual unsigned short size() const;
    /// The text in the given form.
    virtual std::wstring toString(StringRepresentationEncodingType encoding) const;

private:
    unsigned char bytes_[N];
};

/// Declares an identifier class that is IdentifierValue<Class, UID, N> and
/// nothing more, with its bytewise ==, != and < (byte 0 first, as unsigned
/// numbers), all defined in the library.
#define KAVREL_IDENTIFIER_VALUE_CLASS(Class, N)                                                             \
    class KAVREL_API Class : public IdentifierValue<Class, UID, N>                                          \
    {                                                                                                       \
    public:                                                                                                 \
        using IdentifierValue<Class, UID, N>::IdentifierValue;                                              \
        ~Class() override;                                                                                  \
    };                                                                                                      \
                                                                                                            \
    KAVREL_API bool operator==(Class const& a, Class const& b);                                             \
    KAVREL_API bool operator!=(Class const& a, Class const& b);                                             \
    KAVREL_API bool operator<(Class const& a, Class const& b);

} // namespace Types
} // namespace Kavrel

#endif
