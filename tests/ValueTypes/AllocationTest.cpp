// Lengths taken from a file must not size allocations before the bytes have
// arrived, and a failed allocation must surface as the library's BadAlloc.
// This program replaces the global operator new to watch the requests of the
// standard containers the values keep their bytes in.

#include "ValueTypesSupport.h"

#include <Kavrel/Types/DataStream.h>
#include <Kavrel/Types/ISO7String.h>
#include <Kavrel/Types/J2KCodingStyleDefault.h>
#include <Kavrel/Types/J2KQuantisationDefault.h>
#include <Kavrel/Types/UTF16String.h>
#include <Kavrel/Types/UTF8String.h>
#include <Kavrel/Types/Unknown.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

// The replacement pairs malloc with free on purpose.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace
{
std::atomic<std::size_t> largestRequest(0);
std::atomic<std::size_t> refuseAbove(~std::size_t(0));
} // namespace

void* operator new(std::size_t size)
{
    if (size > refuseAbove.load())
        throw std::bad_alloc();
    std::size_t largest = largestRequest.load();
    while (size > largest && !largestRequest.compare_exchange_weak(largest, size))
    {
    }
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

using namespace Kavrel;
using namespace ValueTypesTest;

namespace
{

/// The largest single request made while reading a T from a KLV value that
/// claims claimed bytes over the given bytes; the read must fail.
template <class T>
std::size_t largestRequestReading(Bytes const& bytes, unsigned long long claimed)
{
    WireValue wire(bytes, claimed);
    largestRequest = 0;
    EXPECT_THROW(T value(wire.value), Exceptions::InvalidLength);
    return largestRequest.load();
}

struct RefuseLargeRequests
{
    explicit RefuseLargeRequests(std::size_t limit) { refuseAbove = limit; }
    ~RefuseLargeRequests() { refuseAbove = ~std::size_t(0); }
};

} // namespace

TEST(ValueAllocation, AClaimedLengthIsNotAllocatedBeforeItsBytesArrive)
{
    Bytes const bytes(100, 0x20);
    unsigned long long const claimed = 0xFFFFFFF0ull;
    std::size_t const limit = 256 * 1024;
    EXPECT_LT(largestRequestReading<Types::DataStream>(bytes, claimed), limit);
    EXPECT_LT(largestRequestReading<Types::Unknown>(bytes, claimed), limit);
    EXPECT_LT(largestRequestReading<Types::ISO7String>(bytes, claimed), limit);
    EXPECT_LT(largestRequestReading<Types::UTF16String>(bytes, claimed), limit);
    EXPECT_LT(largestRequestReading<Types::UTF8String>(bytes, claimed), limit);
    EXPECT_LT(largestRequestReading<Types::J2KCodingStyleDefault>(bytes, claimed), limit);
    EXPECT_LT(largestRequestReading<Types::J2KQuantisationDefault>(bytes, claimed), limit);
}

TEST(ValueAllocation, ALargeValueGrowsWithItsBytes)
{
    // 1 MiB really there: read whole, with no request far beyond it.
    Bytes const bytes(1 << 20, 0x5A);
    WireValue wire(bytes);
    largestRequest = 0;
    Types::DataStream value(wire.value);
    EXPECT_LE(largestRequest.load(), bytes.size());
    EXPECT_EQ(0, std::memcmp(value.value(), bytes.data(), bytes.size()));
}

TEST(ValueAllocation, FailedAllocationsAreTheLibrarysBadAlloc)
{
    Bytes const bytes(300000, 0x33);
    {
        WireValue wire(bytes);
        RefuseLargeRequests refuse(100000);
        EXPECT_THROW(Types::DataStream value(wire.value), Exceptions::BadAlloc);
    }
    {
        RefuseLargeRequests refuse(100000);
        EXPECT_THROW(Types::DataStream(bytes.data(), (unsigned int)bytes.size()), Exceptions::BadAlloc);
    }
    std::wstring const text(100000, L'x');
    {
        RefuseLargeRequests refuse(100000);
        EXPECT_THROW(Types::UTF16String value(text.c_str()), Exceptions::BadAlloc);
    }
    Types::UTF16String const value(text.c_str());
    {
        RefuseLargeRequests refuse(100000);
        EXPECT_THROW(value.value(), Exceptions::BadAlloc);
        EXPECT_THROW(Types::UTF16String copy(value), Exceptions::BadAlloc);
    }
    EXPECT_EQ(text, value.value());
}
