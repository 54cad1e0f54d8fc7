#ifndef KAVREL_PROTECTED_TYPES_OPAQUEVALUE_H
#define KAVREL_PROTECTED_TYPES_OPAQUEVALUE_H

// The members of OpaqueValue, the one template behind the values that keep
// their bytes unread (DataStream, DataValue, Unknown). Each class's source
// file instantiates it once through KAVREL_OPAQUE_VALUE_DEFINITIONS.

#include <Kavrel/KLV/Value.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Types/OpaqueValue.h>

#include "Exceptions/Raise.h"
#include "Types/ValueBytes.h"
#include "Types/VisitedValue.h"

#include <memory>

namespace Kavrel
{
namespace Types
{

template <class Derived>
class OpaqueValue<Derived>::Impl : public ValueBytes::OwnedBytes
{
    KAVREL_ALLOCATION_OPERATORS
};

template <class Derived>
OpaqueValue<Derived>::OpaqueValue(KLV::Value& value) : impl_(new Impl)
{
    ValueBytes::readRemaining(value, impl_->bytes);
}

template <class Derived>
OpaqueValue<Derived>::OpaqueValue(unsigned char const* data, unsigned int size) : impl_(new Impl)
{
    KAVREL_ASSERT(data != 0 || size == 0, "data != 0 || size == 0");
    impl_->bytes = ValueBytes::copyBytes(data, size);
}

template <class Derived>
OpaqueValue<Derived>::OpaqueValue(OpaqueValue const& other) : VisitedValue<Derived, SimpleDataType>(other), impl_(other.impl_)
{
}

template <class Derived>
OpaqueValue<Derived>& OpaqueValue<Derived>::operator=(OpaqueValue const& other)
{
    impl_ = other.impl_;
    return *this;
}

template <class Derived>
OpaqueValue<Derived>::~OpaqueValue() = default;

template <class Derived>
unsigned char const* OpaqueValue<Derived>::value() const
{
    return impl_->bytes.empty() ? 0 : impl_->bytes.data();
}

template <class Derived>
unsigned char const* OpaqueValue<Derived>::rawBuffer() const
{
    return value();
}

template <class Derived>
unsigned short OpaqueValue<Derived>::serializedSize() const
{
    return SimpleDataType::checkedSerializedSize(impl_->bytes.size());
}

} // namespace Types
} // namespace Kavrel

/// The library's one instance of OpaqueValue<Class>, Class's destructor, and
/// its == and <. Use inside namespace Kavrel::Types.
#define KAVREL_OPAQUE_VALUE_DEFINITIONS(Class)                                                              \
    template class VisitedValue<Class, SimpleDataType>;                                                     \
    template class OpaqueValue<Class>;                                                                      \
    Class::~Class() = default;                                                                              \
                                                                                                            \
    bool operator==(Class const& a, Class const& b)                                                         \
    {                                                                                                       \
        ValueBytes::ByteVector const& x = a.impl().bytes;                                                   \
        ValueBytes::ByteVector const& y = b.impl().bytes;                                                   \
        return ValueBytes::equalBytes(x.data(), x.size(), y.data(), y.size());                              \
    }                                                                                                       \
                                                                                                            \
    bool operator<(Class const& a, Class const& b)                                                          \
    {                                                                                                       \
        ValueBytes::ByteVector const& x = a.impl().bytes;                                                   \
        ValueBytes::ByteVector const& y = b.impl().bytes;                                                   \
        return ValueBytes::lessBytes(x.data(), x.size(), y.data(), y.size());                               \
    }

#endif
