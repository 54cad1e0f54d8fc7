#ifndef KAVREL_TYPES_INT64_H
#define KAVREL_TYPES_INT64_H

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

/// Signed 64-bit integer, kept as its big-endian wire bytes.
class KAVREL_API Int64 : public SimpleDataType
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Reads exactly the value's width from value; what follows stays unread.
    explicit Int64(KLV::Value& value);
    Int64(long long number);
    Int64(Int64 const& other);
    Int64& operator=(Int64 const& other);
    ~Int64() override;

    long long value() const;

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
KAVREL_API bool operator==(Int64 const& a, Int64 const& b);
KAVREL_API bool operator<(Int64 const& a, Int64 const& b);

} // namespace Types
} // namespace Kavrel

#endif
