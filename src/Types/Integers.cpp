/*
 * Supplies the shared code of the integer value types as templates and instantiates it for each
 * concrete type. IntegerValue keeps the number only in its encoded form, in bytes_, and converts
 * through SimpleTypes on the way in and out. Two macros then stamp out the concrete types: one for
 * the plain integers, and one for the types layered on Int64 or UInt8.
 */
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/Integers.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Orientation.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/SignalStandard.h>
#include <Kavrel/Types/SimpleTypes.h>

#include "Types/VisitedValue.h"

namespace Kavrel
{
namespace Types
{

// Reads the encoded form as it is, with no conversion. The sizeof gives the byte count only while
// bytes_ is an array; for a pointer it would be the pointer's size.
template <class Derived, class T>
IntegerValue<Derived, T>::IntegerValue(KLV::Value& value)
{
    value.readValue(bytes_, sizeof bytes_);
}

template <class Derived, class T>
IntegerValue<Derived, T>::IntegerValue(T number)
{
    SimpleTypes<T>::encode(number, bytes_);
}

// Decodes afresh at each call, so there is no cached number that could disagree with what
// rawBuffer() exposes.
template <class Derived, class T>
T IntegerValue<Derived, T>::value() const
{
    return SimpleTypes<T>::decode(bytes_);
}

template <class Derived, class T>
unsigned char const* IntegerValue<Derived, T>::rawBuffer() const
{
    return bytes_;
}

template <class Derived, class T>
unsigned short IntegerValue<Derived, T>::serializedSize() const
{
    return sizeof bytes_;
}

// The template members are defined in a source file, so code elsewhere can link only against the
// instantiations made here. The comparisons are ordinary functions on the decoded numbers, which
// keeps signed types in numeric order.
#define KAVREL_INTEGER_VALUE_MEMBERS(Class, T)                                                              \
    template class VisitedValue<Class, SimpleDataType>;                                                     \
    template class IntegerValue<Class, T>;                                                                  \
    Class::~Class() = default;                                                                              \
                                                                                                            \
    bool operator==(Class const& a, Class const& b)                                                         \
    {                                                                                                       \
        return a.value() == b.value();                                                                      \
    }                                                                                                       \
                                                                                                            \
    bool operator<(Class const& a, Class const& b)                                                          \
    {                                                                                                       \
        return a.value() < b.value();                                                                       \
    }

// A new integer type needs its own line here, with the same T as in its class declaration. The
// second macro instantiates only the visiting layer over an existing base, and defines no
// comparison operators.
KAVREL_INTEGER_VALUE_MEMBERS(Int8, signed char)
KAVREL_INTEGER_VALUE_MEMBERS(Int16, short)
KAVREL_INTEGER_VALUE_MEMBERS(Int32, int)
KAVREL_INTEGER_VALUE_MEMBERS(Int64, long long)
KAVREL_INTEGER_VALUE_MEMBERS(UInt8, unsigned char)
KAVREL_INTEGER_VALUE_MEMBERS(UInt16, unsigned short)
KAVREL_INTEGER_VALUE_MEMBERS(UInt32, unsigned int)
KAVREL_INTEGER_VALUE_MEMBERS(UInt64, unsigned long long)

#define KAVREL_INTEGER_ALIAS_MEMBERS(Class, Base)                                                           \
    template class VisitedValue<Class, Base>;                                                               \
    Class::~Class() = default;

KAVREL_INTEGER_ALIAS_MEMBERS(Length, Int64)
KAVREL_INTEGER_ALIAS_MEMBERS(Position, Int64)
KAVREL_INTEGER_ALIAS_MEMBERS(Orientation, UInt8)
KAVREL_INTEGER_ALIAS_MEMBERS(SignalStandard, UInt8)

} // namespace Types
} // namespace Kavrel
