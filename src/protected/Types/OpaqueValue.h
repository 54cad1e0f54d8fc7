#ifndef KAVREL_PROTECTED_TYPES_OPAQUEVALUE_H
#define KAVREL_PROTECTED_TYPES_OPAQUEVALUE_H

// The one implementation of the values that keep their bytes unread
// (DataStream, DataValue, Unknown): they differ only in their class, and so
// in the visit they ask for.

#include <Kavrel/KLV/Value.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

#include "Exceptions/Raise.h"
#include "Types/ValueBytes.h"

#include <memory>

/// Defines Class::Impl, every member of the opaque value Class and its == and
/// <. Use inside namespace Kavrel::Types.
#define KAVREL_OPAQUE_VALUE_DEFINITIONS(Class)                                                             \
    class Class::Impl : public ValueBytes::OwnedBytes                                                       \
    {                                                                                                       \
        KAVREL_ALLOCATION_OPERATORS                                                                         \
    };                                                                                                      \
                                                                                                            \
    Class::Class(KLV::Value& value) : impl_(new Impl)                                                       \
    {                                                                                                       \
        ValueBytes::readRemaining(value, impl_->bytes);                                                     \
    }                                                                                                       \
                                                                                                            \
    Class::Class(unsigned char const* data, unsigned int size) : impl_(new Impl)                            \
    {                                                                                                       \
        KAVREL_ASSERT(data != 0 || size == 0, "data != 0 || size == 0");                                    \
        impl_->bytes = ValueBytes::copyBytes(data, size);                                                   \
    }                                                                                                       \
                                                                                                            \
    Class::Class(Class const& other) : SimpleDataType(other), impl_(other.impl_) {}                         \
                                                                                                            \
    Class& Class::operator=(Class const& other)                                                             \
    {                                                                                                       \
        impl_ = other.impl_;                                                                                \
        return *this;                                                                                       \
    }                                                                                                       \
                                                                                                            \
    Class::~Class() = default;                                                                              \
                                                                                                            \
    void Class::accept(Visitors::Visitor& visitor) const                                                    \
    {                                                                                                       \
        visitor.visit(*this);                                                                               \
    }                                                                                                       \
                                                                                                            \
    void Class::accept(Visitors::NonConstVisitor& visitor)                                                  \
    {                                                                                                       \
        visitor.visit(*this);                                                                               \
    }                                                                                                       \
                                                                                                            \
    unsigned char const* Class::value() const                                                               \
    {                                                                                                       \
        return impl_->bytes.empty() ? 0 : impl_->bytes.data();                                              \
    }                                                                                                       \
                                                                                                            \
    unsigned char const* Class::rawBuffer() const                                                           \
    {                                                                                                       \
        return value();                                                                                     \
    }                                                                                                       \
                                                                                                            \
    unsigned short Class::serializedSize() const                                                            \
    {                                                                                                       \
        return checkedSerializedSize(impl_->bytes.size());                                                  \
    }                                                                                                       \
                                                                                                            \
    std::unique_ptr<SimpleDataType> Class::clone() const                                                    \
    {                                                                                                       \
        return std::unique_ptr<SimpleDataType>(new Class(*this));                                           \
    }                                                                                                       \
                                                                                                            \
    bool operator==(Class const& a, Class const& b)                                                         \
    {                                                                                                       \
        ValueBytes::ByteVector const& x = a.impl_->bytes;                                                   \
        ValueBytes::ByteVector const& y = b.impl_->bytes;                                                   \
        return ValueBytes::equalBytes(x.data(), x.size(), y.data(), y.size());                              \
    }                                                                                                       \
                                                                                                            \
    bool operator<(Class const& a, Class const& b)                                                          \
    {                                                                                                       \
        ValueBytes::ByteVector const& x = a.impl_->bytes;                                                   \
        ValueBytes::ByteVector const& y = b.impl_->bytes;                                                   \
        return ValueBytes::lessBytes(x.data(), x.size(), y.data(), y.size());                               \
    }

#endif
