#ifndef KAVREL_TYPES_UINT16_H
#define KAVREL_TYPES_UINT16_H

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

/// Unsigned 16-bit integer, kept as its big-endian wire bytes.
class KAVREL_API UInt16 : public SimpleDataType
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Reads exactly the value's width from value; what follows stays unread.
    explicit UInt16(KLV::Value& value);
    UInt16(unsigned short number);
    UInt16(UInt16 const& other);
    UInt16& operator=(UInt16 const& other);
    ~UInt16() override;

    unsigned short value() const;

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
KAVREL_API bool operator==(UInt16 const& a, UInt16 const& b);
KAVREL_API bool operator<(UInt16 const& a, UInt16 const& b);

} // namespace Types
} // namespace Kavrel

#endif
