#ifndef KAVREL_PROTECTED_TYPES_REFERENCEVALUE_H
#define KAVREL_PROTECTED_TYPES_REFERENCEVALUE_H

// The one implementation of the references (StrongReference, WeakReference):
// they differ only in their class, and so in the visit they ask for.

#include <Kavrel/KLV/Value.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Types/UUID.h>

#include "Types/ValueDefinitions.h"

#include <cstring>
#include <string>

/// Defines Class::Impl, every member of the reference class Class and its ==
/// and <. The reference is the identifier of the referenced set, owned by the
/// reference. Use inside namespace Kavrel::Types.
#define KAVREL_REFERENCE_DEFINITIONS(Class)                                                                 \
    class Class::Impl : public UUID                                                                         \
    {                                                                                                       \
        KAVREL_ALLOCATION_OPERATORS                                                                         \
    public:                                                                                                 \
        using UUID::UUID;                                                                                   \
        explicit Impl(UUID const& uuid) : UUID(uuid) {}                                                     \
    };                                                                                                      \
                                                                                                            \
    Class::Class(wchar_t const* text) : impl_(Templates::inPlace, text, STRING_REPRESENTATION_DOTTED_HEXADECIMAL) {}  \
    Class::Class(unsigned char const* bytes) : impl_(Templates::inPlace, bytes) {}                                    \
    Class::Class(KLV::Value& value) : impl_(Templates::inPlace, value) {}                                             \
    Class::Class(UUID const& uuid) : impl_(Templates::inPlace, uuid) {}                                               \
    Class::Class(Class const& other) : Reference(other), impl_(other.impl_) {}                              \
    Class::~Class() = default;                                                                              \
                                                                                                            \
    Class& Class::operator=(Class const& other)                                                             \
    {                                                                                                       \
        if (this != &other)                                                                                 \
            impl_->UUID::operator=(*other.impl_);                                                           \
        return *this;                                                                                       \
    }                                                                                                       \
                                                                                                            \
    KAVREL_VALUE_VISITS_AND_CLONE(Class)                                                                    \
                                                                                                            \
    unsigned char const* Class::rawBuffer() const                                                           \
    {                                                                                                       \
        return impl_->rawBuffer();                                                                          \
    }                                                                                                       \
                                                                                                            \
    unsigned short Class::serializedSize() const                                                            \
    {                                                                                                       \
        return 16;                                                                                          \
    }                                                                                                       \
                                                                                                            \
    UUID const& Class::uuid() const                                                                         \
    {                                                                                                       \
        return *impl_;                                                                                      \
    }                                                                                                       \
                                                                                                            \
    unsigned short Class::size() const                                                                      \
    {                                                                                                       \
        return 16;                                                                                          \
    }                                                                                                       \
                                                                                                            \
    std::wstring Class::toString() const                                                                    \
    {                                                                                                       \
        return impl_->toString(STRING_REPRESENTATION_DOTTED_HEXADECIMAL);                                   \
    }                                                                                                       \
                                                                                                            \
    unsigned char Class::operator[](int position) const                                                     \
    {                                                                                                       \
        return static_cast<UUID const&>(*impl_)[position];                                                  \
    }                                                                                                       \
                                                                                                            \
    bool operator==(Class const& a, Class const& b)                                                         \
    {                                                                                                       \
        return std::memcmp(a.rawBuffer(), b.rawBuffer(), a.size()) == 0;                                    \
    }                                                                                                       \
                                                                                                            \
    bool operator<(Class const& a, Class const& b)                                                          \
    {                                                                                                       \
        return std::memcmp(a.rawBuffer(), b.rawBuffer(), a.size()) < 0;                                     \
    }

#endif
