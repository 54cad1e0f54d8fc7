// The memory a random index pack takes while it is read: at most twice the
// pack's bytes, also when its pairs must be sorted. This program replaces the
// global operator new to follow the bytes alive and their peak.

#include <Kavrel/Packs/RandomIndexPack.h>

#include "PacksTestSupport.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

using namespace Kavrel;

namespace
{
// Both are constant-initialized, so they are ready before the constructor of any global object
// allocates.
std::atomic<std::size_t> alive(0);
std::atomic<std::size_t> peak(0);
} // namespace

void* operator new(std::size_t size)
{
    // malloc may answer a request for zero bytes with null, which would pass for a failure here.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    // Counts the usable size, not the requested one, because delete can ask for the same figure
    // again and the two cancel out.
    std::size_t const now = alive += malloc_usable_size(p);
    std::size_t highest = peak.load();
    // A failed exchange reloads highest, so the loop ends once this value is stored or another
    // thread has stored one at least as high.
    while (now > highest && !peak.compare_exchange_weak(highest, now))
    {
    }
    return p;
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void operator delete(void* p) noexcept
{
    if (p == nullptr)
        return;
    // The size must be read while the block is still allocated, hence before free.
    alive -= malloc_usable_size(p);
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    operator delete(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    operator delete(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    operator delete(p);
}

namespace
{

/// A pack of n pairs with a 4-byte BER length: 24 + 12 n bytes.
PacksTest::Bytes pack(std::size_t n, bool descending)
{
    PacksTest::Bytes bytes = PacksTest::hex("060e2b34 02050101 0d010201 01110100 83");
    // For n = 100000 this is 1200004, or 0x124f84, which fits the three bytes after 0x83.
    std::size_t const length = 12 * n + 4;
    for (int shift = 16; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<unsigned char>(length >> shift));
    for (std::size_t i = 0; i < n; ++i)
    {
        // Descending runs from 1000 n down to 1000, ascending from 0 up to 1000 (n - 1); no offset
        // repeats, so no pair is dropped.
        unsigned long long const offset = 1000ull * (descending ? n - i : i);
        unsigned char const pair[12] = {0, 0, 0, static_cast<unsigned char>(1 + i % 3), 0, 0,
                                        static_cast<unsigned char>(offset >> 40),
                                        static_cast<unsigned char>(offset >> 32),
                                        static_cast<unsigned char>(offset >> 24),
                                        static_cast<unsigned char>(offset >> 16),
                                        static_cast<unsigned char>(offset >> 8), static_cast<unsigned char>(offset)};
        bytes.insert(bytes.end(), pair, pair + 12);
    }
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<unsigned char>((bytes.size() + 4) >> shift));
    return bytes;
}

} // namespace

TEST(RandomIndexPackMemory, AReadPackTakesAtMostTwiceItsBytes)
{
    std::size_t const n = 100000;
    for (bool descending : {false, true})
    {
        SCOPED_TRACE(descending ? "pairs in descending offsets, sorted once" : "pairs in ascending offsets");
        PacksTest::Bytes const bytes = pack(n, descending);
        PacksTest::PacketOver klv(bytes);
        std::size_t const before = alive.load();
        // The input is already counted in before, so the peak measures only what building the pack
        // adds.
        peak = before;
        {
            Packs::RandomIndexPack const rip(klv.packet());
            ASSERT_EQ(n, rip.size());
            // The lowest offset is 1000 in the descending pack and 0 in the ascending one; the
            // added term evens them out.
            EXPECT_EQ(1000u, rip.offsetIndexedBegin()->first + (descending ? 0 : 1000));
            EXPECT_LE(alive.load() - before, 2 * bytes.size());
        }
        // The peak outlives the pack, so it also shows temporary storage that was released before
        // the constructor returned.
        EXPECT_LE(peak.load() - before, 2 * bytes.size());
    }
}
