#ifndef KAVREL_TYPES_UTF16STRING_H
#define KAVREL_TYPES_UTF16STRING_H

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

class UTF16String;

/// Same wire bytes.
KAVREL_API bool operator==(UTF16String const& a, UTF16String const& b);
/// Wire bytes compared unsigned over the shorter length; then the shorter first.
KAVREL_API bool operator<(UTF16String const& a, UTF16String const& b);

/// Text as 16-bit big-endian units. The wire form is kept exactly as read or
/// built, terminator included; the wide text is decoded from it on first use.
/// No byte-order mark is interpreted and no surrogate pair combined.
class KAVREL_API UTF16String : public SimpleDataType
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Takes every byte that remains in value; an odd count throws
    /// Exceptions::InvalidLength.
    explicit UTF16String(KLV::Value& value);
    /// The low 16 bits of each character, then two zero bytes (a null text
    /// counts as empty).
    explicit UTF16String(wchar_t const* text);
    UTF16String(UTF16String const& other);
    UTF16String& operator=(UTF16String const& other);
    ~UTF16String() override;

    void accept(Visitors::Visitor& visitor) const override;
    void accept(Visitors::NonConstVisitor& visitor) override;

    /// The text, zero-terminated, valid while this object lives unassigned.
    /// Decoded on the first call; not safe to race with other first calls.
    wchar_t const* value() const;
    /// Characters before the first zero unit; a high surrogate and the unit
    /// after it count as one.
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
    friend bool operator==(UTF16String const& a, UTF16String const& b);
    friend bool operator<(UTF16String const& a, UTF16String const& b);
    Templates::Pimpl<Impl> impl_;
};

} // namespace Types
} // namespace Kavrel

#endif
