#ifndef KAVREL_TYPES_LOCALTAG_H
#define KAVREL_TYPES_LOCALTAG_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Types/SimpleDataType.h>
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

/// The 2-byte tag of an item of a local set, most significant byte first.
/// Text forms: dotted hexadecimal (0) and plain "0x" hexadecimal (1, 4).
class KAVREL_API LocalTag : public SimpleDataType
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Copies 2 bytes.
    explicit LocalTag(unsigned char const* bytes);
    /// Reads exactly 2 bytes from value; what follows stays unread.
    explicit LocalTag(KLV::Value& value);
    /// Parses text in the given form; encoding 0 (dotted hexadecimal) is
    /// understood by every identifier.
    LocalTag(wchar_t const* text, StringRepresentationEncodingType encoding);
    LocalTag(LocalTag const& other);
    LocalTag& operator=(LocalTag const& other);
    ~LocalTag() override;

    void accept(Visitors::Visitor& visitor) const override;
    void accept(Visitors::NonConstVisitor& visitor) override;
    unsigned char const* rawBuffer() const override;
    unsigned short serializedSize() const override;
    std::unique_ptr<SimpleDataType> clone() const override;
    /// The number of bytes (2).
    virtual unsigned short size() const;
    virtual std::wstring toString(StringRepresentationEncodingType encoding) const;

    /// Positions 0 and 1 (0 is the high byte); others throw
    /// Exceptions::Assertion "position < this -> size ()".
    unsigned char operator[](int position) const;
    unsigned char& operator[](int position);

    /// True for the tags 0x0100 to 0x7FFF; false for 0x0000 to 0x00FF and for
    /// the dynamic tags 0x8000 to 0xFFFF.
    bool isStaticLocalTag() const;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

/// Bytewise equality and order, byte 0 first, as unsigned numbers.
KAVREL_API bool operator==(LocalTag const& a, LocalTag const& b);
KAVREL_API bool operator!=(LocalTag const& a, LocalTag const& b);
KAVREL_API bool operator<(LocalTag const& a, LocalTag const& b);

} // namespace Types
} // namespace Kavrel

#endif
