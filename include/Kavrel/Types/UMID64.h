#ifndef KAVREL_TYPES_UMID64_H
#define KAVREL_TYPES_UMID64_H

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

/// A 64-byte extended UMID (a basic UMID and its source pack). Text forms: dotted
/// hexadecimal (0), plain "0x" hexadecimal (1, 4), SMPTE URN (6) and SMPTE
/// grouped (7).
class KAVREL_API UMID64 : public UID
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Copies 64 bytes.
    explicit UMID64(unsigned char const* bytes);
    /// Reads exactly 64 bytes from value; what follows stays unread.
    explicit UMID64(KLV::Value& value);
    /// Parses text in the given form; encoding 0 (dotted hexadecimal) is
    /// understood by every identifier.
    UMID64(wchar_t const* text, StringRepresentationEncodingType encoding);
    UMID64(UMID64 const& other);
    UMID64& operator=(UMID64 const& other);
    ~UMID64() override;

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
KAVREL_API bool operator==(UMID64 const& a, UMID64 const& b);
KAVREL_API bool operator!=(UMID64 const& a, UMID64 const& b);
KAVREL_API bool operator<(UMID64 const& a, UMID64 const& b);

} // namespace Types
} // namespace Kavrel

#endif
