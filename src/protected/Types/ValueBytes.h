#ifndef KAVREL_PROTECTED_TYPES_VALUEBYTES_H
#define KAVREL_PROTECTED_TYPES_VALUEBYTES_H

// Byte storage of the variable-size value types. Their length comes from the
// file: a KLV value over a short or truncated source may announce gigabytes,
// so nothing here allocates for bytes that have not arrived yet, and a
// failed allocation is reported as the library's own BadAlloc.

#include <Kavrel/KLV/Value.h>
#include <Kavrel/Templates/SafeCast.h>

#include "Exceptions/Raise.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

namespace Kavrel
{
namespace Types
{
namespace ValueBytes
{

typedef std::vector<unsigned char> ByteVector;

/// The largest amount by which the buffer grows ahead of the bytes read.
std::size_t const VALUE_READ_STEP = 64 * 1024;

[[noreturn]] inline void valueOutOfMemory(char const* file, int line)
{
    throw Exceptions::BadAlloc("Not enough memory for the bytes of a value", file, line);
}

/// Runs f, turning std::bad_alloc of the standard containers into
/// Exceptions::BadAlloc.
template <class F>
auto guardAllocation(F f) -> decltype(f())
{
    try
    {
        return f();
    }
    catch (std::bad_alloc const&)
    {
        valueOutOfMemory(__FILE__, __LINE__);
    }
}

/// Replaces bytes by everything that remains in value. The count is checked
/// to fit 32 bits ("Type size exceeded"); the bytes are then read in steps of
/// at most VALUE_READ_STEP, so that the buffer never runs more than one step
/// (or twice the bytes already read) ahead of what the source delivered. A
/// value that ends early throws the InvalidLength of KLV::Value::readValue,
/// carrying every byte read so far. bytes is unchanged when anything throws.
inline void readRemaining(KLV::Value& value, ByteVector& bytes)
{
    std::size_t const total =
        Templates::safeCastThrow<unsigned int, Exceptions::InvalidLength>(value.remaining());
    ByteVector result;
    guardAllocation([&]() {
        std::size_t done = 0;
        while (done < total)
        {
            std::size_t const step = std::min(total - done, VALUE_READ_STEP);
            if (result.capacity() < done + step)
                result.reserve(std::min(total, std::max(done + step, 2 * result.capacity())));
            result.resize(done + step);
            try
            {
                value.readValue(result.data() + done, step);
            }
            catch (Exceptions::InvalidLength const& e)
            {
                if (done == 0)
                    throw;
                std::size_t const partial = std::min<std::size_t>(e.readDataLength(), step);
                if (partial != 0 && e.readData() != 0)
                    std::memmove(result.data() + done, e.readData(), partial);
                throw Exceptions::InvalidLength(result.data(), done + partial, e.message(), __FILE__,
                                                __LINE__);
            }
            done += step;
        }
    });
    bytes.swap(result);
}

/// A vector holding a copy of size bytes from data.
inline ByteVector copyBytes(unsigned char const* data, std::size_t size)
{
    return guardAllocation([&]() { return size == 0 ? ByteVector() : ByteVector(data, data + size); });
}

/// The bytes behind the Impl of a variable-size value. A copy is deep and
/// reports a failed allocation as Exceptions::BadAlloc; assignment goes
/// through the owning Pimpl, which copies the Impl.
struct OwnedBytes
{
    OwnedBytes() {}
    OwnedBytes(OwnedBytes const& other) : bytes(copyBytes(other.bytes.data(), other.bytes.size())) {}
    OwnedBytes& operator=(OwnedBytes const&) = delete;

    ByteVector bytes;
};

/// Bytewise order of two byte ranges, unsigned; a proper prefix orders first.
inline bool lessBytes(unsigned char const* a, std::size_t sizeA, unsigned char const* b, std::size_t sizeB)
{
    std::size_t const common = std::min(sizeA, sizeB);
    int const c = common == 0 ? 0 : std::memcmp(a, b, common);
    return c < 0 || (c == 0 && sizeA < sizeB);
}

inline bool equalBytes(unsigned char const* a, std::size_t sizeA, unsigned char const* b, std::size_t sizeB)
{
    return sizeA == sizeB && (sizeA == 0 || std::memcmp(a, b, sizeA) == 0);
}

/// Big-endian coding of the fixed-size records.
inline unsigned int decodeUInt16(unsigned char const* p)
{
    return (unsigned int)p[0] << 8 | p[1];
}

inline unsigned int decodeUInt32(unsigned char const* p)
{
    return (unsigned int)p[0] << 24 | (unsigned int)p[1] << 16 | (unsigned int)p[2] << 8 | p[3];
}

inline void encodeUInt16(unsigned int v, unsigned char* p)
{
    p[0] = (unsigned char)(v >> 8);
    p[1] = (unsigned char)v;
}

inline void encodeUInt32(unsigned int v, unsigned char* p)
{
    p[0] = (unsigned char)(v >> 24);
    p[1] = (unsigned char)(v >> 16);
    p[2] = (unsigned char)(v >> 8);
    p[3] = (unsigned char)v;
}

} // namespace ValueBytes
} // namespace Types
} // namespace Kavrel

#endif
