#ifndef KAVREL_TYPES_OPAQUEVALUE_H
#define KAVREL_TYPES_OPAQUEVALUE_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Types/SimpleDataType.h>
#include <Kavrel/Types/VisitedValue.h>

#include <memory>

namespace Kavrel
{
namespace KLV
{
class Value;
}

namespace Types
{

/// What every value that keeps its bytes unread is (DataStream, DataValue,
/// Unknown): bytes of any count, owned by the value, kept exactly as read or
/// given and written back unchanged; the wire form is the bytes themselves.
/// Derived is the public class, the one visitors are handed and clone()
/// copies.
template <class Derived>
class KAVREL_API OpaqueValue : public VisitedValue<Derived, SimpleDataType>
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Takes every byte that remains in value. A value that ends early throws
    /// Exceptions::InvalidLength, a count the memory cannot hold
    /// Exceptions::BadAlloc.
    explicit OpaqueValue(KLV::Value& value);
    /// A copy of size bytes from data; size 0 gives an empty value. Null data
    /// with a size throws Exceptions::Assertion.
    OpaqueValue(unsigned char const* data, unsigned int size);
    OpaqueValue(OpaqueValue const& other);
    OpaqueValue& operator=(OpaqueValue const& other);
    ~OpaqueValue() override;

    /// The first byte, or null when the value is empty.
    unsigned char const* value() const;
    unsigned char const* rawBuffer() const override;
    /// The number of bytes; a value of more than 65,535 bytes cannot be
    /// written and throws Exceptions::InvalidLength here.
    unsigned short serializedSize() const override;

    class Impl;
    /// The storage, for the library's comparisons.
    Impl const& impl() const { return *impl_; }

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace Types
} // namespace Kavrel

#endif
