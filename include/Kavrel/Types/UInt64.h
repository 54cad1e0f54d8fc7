#ifndef KAVREL_TYPES_UINT64_H
#define KAVREL_TYPES_UINT64_H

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

/// Unsigned 64-bit integer, kept as its big-endian wire bytes.
class KAVREL_API UInt64 : public SimpleDataType
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Reads exactly the value's width from value; what follows stays unread.
    explicit UInt64(KLV::Value& value);
    UInt64(unsigned long long number);
    UInt64(UInt64 const& other);
    UInt64& operator=(UInt64 const& other);
    ~UInt64() override;

    unsigned long long value() const;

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
KAVREL_API bool operator==(UInt64 const& a, UInt64 const& b);
KAVREL_API bool operator<(UInt64 const& a, UInt64 const& b);

} // namespace Types
} // namespace Kavrel

#endif
