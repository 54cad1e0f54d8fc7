#ifndef KAVREL_TYPES_SIMPLETYPES_H
#define KAVREL_TYPES_SIMPLETYPES_H

#include <type_traits>

namespace Kavrel
{
namespace Types
{

/// Storage of an integer value as its wire bytes: most significant byte
/// first, two's complement for signed T. The native number is made on every
/// read, so a value read from a file is written back byte for byte and a
/// write is a plain copy. decode and encode are the coding itself, which the
/// integer value classes use on the bytes they hold.
template <class T>
class SimpleTypes
{
    static_assert(std::is_integral<T>::value, "SimpleTypes holds integers");

public:
    enum { SIZE = sizeof(T) };

    /// All bytes zero.
    SimpleTypes() : bytes_() {}
    explicit SimpleTypes(T number) { value(number); }
    virtual ~SimpleTypes() {}

    virtual unsigned char const* rawBuffer() const { return bytes_; }
    virtual unsigned short serializedSize() const { return static_cast<unsigned short>(SIZE); }

    /// The stored bytes, for filling them from a source.
    unsigned char* buffer() { return bytes_; }

    /// The stored bytes as a big-endian number.
    T value() const { return decode(bytes_); }

    /// Stores number most significant byte first.
    void value(T number) { encode(number, bytes_); }

    /// The SIZE bytes at bytes as a big-endian number.
    static T decode(unsigned char const* bytes)
    {
        Unsigned u = 0;
        for (int i = 0; i < SIZE; ++i)
            u = static_cast<Unsigned>((static_cast<unsigned long long>(u) << 8) | bytes[i]);
        return static_cast<T>(u);
    }

    /// number into the SIZE bytes at bytes, most significant byte first.
    static void encode(T number, unsigned char* bytes)
    {
        unsigned long long u = static_cast<Unsigned>(number);
        for (int i = SIZE - 1; i >= 0; --i)
        {
            bytes[i] = static_cast<unsigned char>(u & 0xFF);
            u >>= 8;
        }
    }

private:
    typedef typename std::make_unsigned<T>::type Unsigned;
    unsigned char bytes_[SIZE];
};

} // namespace Types
} // namespace Kavrel

#endif
