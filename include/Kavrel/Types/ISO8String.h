#ifndef KAVREL_TYPES_ISO8STRING_H
#define KAVREL_TYPES_ISO8STRING_H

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

/// A string of 8-bit characters. The wire form is kept exactly as read or
/// built (terminator and anything after it included); callers see the text up
/// to the first zero byte. Byte values are not checked.
class KAVREL_API ISO8String : public SimpleDataType
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Takes every byte that remains in value.
    explicit ISO8String(KLV::Value& value);
    /// The characters of text and one zero byte (a null text counts as empty).
    explicit ISO8String(char const* text);
    ISO8String(ISO8String const& other);
    ISO8String& operator=(ISO8String const& other);
    ~ISO8String() override;

    void accept(Visitors::Visitor& visitor) const override;
    void accept(Visitors::NonConstVisitor& visitor) override;

    /// The text, zero-terminated, valid while this object lives unassigned.
    char const* value() const;
    /// Characters before the first zero.
    unsigned short stringLength() const;
    /// Wire bytes less the terminator; 0 without wire bytes.
    unsigned short size() const;

    /// The wire bytes, or a zero byte when there are none.
    unsigned char const* rawBuffer() const override;
    /// The number of wire bytes (Exceptions::InvalidLength above 65,535).
    unsigned short serializedSize() const override;
    std::unique_ptr<SimpleDataType> clone() const override;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

/// The texts up to their first zero are equal.
KAVREL_API bool operator==(ISO8String const& a, ISO8String const& b);
/// The texts up to their first zero, bytes compared as unsigned.
KAVREL_API bool operator<(ISO8String const& a, ISO8String const& b);

} // namespace Types
} // namespace Kavrel

#endif
