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
#include "Types/ValueDefinitions.h"

#include <memory>

/// Defines Class::Impl, every member of the opaque value Class and its == and
/// <. Use inside namespace Kavrel::Types.
#define KAVREL_OPAQUE_VALUE_DEFINITIONS(Class)                                                              \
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
    KAVREL_VALUE_COPY_THROUGH_IMPL(Class, SimpleDataType)                                                   \
    KAVREL_VALUE_VISITS_AND_CLONE(Class)                                                                    \
    unsigned char const* Class::value() const                                                               \
    {                                                                                                       \
        return impl_->bytes.empty() ? 0 : impl_->bytes.data();                                              \
    }                                                                                                       \
                                                                                                            \
    KAVREL_VALUE_WIRE_BYTES(Class)                                                                          \
    KAVREL_VALUE_BYTEWISE_ORDER(Class)

#endif
