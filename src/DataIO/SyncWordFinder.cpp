#include <Kavrel/DataIO/SyncWordFinder.h>

#include <Kavrel/DataIO/SliceReader.h>

#include "Exceptions/Raise.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Kavrel
{
namespace DataIO
{

namespace
{

unsigned long long const NOT_FOUND = ~0ULL;
// What a search asks its source for at a time: a file source makes a block
// of this size per system call, which is then shared by the slices handed
// out, so it must be large enough that the calls cost little beside the copy.
unsigned long long const READ_SIZE = 256 * 1024;

// The word and mask split into their stream bytes (little-endian coding).
struct Pattern
{
    Pattern(unsigned int word, unsigned int mask)
    {
        for (int i = 0; i < 4; ++i)
        {
            w[i] = static_cast<unsigned char>(word >> (8 * i));
            m[i] = static_cast<unsigned char>(mask >> (8 * i));
        }
        impossible = (word & ~mask) != 0;
        // The byte searched for first: one compared whole, and not 0x00 or
        // 0xFF, which fill and stuffing make common; the last such byte,
        // since a start code's identifier is rarer than its prefix.
        anchor = -1;
        for (int i = 0; i < 4; ++i)
            if (m[i] == 0xFF && w[i] != 0x00 && w[i] != 0xFF)
                anchor = i;
    }

    bool matches(unsigned char const* p) const
    {
        return (p[0] & m[0]) == w[0] && (p[1] & m[1]) == w[1] && (p[2] & m[2]) == w[2] && (p[3] & m[3]) == w[3];
    }

    unsigned char w[4];
    unsigned char m[4];
    bool impossible;
    int anchor;
};

#if defined(__SSE2__)
inline __m128i lane(unsigned char const* p, unsigned char m, unsigned char w)
{
    __m128i v = _mm_loadu_si128(reinterpret_cast<__m128i const*>(p));
    if (m != 0xFF)
        v = _mm_and_si128(v, _mm_set1_epi8(static_cast<char>(m)));
    return _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(w)));
}
#endif

// The first of the candidate offsets 0 .. candidates-1 at which the pattern
// matches; data holds candidates + 3 bytes.
unsigned long long firstMatch(Pattern const& pattern, unsigned char const* data, unsigned long long candidates)
{
    if (pattern.impossible)
        return NOT_FOUND;
    unsigned long long q = 0;
    if (pattern.anchor >= 0)
    {
        // memchr, vectorised by the C library, passes over the bytes that
        // cannot begin a match far faster than comparing every offset.
        unsigned char const* const from = data + pattern.anchor;
        while (q < candidates)
        {
            void const* hit = std::memchr(from + q, pattern.w[pattern.anchor], candidates - q);
            if (hit == nullptr)
                return NOT_FOUND;
            q = static_cast<unsigned long long>(static_cast<unsigned char const*>(hit) - from);
            if (pattern.matches(data + q))
                return q;
            ++q;
        }
        return NOT_FOUND;
    }
#if defined(__SSE2__)
    // Sixteen candidates per step: one comparison per pattern byte at the
    // offsets 0 to 3, joined. Loads stay inside the candidates' bytes.
    for (; q + 16 <= candidates; q += 16)
    {
        unsigned char const* p = data + q;
        __m128i hit = lane(p, pattern.m[0], pattern.w[0]);
        hit = _mm_and_si128(hit, lane(p + 1, pattern.m[1], pattern.w[1]));
        hit = _mm_and_si128(hit, lane(p + 2, pattern.m[2], pattern.w[2]));
        hit = _mm_and_si128(hit, lane(p + 3, pattern.m[3], pattern.w[3]));
        int const bits = _mm_movemask_epi8(hit);
        if (bits != 0)
            return q + static_cast<unsigned long long>(__builtin_ctz(static_cast<unsigned int>(bits)));
    }
#endif
    for (; q < candidates; ++q)
        if (pattern.matches(data + q))
            return q;
    return NOT_FOUND;
}

} // namespace

class SyncWordFinder::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(SliceReader& reader, unsigned int syncWord, unsigned int mask)
        : reader_(reader), window_(), mask_(mask), syncWord_(syncWord)
    {
    }

    SliceReader& reader_;
    unsigned char window_[WINDOW_SIZE];
    unsigned int mask_;
    unsigned int syncWord_;
};

SyncWordFinder::SyncWordFinder(SliceReader& reader, unsigned int syncWord, unsigned int mask)
    : impl_(new Impl(reader, syncWord, mask))
{
}

SyncWordFinder::~SyncWordFinder() = default;

SyncWordFinder::SyncWordFinder(SyncWordFinder const& other) = default;

