#ifndef KAVREL_TYPES_UUID_H
#define KAVREL_TYPES_UUID_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Types/UID.h>
#include <Kavrel/Types/StringRepresentationEncodingType.h>

#include <string>

namespace Kavrel
{
namespace KLV
{
class Value;
}

namespace Types
{

/// A 16-byte RFC 4122 identifier. Text forms: dotted hexadecimal (0), RFC 4122
/// (3, 4) and "urn:uuid:" (5).
class KAVREL_API UUID : public UID
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Copies 16 bytes.
    explicit UUID(unsigned char const* bytes);
    /// Reads exactly 16 bytes from value; what follows stays unread.
    explicit UUID(KLV::Value& value);
    /// Parses text in the given form; encoding 0 (dotted hexadecimal) is
    /// understood by every identifier.
    UUID(wchar_t const* text, StringRepresentationEncodingType encoding);
    UUID(UUID const& other);
    UUID& operator=(UUID const& other);
    ~UUID() override;

    void accept(Visitors::Visitor& visitor) const override;
    void accept(Visitors::NonConstVisitor& visitor) override;
    unsigned char const* rawBuffer() const override;
    unsigned short serializedSize() const override;
    std::unique_ptr<SimpleDataType> clone() const override;
    unsigned char operator[](int position) const override;
    unsigned char& operator[](int position) override;
    unsigned short size() const override;
    std::wstring toString(StringRepresentationEncodingType encoding) const override;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

/// Bytewise equality and order, byte 0 first, as unsigned numbers.
KAVREL_API bool operator==(UUID const& a, UUID const& b);
KAVREL_API bool operator!=(UUID const& a, UUID const& b);
KAVREL_API bool operator<(UUID const& a, UUID const& b);

} // namespace Types
} // namespace Kavrel

#endif
