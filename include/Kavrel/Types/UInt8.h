#ifndef KAVREL_TYPES_UINT8_H
#define KAVREL_TYPES_UINT8_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Types/SimpleDataType.h>

namespace Kavrel
{
namespace KLV
{
class Value;
}

namespace Types
{

/// Unsigned 8-bit integer, kept as its big-endian wire bytes.
class KAVREL_API UInt8 : public SimpleDataType
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Reads exactly the value's width from value; what follows stays unread.
    explicit UInt8(KLV::Value& value);
    UInt8(unsigned char number);
    UInt8(UInt8 const& other);
    UInt8& operator=(UInt8 const& other);
    ~UInt8() override;

    unsigned char value() const;

    void accept(Visitors::Visitor& visitor) const override;
    void accept(Visitors::NonConstVisitor& visitor) override;
    unsigned char const* rawBuffer() const override;
    unsigned short serializedSize() const override;
    std::unique_ptr<SimpleDataType> clone() const override;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

/// Compare value().
KAVREL_API bool operator==(UInt8 const& a, UInt8 const& b);
KAVREL_API bool operator<(UInt8 const& a, UInt8 const& b);

} // namespace Types
} // namespace Kavrel

#endif