void SyncWordFinder::split(std::unique_ptr<Slice> slice, unsigned long long count, SyncResult& result)
{
    SliceReader& reader = impl_->reader_;
    if (slice->size() >= count)
    {
        reader.unget(slice->splice(slice->begin() + count));
        result.previousData.push_back(std::move(slice));
        return;
    }
    unsigned long long const missing = count - slice->size();
    result.previousData.push_back(std::move(slice));
    Chain rest;
    reader.read(missing, rest);
    result.previousData.append(rest);
}

bool SyncWordFinder::find(unsigned long long maximumToSkip, SyncResult& result)
{
    SliceReader& reader = impl_->reader_;
    unsigned char* const window = impl_->window_;
    Pattern const pattern(impl_->syncWord_, impl_->mask_);
    result.found = false;
    // The bytes that may still be examined; what went to previousData in this
    // call plus left stays maximumToSkip + SYNC_WORD_SIZE.
    unsigned long long left =
        maximumToSkip > NOT_FOUND - SYNC_WORD_SIZE ? NOT_FOUND : maximumToSkip + SYNC_WORD_SIZE;
    for (;;)
    {
        if (reader.endOfStream())
        {
            KAVREL_ASSERT(result.previousData.data_size() <= maximumToSkip,
                          "result.previousData.data_size () <= maximumToSkip");
            return false;
        }
        std::unique_ptr<Slice> slice = reader.nextSlice(READ_SIZE);
        unsigned long long const sliceSize = slice->size();
        unsigned long long const scan = std::min(sliceSize, left);
        unsigned char const* const data = slice->begin();

        // Candidates whose four bytes lie inside this slice (and the budget).
        unsigned long long p = 0;
        if (scan >= SYNC_WORD_SIZE)
        {
            unsigned long long const q = firstMatch(pattern, data, scan - (SYNC_WORD_SIZE - 1));
            if (q != NOT_FOUND)
            {
                result.found = true;
                std::memcpy(result.syncWord, data + q, SYNC_WORD_SIZE);
                reader.unget(slice->splice(slice->begin() + q));
                result.previousData.push_back(std::move(slice));
                return true;
            }
            if (scan == left)
            {
                // The budget ends inside this slice: every allowed offset was tested.
                split(std::move(slice), left - SYNC_WORD_SIZE, result);
                return false;
            }
            p = scan - (SYNC_WORD_SIZE - 1);
            left -= p;
        }

        // The last bytes of the slice, too few for a word by themselves: join
        // them with the next bytes of the stream in the window.
        unsigned long long const count = sliceSize - p;
        KAVREL_ASSERT(count <= SYNC_WORD_SIZE, "count <= SYNC_WORD_SIZE");
        if (count > 0)
            std::memcpy(window, data + p, count);
        unsigned long long gathered = count;
        unsigned long long const wanted = std::min<unsigned long long>(count + SYNC_WORD_SIZE, left);
        bool ended = false;
        Chain looked;
        while (gathered < wanted)
        {
            if (reader.endOfStream())
            {
                ended = true;
                break;
            }
            std::unique_ptr<Slice> next = reader.nextSlice(READ_SIZE);
            if (next->size() == 0)
            {
                ended = reader.endOfStream();
                break;
            }
            unsigned long long const n = std::min(next->size(), wanted - gathered);
            std::memcpy(window + gathered, next->begin(), n);
            gathered += n;
            looked.push_back(std::move(next));
        }
        reader.unget(looked);
        bool const waiting = gathered < wanted && !ended;

        if (gathered < SYNC_WORD_SIZE)
        {
            // Nothing joins up to a word. At the end of the stream the bytes are
            // passed over; while more may still come they stay to be tested.
            split(std::move(slice), waiting ? p : p + std::min(gathered, left - SYNC_WORD_SIZE), result);
            return false;
        }
        KAVREL_ASSERT(gathered > 3, "size > 3");
        KAVREL_ASSERT(gathered <= WINDOW_SIZE, "size <= WINDOW_SIZE");
        unsigned long long const k = firstMatch(pattern, window, gathered - (SYNC_WORD_SIZE - 1));
        if (k != NOT_FOUND)
        {
            result.found = true;
            std::memcpy(result.syncWord, window + k, SYNC_WORD_SIZE);
            split(std::move(slice), p + k, result);
            return true;
        }
        if (waiting)
        {
            // Only some of the offsets could be tested; the others stay.
            split(std::move(slice), p + gathered - (SYNC_WORD_SIZE - 1), result);
            return false;
        }
        if (count > left - SYNC_WORD_SIZE)
        {
            split(std::move(slice), p + left - SYNC_WORD_SIZE, result);
            return false;
        }
        left -= count;
        result.previousData.push_back(std::move(slice));
    }
}

} // namespace DataIO
} // namespace Kavrel
