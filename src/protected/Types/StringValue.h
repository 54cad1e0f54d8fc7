#ifndef KAVREL_PROTECTED_TYPES_STRINGVALUE_H
#define KAVREL_PROTECTED_TYPES_STRINGVALUE_H

// The members of StringValue, the one template behind the character string
// classes. The 8-bit strings keep their text as their wire form (NarrowText);
// the strings of 16-bit units keep the wire form and decode the text from it
// (UnitText), with the rules of their class. Each class's source file
// instantiates the template once through KAVREL_STRING_VALUE_DEFINITIONS.

#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/StringValue.h>

#include "Types/NarrowStringValue.h"
#include "Types/VisitedValue.h"
#include "Types/WideStringValue.h"

#include <cstddef>
#include <cstring>
#include <memory>

namespace Kavrel
{
namespace Types
{
namespace Detail
{

/// The rules of a string of 16-bit units: wholeUnits, a wire form to read
/// must hold whole units; pairs, a high surrogate and the unit after it count
/// as one character. Each class's source file defines its own.
template <class Derived>
struct WideStringRules;

/// The storage of a string of Char, with the same members for both kinds.
template <class Derived, class Char>
struct StringStorage;

template <class Derived>
struct StringStorage<Derived, char> : ValueBytes::NarrowText
{
    StringStorage() {}
    StringStorage(StringStorage const& other) : NarrowText(other) {}
    /// Copies first, so that a failed copy leaves the value as it was.
    StringStorage& operator=(StringStorage const& other)
    {
        StringStorage copy(other);
        bytes.swap(copy.bytes);
        return *this;
    }

    void read(KLV::Value& value) { NarrowText::read(value); }
    char const* characters() const { return reinterpret_cast<char const*>(bytes.data()); }
    std::size_t length() const { return std::strlen(characters()); }
    std::size_t size() const { return wireSize() == 0 ? 0 : wireSize() - 1; }
    unsigned char const* wire() const { return bytes.data(); }

    static bool equal(StringStorage const& a, StringStorage const& b) { return std::strcmp(a.characters(), b.characters()) == 0; }
    static bool less(StringStorage const& a, StringStorage const& b) { return std::strcmp(a.characters(), b.characters()) < 0; }
};

template <class Derived>
struct StringStorage<Derived, wchar_t> : ValueBytes::UnitText
{
    StringStorage() {}
    StringStorage(StringStorage const& other) : UnitText(other) {}
    /// Copies first, so that a failed copy leaves the value as it was.
    StringStorage& operator=(StringStorage const& other)
    {
        StringStorage copy(other);
        bytes.swap(copy.bytes);
        text.swap(copy.text);
        decoded = copy.decoded;
        return *this;
    }

    void read(KLV::Value& value) { UnitText::read(value, WideStringRules<Derived>::wholeUnits); }
    wchar_t const* characters() { return value(); }
    std::size_t length() const { return ValueBytes::countUnits(bytes.data(), bytes.size(), WideStringRules<Derived>::pairs); }
    std::size_t size() const { return bytes.size(); }
    std::size_t wireSize() const { return bytes.size(); }
    unsigned char const* wire() const { return bytes.empty() ? 0 : bytes.data(); }

    static bool equal(StringStorage const& a, StringStorage const& b)
    {
        return ValueBytes::equalBytes(a.bytes.data(), a.bytes.size(), b.bytes.data(), b.bytes.size());
    }
    static bool less(StringStorage const& a, StringStorage const& b)
    {
        return ValueBytes::lessBytes(a.bytes.data(), a.bytes.size(), b.bytes.data(), b.bytes.size());
    }
};

} // namespace Detail

template <class Derived, class Char>
class StringValue<Derived, Char>::Impl : public Detail::StringStorage<Derived, Char>
{
    KAVREL_ALLOCATION_OPERATORS
};

template <class Derived, class Char>
StringValue<Derived, Char>::StringValue(KLV::Value& value) : impl_()
{
    impl_->read(value);
}

template <class Derived, class Char>
StringValue<Derived, Char>::StringValue(Char const* text) : impl_()
{
    impl_->assign(text);
}

template <class Derived, class Char>
StringValue<Derived, Char>::StringValue(StringValue const& other) : VisitedValue<Derived, SimpleDataType>(other), impl_(other.impl_)
{
}

template <class Derived, class Char>
StringValue<Derived, Char>& StringValue<Derived, Char>::operator=(StringValue const& other)
{
    impl_ = other.impl_;
    return *this;
}

template <class Derived, class Char>
StringValue<Derived, Char>::~StringValue() = default;

template <class Derived, class Char>
Char const* StringValue<Derived, Char>::value() const
{
    return impl_->characters();
}

template <class Derived, class Char>
unsigned short StringValue<Derived, Char>::stringLength() const
{
    return SimpleDataType::checkedSerializedSize(impl_->length());
}

template <class Derived, class Char>
unsigned short StringValue<Derived, Char>::size() const
{
    return SimpleDataType::checkedSerializedSize(impl_->size());
}

template <class Derived, class Char>
unsigned char const* StringValue<Derived, Char>::rawBuffer() const
{
    return impl_->wire();
}

template <class Derived, class Char>
unsigned short StringValue<Derived, Char>::serializedSize() const
{
    return SimpleDataType::checkedSerializedSize(impl_->wireSize());
}

} // namespace Types
} // namespace Kavrel

/// The library's one instance of StringValue<Class, Char>, Class's destructor,
/// and its == and <. Use inside namespace Kavrel::Types.
#define KAVREL_STRING_VALUE_DEFINITIONS(Class, Char)                                                        \
    template class VisitedValue<Class, SimpleDataType>;                                                     \
    template class StringValue<Class, Char>;                                                                \
    Class::~Class() = default;                                                                              \
                                                                                                            \
    bool operator==(Class const& a, Class const& b)                                                         \
    {                                                                                                       \
        return Class::Impl::equal(a.impl(), b.impl());                                                      \
    }                                                                                                       \
                                                                                                            \
    bool operator<(Class const& a, Class const& b)                                                          \
    {                                                                                                       \
        return Class::Impl::less(a.impl(), b.impl());                                                       \
    }

#endif
