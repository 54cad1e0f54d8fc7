#ifndef KAVREL_TYPES_INT8_H
#define KAVREL_TYPES_INT8_H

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

/// Signed 8-bit integer, kept as its big-endian wire bytes.
class KAVREL_API Int8 : public SimpleDataType
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Reads exactly the value's width from value; what follows stays unread.
    explicit Int8(KLV::Value& value);
    Int8(signed char number);
    Int8(Int8 const& other);
    Int8& operator=(Int8 const& other);
    ~Int8() override;

    signed char value() const;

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
KAVREL_API bool operator==(Int8 const& a, Int8 const& b);
KAVREL_API bool operator<(Int8 const& a, Int8 const& b);

} // namespace Types
} // namespace Kavrel

#endif
