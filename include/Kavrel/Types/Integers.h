#ifndef KAVREL_TYPES_INTEGERS_H
#define KAVREL_TYPES_INTEGERS_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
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

/// What every integer value class is: a number of sizeof(T) bytes held in
/// the object as its wire form, most significant byte first, two's
/// complement for a signed T. A value read from a file is written back byte
/// for byte; the native number is made on every value(). Derived is the
/// public class, the one that visitors are handed and that clone() copies.
/// Nothing is allocated: a value lives wherever its object does.
template <class Derived, class T>
class KAVREL_API IntegerValue : public VisitedValue<Derived, SimpleDataType>
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Reads exactly sizeof(T) bytes from value; what follows stays unread.
    /// Fewer bytes left throw Exceptions::InvalidLength (KLV::Value::readValue).
    explicit IntegerValue(KLV::Value& value);
    IntegerValue(T number);

    T value() const;

    /// The sizeof(T) wire bytes, inside this object.
    unsigned char const* rawBuffer() const override;
    /// sizeof(T).
    unsigned short serializedSize() const override;

private:
    unsigned char bytes_[sizeof(T)];
};

// The classes. Each has its destructor in the library, so that its type
// information and virtual table are the library's own.
#define KAVREL_INTEGER_VALUE_CLASS(Class, T)                                                                \
    class KAVREL_API Class : public IntegerValue<Class, T>                                                  \
    {                                                                                                       \
    public:                                                                                                 \
        using IntegerValue<Class, T>::IntegerValue;                                                         \
        ~Class() override;                                                                                  \
    };                                                                                                      \
    /** Compare value(). */                                                                                 \
    KAVREL_API bool operator==(Class const& a, Class const& b);                                             \
    KAVREL_API bool operator<(Class const& a, Class const& b);

/// Signed 8-bit integer.
KAVREL_INTEGER_VALUE_CLASS(Int8, signed char)
/// Signed 16-bit integer.
KAVREL_INTEGER_VALUE_CLASS(Int16, short)
/// Signed 32-bit integer.
KAVREL_INTEGER_VALUE_CLASS(Int32, int)
/// Signed 64-bit integer.
KAVREL_INTEGER_VALUE_CLASS(Int64, long long)
/// Unsigned 8-bit integer.
KAVREL_INTEGER_VALUE_CLASS(UInt8, unsigned char)
/// Unsigned 16-bit integer.
KAVREL_INTEGER_VALUE_CLASS(UInt16, unsigned short)
/// Unsigned 32-bit integer.
KAVREL_INTEGER_VALUE_CLASS(UInt32, unsigned int)
/// Unsigned 64-bit integer.
KAVREL_INTEGER_VALUE_CLASS(UInt64, unsigned long long)

#undef KAVREL_INTEGER_VALUE_CLASS

} // namespace Types
} // namespace Kavrel

#endif
