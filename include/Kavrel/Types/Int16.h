#ifndef KAVREL_TYPES_INT16_H
#define KAVREL_TYPES_INT16_H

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

/// Signed 16-bit integer, kept as its big-endian wire bytes.
class KAVREL_API Int16 : public SimpleDataType
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Reads exactly the value's width from value; what follows stays unread.
    explicit Int16(KLV::Value& value);
    Int16(short number);
    Int16(Int16 const& other);
    Int16& operator=(Int16 const& other);
    ~Int16() override;

    short value() const;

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
KAVREL_API bool operator==(Int16 const& a, Int16 const& b);
KAVREL_API bool operator<(Int16 const& a, Int16 const& b);

} // namespace Types
} // namespace Kavrel

#endif
