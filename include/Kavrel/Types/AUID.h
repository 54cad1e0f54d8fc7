#ifndef KAVREL_TYPES_AUID_H
#define KAVREL_TYPES_AUID_H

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

/// A 16-byte AUID: a universal label or a UUID, kept without telling them
/// apart. Text forms: dotted hexadecimal (0) and RFC 4122 (3, 4).
class KAVREL_API AUID : public UID
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Copies 16 bytes.
    explicit AUID(unsigned char const* bytes);
    /// Reads exactly 16 bytes from value; what follows stays unread.
    explicit AUID(KLV::Value& value);
    /// Parses text in the given form; encoding 0 (dotted hexadecimal) is
    /// understood by every identifier.
    AUID(wchar_t const* text, StringRepresentationEncodingType encoding);
    AUID(AUID const& other);
    AUID& operator=(AUID const& other);
    ~AUID() override;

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
KAVREL_API bool operator==(AUID const& a, AUID const& b);
KAVREL_API bool operator!=(AUID const& a, AUID const& b);
KAVREL_API bool operator<(AUID const& a, AUID const& b);

} // namespace Types
} // namespace Kavrel

#endif
