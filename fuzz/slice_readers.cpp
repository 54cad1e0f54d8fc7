// Differential fuzz target: random bytes, cut into random slices and fed
// through a BufferSliceSource, are read with a BitSliceReader (byte reads,
// push-back, bit reads) and searched with a SyncWordFinder. Every answer is
// compared with a flat model of the same bytes; any difference aborts.

#include <Kavrel/DataIO/BitSliceReader.h>
#include <Kavrel/DataIO/BufferSliceSource.h>
#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/DataIO/SyncWordFinder.h>
#include <Kavrel/Exceptions/NotEnoughData.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace Kavrel;

namespace
{

typedef std::vector<unsigned char> Bytes;

// A macro rather than a function, so that the message can carry the text and the line of the
// failed condition. The do/while wrapper makes it a single statement, which the unbraced if/else
// in checkReader needs in order to parse.
#define CHECK(cond)                                                                                \
    do                                                                                             \
    {                                                                                              \
        if (!(cond))                                                                               \
        {                                                                                          \
            std::fprintf(stderr, "mismatch: %s (line %d)\n", #cond, __LINE__);                    \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

Bytes bytesOf(DataIO::Slice const& s)
{
    return Bytes(s.begin(), s.end());
}

Bytes bytesOf(DataIO::Chain const& c)
{
    Bytes out;
    for (DataIO::Chain::const_iterator it = c.begin(); it != c.end(); ++it)
        out.insert(out.end(), it->begin(), it->end());
    return out;
}

// The caller passes the slice on to the pipe. Below, the holder of a piece's own block goes out of
// scope while its slice is still queued, so the code relies on the slice keeping its block alive.
std::unique_ptr<DataIO::Slice> windowOf(DataIO::Block* block, size_t offset, size_t size)
{
    return std::unique_ptr<DataIO::Slice>(new DataIO::Slice(block, offset, size));
}

// The reader's stream as the model sees it: the bytes still to come, the
// offset of the first, and the bit state of bit reading.
struct Model
{
    Bytes rest;
    unsigned long long offset = 0;
    bool ended = true; // the pipe is closed: no more bytes will come
    // Bits of current already used, 0 to 8. At 8 nothing is left and the next bit fetches a new
    // byte.
    unsigned bitOffset = 8;
    // Byte operations leave this byte and bitOffset alone. After 3 bits, a byte read takes the
    // bytes that follow, and the next bit read still goes on with bit 3 of this one.
    unsigned char current = 0;
    // Whole bytes fetched by bit reading or bit skipping since the cache was last read or
    // released.
    Bytes rawBits;

    // The length is compared first, so that std::equal cannot run past the end of rest. An empty
    // got matches anything.
    bool startsWith(Bytes const& got) const
    {
        return got.size() <= rest.size() && std::equal(got.begin(), got.end(), rest.begin());
    }
    // n must not exceed the bytes left. The callers make sure of it by checking the reader's
    // answer against rest first.
    void consume(size_t n)
    {
        rest.erase(rest.begin(), rest.begin() + n);
        offset += n;
    }
};

// Needs four readable bytes at p. The first byte lands in the lowest bits, so word 0x10000 with
// mask 0xFFFFFF means 00 00 01 followed by any byte. word itself is not masked: if it has a bit
// outside mask, nothing matches.
bool matches(unsigned char const* p, unsigned word, unsigned mask)
{
    unsigned const v = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<unsigned>(p[3]) << 24);
    return (v & mask) == word;
}

// Called after each operation. While the pipe is open the reader must not report the end, even
// with no bytes left, because more could still be written.
void checkReader(DataIO::BitSliceReader& reader, Model const& m)
{
    CHECK(reader.absoluteOffset() == m.offset);
    if (m.ended)
        CHECK(reader.endOfStream() == m.rest.empty());
    else
        CHECK(!reader.endOfStream());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    unsigned char const flags = in.ConsumeIntegral<unsigned char>();
    bool const closed = (flags & 1) == 0;
    bool const oneBlock = (flags & 2) != 0;
    bool const smallAlphabet = (flags & 4) != 0;
    size_t const length = (flags & 8) ? in.ConsumeIntegralInRange<size_t>(0, 200000)
                                      : in.ConsumeIntegralInRange<size_t>(0, 64);

    // The stream: pseudo-random bytes, or few symbols so that words occur.
    Bytes stream(length);
    // The lowest bit is set because the xor and shift steps below would turn a zero state into
    // zero for ever.
    unsigned state = in.ConsumeIntegral<unsigned>() | 1;
    static unsigned char const alphabet[4] = {0x00, 0x01, 0xB3, 0x00};
    for (size_t i = 0; i < length; ++i)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        stream[i] = smallAlphabet ? alphabet[(state >> 8) & 3] : static_cast<unsigned char>(state >> 8);
    }

    // At least one byte is requested, so an empty stream does not ask for a block of size zero.
    DataIO::BlockHolder whole = DataIO::Memory::MemoryBlockFactory::instance()->create(std::max<size_t>(length, 1));
    if (length > 0)
        std::memcpy(whole.block()->buffer(), stream.data(), length);

    // The shared pointer below owns the pipe. The raw pointer stays for write and close, which are
    // called through the derived type.
    DataIO::BufferSliceSource* pipe = new DataIO::BufferSliceSource;
    Templates::SharedPtr<DataIO::SliceSource> source(pipe);
    for (size_t at = 0; at < length;)
    {
        // The lower bound of 1 keeps the loop moving. Once the input is used up the provider
        // returns the lowest value, so the remaining pieces are one byte long.
        size_t piece = in.ConsumeBool() ? in.ConsumeIntegralInRange<size_t>(1, 9)
                                        : in.ConsumeIntegralInRange<size_t>(1, 70000);
        piece = std::min(piece, length - at);
        // Here neighbouring slices also touch in memory; in the other branch each piece lies in a
        // block of its own.
        if (oneBlock)
            pipe->write(windowOf(whole.block(), at, piece));
        else
        {
            DataIO::BlockHolder own = DataIO::Memory::MemoryBlockFactory::instance()->create(piece);
            std::memcpy(own.block()->buffer(), stream.data() + at, piece);
            pipe->write(windowOf(own.block(), 0, piece));
        }
        at += piece;
    }
    if (closed)
        pipe->close();

    DataIO::BitSliceReader reader(source);
    Model m;
    m.rest = stream;
    m.ended = closed;
    std::unique_ptr<DataIO::Slice> last;

    while (in.remaining_bytes() > 0)
    {
        unsigned const op = in.ConsumeIntegralInRange<unsigned>(0, 11);
        unsigned long long const n = in.ConsumeBool() ? in.ConsumeIntegralInRange<unsigned long long>(0, 12)
                                                      : in.ConsumeIntegralInRange<unsigned long long>(0, 140000);
        switch (op)
        {
        case 0: // read
        {
            std::unique_ptr<DataIO::Slice> s = reader.read(n);
            Bytes const got = bytesOf(*s);
            CHECK(m.startsWith(got));
            // The size is not tied to n here: even n = 0 has to yield something while bytes are
            // left. nextSlice differs, being bound by n and empty for 0.
            CHECK(got.empty() == m.rest.empty());
            m.consume(got.size());
            last = std::move(s);
            break;
        }
        case 1: // nextSlice
        {
            std::unique_ptr<DataIO::Slice> s = reader.nextSlice(n);
            Bytes const got = bytesOf(*s);
            CHECK(got.size() <= n);
            CHECK(m.startsWith(got));
            CHECK(got.empty() == (m.rest.empty() || n == 0));
            m.consume(got.size());
            last = std::move(s);
            break;
        }
        case 2: // readAligned
        {
            bool threw = false;
            std::unique_ptr<DataIO::Slice> s;
            try
            {
                s = reader.readAligned(n);
            }
            catch (Exceptions::NotEnoughData const&)
            {
                threw = true;
            }
            // A refused read must take nothing. The model is left as it was, so checkReader and
            // later operations would show any lost byte.
            CHECK(threw == (n > m.rest.size()));
            if (!threw)
            {
                CHECK(s->size() == n);
                CHECK(m.startsWith(bytesOf(*s)));
                m.consume(n);
                last = std::move(s);
            }
            break;
        }
        case 3: // nextSliceAligned
        {
            unsigned long long const align = in.ConsumeIntegralInRange<unsigned long long>(0, 16);
            std::unique_ptr<DataIO::Slice> s = reader.nextSliceAligned(n, align);
            Bytes const got = bytesOf(*s);
            CHECK(m.startsWith(got));
            unsigned long long const a = std::max<unsigned long long>(align, 1);
            // With n = 10 and align = 4, sizes such as 4, 8 or 10 pass, and so does whatever is
            // left of the stream. With n = 3 and align = 8 the limit is 8, not 3. An align of 0
            // counts as 1.
            CHECK(got.size() == n || got.size() % a == 0 || got.size() == m.rest.size());
            CHECK(got.size() <= std::max(n, a));
            m.consume(got.size());
            last = std::move(s);
            break;
        }
        case 4: // read into a chain
        {
            DataIO::Chain out;
            reader.read(n, out);
            Bytes const got = bytesOf(out);
            CHECK(got.size() == std::min<unsigned long long>(n, m.rest.size()));
            CHECK(m.startsWith(got));
            m.consume(got.size());
            break;
        }
        case 5: // skip
        {
            unsigned long long const skipped = reader.skip(n);
            CHECK(skipped == std::min<unsigned long long>(n, m.rest.size()));
            m.consume(skipped);
            break;
        }
        case 6: // push back what was read last
            if (last)
            {
                // Copied before the slice is handed over. Other operations may have run since it
                // was read: after reading 4 bytes and skipping 3, the offset goes from 7 to 3 and
                // the 4 read bytes stand in front of what follows the skipped ones.
                Bytes const back = bytesOf(*last);
                reader.unget(std::move(last));
                m.rest.insert(m.rest.begin(), back.begin(), back.end());
                m.offset -= back.size();
            }
            break;
        case 7: // sync word search
        {
            unsigned const word = in.ConsumeBool() ? 0x10000u : in.ConsumeIntegral<unsigned>();
            // A random mask is widened by word so that a match stays possible. With the fixed
            // mask, a random word with bits in its top byte can match nowhere, and the finder has
            // to agree.
            unsigned const mask = in.ConsumeBool() ? 0xFFFFFFu : in.ConsumeIntegral<unsigned>() | word;
            DataIO::SyncWordFinder finder(reader, word, mask);
            DataIO::SyncResult result;
            bool const found = finder.find(n, result);

            size_t expectedPrevious = 0;
            bool expectFound = false;
            // A word may begin at n itself, so up to n + 4 bytes matter. All four must be present,
            // even if the mask ignores some of them.
            for (size_t q = 0; q <= n && q + 4 <= m.rest.size(); ++q)
                if (matches(m.rest.data() + q, word, mask))
                {
                    expectFound = true;
                    expectedPrevious = q;
                    break;
                }
            if (!expectFound)
            {
                // With 10 bytes left and no match, n = 5 gives 5 bytes. For n = 20 a closed pipe
                // gives all 10, an open one only 7, since a word could begin in the last 3.
                if (m.rest.size() >= n + 4)
                    expectedPrevious = n;
                else if (m.ended) // every byte up to the limit, or all that is left
                    expectedPrevious = std::min<size_t>(m.rest.size(), n);
                else // the bytes that could still begin a word wait for more
                    expectedPrevious = m.rest.size() >= 3 ? m.rest.size() - 3 : 0;
            }
            CHECK(found == expectFound);
            CHECK(result.found == expectFound);
            Bytes const previous = bytesOf(result.previousData);
            CHECK(previous.size() == expectedPrevious);
            CHECK(m.startsWith(previous));
            if (expectFound)
                CHECK(std::equal(result.syncWord, result.syncWord + 4, m.rest.begin() + expectedPrevious));
            // Only the bytes before the word are consumed; the word stays in the stream for the
            // next operation.
            m.consume(expectedPrevious);
            break;
        }
        case 8: // bits
        case 9:
        {
            bool const skipping = op == 9;
            unsigned const bits = static_cast<unsigned>(n % 300);
            // readBits is modelled as using the low eight bits of its count, so 260 reads 4 bits,
            // while skipBits takes the full number.
            unsigned const count = skipping ? bits : (bits & 0xFF);
            // The model, bit by bit.
            Bytes expected((count + 7) / 8, 0);
            bool short_ = false;
            // The work is done on a copy, which replaces the model only once the reader has
            // succeeded as well.
            Model after = m;
            for (unsigned i = 0; i < count; ++i)
            {
                // A byte is fetched only when a bit of it is needed, and then counts as consumed
                // whole. Reading 3 bits moves the offset by 1; 5 more leave it there.
                if (after.bitOffset == 8)
                {
                    if (after.rest.empty())
                    {
                        short_ = true;
                        break;
                    }
                    after.current = after.rest[0];
                    after.rawBits.push_back(after.current);
                    after.consume(1);
                    after.bitOffset = 0;
                }
                // Bits run from the highest down, in the source and in the result. Result bit 9,
                // for example, goes to byte 1 as 0x40.
                if ((after.current >> (7 - after.bitOffset)) & 1)
                    expected[i / 8] |= static_cast<unsigned char>(0x80 >> (i % 8));
                ++after.bitOffset;
            }
            // The extra byte at the end shows whether readBits writes beyond the bytes it needs.
            Bytes got((count + 7) / 8 + 1, 0xEE);
            bool threw = false;
            try
            {
                if (skipping)
                    CHECK(reader.skipBits(bits) == bits);
                else
                    reader.readBits(bits, got.data());
            }
            catch (Exceptions::NotEnoughData const&)
            {
                threw = true;
            }
            CHECK(threw == short_);
            if (threw)
                return 0; // the stream is used up; the bit state after a failure is not modelled
            if (!skipping)
            {
                // Whole bytes are compared, so the unused low bits of the last one must be zero:
                // after 12 bits, the lower half of the second byte.
                CHECK(std::equal(expected.begin(), expected.end(), got.begin()));
                CHECK(got.back() == 0xEE);
            }
            m = after;
            break;
        }
        case 10: // the raw bytes of bit reading
        {
            DataIO::Chain raw;
            reader.readCache(raw);
            // A partly read byte is included whole. Its remaining bits are then dropped, so the
            // next bit read starts on a fresh byte.
            CHECK(bytesOf(raw) == m.rawBits);
            m.rawBits.clear();
            m.bitOffset = 8;
            break;
        }
        case 11:
            // Has the same effect on the bit state as readCache, but the raw bytes are discarded.
            // The stream offset stays put in both cases.
            reader.releaseCache();
            m.rawBits.clear();
            m.bitOffset = 8;
            break;
        }
        checkReader(reader, m);
    }
    return 0;
}
