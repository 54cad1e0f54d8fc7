#ifndef KAVREL_TYPES_INT32_H
#define KAVREL_TYPES_INT32_H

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

/// Signed 32-bit integer, kept as its big-endian wire bytes.
class KAVREL_API Int32 : public SimpleDataType
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Reads exactly the value's width from value; what follows stays unread.
    explicit Int32(KLV::Value& value);
    Int32(int number);
    Int32(Int32 const& other);
    Int32& operator=(Int32 const& other);
    ~Int32() override;

    int value() const;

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
KAVREL_API bool operator==(Int32 const& a, Int32 const& b);
KAVREL_API bool operator<(Int32 const& a, Int32 const& b);

} // namespace Types
} // namespace Kavrel

#endif
