#ifndef KAVREL_TYPES_UTF8STRING_H
#define KAVREL_TYPES_UTF8STRING_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Types/SimpleDataType.h>

#include <memory>

namespace Kavrel
{
namespace KLV
{
class Value;
}

namespace Types
{

class UTF8String;

/// Same wire bytes.
KAVREL_API bool operator==(UTF8String const& a, UTF8String const& b);
/// Wire bytes compared unsigned over the shorter length; then the shorter first.
KAVREL_API bool operator<(UTF8String const& a, UTF8String const& b);

/// The UTF-8 character string type of MXF metadata. Its bytes are coded and
/// decoded as 16-bit big-endian units, as files written with it have them
/// (no UTF-8 coding takes place). The wire form is kept exactly as read or
/// built, terminator included; the wide text is decoded from it on first use.
class KAVREL_API UTF8String : public SimpleDataType
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Takes every byte that remains in value, also an odd count.
    explicit UTF8String(KLV::Value& value);
    /// The low 16 bits of each character, then two zero bytes (a null text
    /// counts as empty).
    explicit UTF8String(wchar_t const* text);
    UTF8String(UTF8String const& other);
    UTF8String& operator=(UTF8String const& other);
    ~UTF8String() override;

    void accept(Visitors::Visitor& visitor) const override;
    void accept(Visitors::NonConstVisitor& visitor) override;

    /// The text, zero-terminated, valid while this object lives unassigned; an
    /// odd last byte is the high byte of a last unit whose low byte is 0.
    /// Decoded on the first call; not safe to race with other first calls.
    wchar_t const* value() const;
    /// Units before the first zero unit.
    unsigned short stringLength() const;
    /// The number of wire bytes.
    unsigned short size() const;

    /// The wire bytes, or null when there are none.
    unsigned char const* rawBuffer() const override;
    /// The number of wire bytes (Exceptions::InvalidLength above 65,535).
    unsigned short serializedSize() const override;
    std::unique_ptr<SimpleDataType> clone() const override;

    class Impl;

private:
    friend bool operator==(UTF8String const& a, UTF8String const& b);
    friend bool operator<(UTF8String const& a, UTF8String const& b);
    Templates::Pimpl<Impl> impl_;
};

} // namespace Types
} // namespace Kavrel

#endif
