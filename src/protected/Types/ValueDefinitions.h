#ifndef KAVREL_PROTECTED_TYPES_VALUEDEFINITIONS_H
#define KAVREL_PROTECTED_TYPES_VALUEDEFINITIONS_H

// Members that every value class defines alike and that have to stay the
// class's own: the visits (each class asks for its own overload) and clone.
// Use inside namespace Kavrel::Types, where Class is complete.

#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

#include <memory>

#define KAVREL_VALUE_VISITS_AND_CLONE(Class)                                                                \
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
    std::unique_ptr<SimpleDataType> Class::clone() const                                                    \
    {                                                                                                       \
        return std::unique_ptr<SimpleDataType>(new Class(*this));                                           \
    }

/// Copy, assignment and destruction of a class whose whole state is its Impl
/// (assignment copies the Impl through the Pimpl). Base is the direct base.
#define KAVREL_VALUE_COPY_THROUGH_IMPL(Class, Base)                                                         \
    Class::Class(Class const& other) : Base(other), impl_(other.impl_) {}                                   \
                                                                                                            \
    Class& Class::operator=(Class const& other)                                                             \
    {                                                                                                       \
        impl_ = other.impl_;                                                                                \
        return *this;                                                                                       \
    }                                                                                                       \
                                                                                                            \
    Class::~Class() = default;

/// The wire form of a class whose Impl holds its wire bytes in bytes: those
/// bytes (null when there are none) and their count (Exceptions::InvalidLength
/// above 65,535).
#define KAVREL_VALUE_WIRE_BYTES(Class)                                                                      \
    unsigned char const* Class::rawBuffer() const                                                           \
    {                                                                                                       \
        return impl_->bytes.empty() ? 0 : impl_->bytes.data();                                              \
    }                                                                                                       \
                                                                                                            \
    unsigned short Class::serializedSize() const                                                            \
    {                                                                                                       \
        return checkedSerializedSize(impl_->bytes.size());                                                  \
    }

/// == and < of a class whose Impl holds its wire bytes in bytes; a and b
/// compare bytewise, unsigned, a proper prefix first.
#define KAVREL_VALUE_BYTEWISE_ORDER(Class)                                                                  \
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
