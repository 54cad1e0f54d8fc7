/*
 * Checks how KLV::Reader finds a 16-byte key, decodes the BER length after it and hands back a
 * packet, by running it over hand-built streams and comparing the skipped count, the source
 * position and the error text. Much turns on shared state: reader and packets move the same
 * source, a destroyed packet skips what is left of its value, and the reader keeps a found key
 * together with the position just after it until a packet uses it. So where the source stands when
 * a packet is destroyed decides what the next call finds.
 */
#include <Kavrel/KLV/Reader.h>
#include <Kavrel/Exceptions/Exceptions.h>

#include "KlvTestSources.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <thread>

using namespace Kavrel;
using KlvTest::Bytes;
using KlvTest::expectThrowWithMessage;
using KlvTest::hexBytes;
using KlvTest::VectorSource;

namespace
{

// A partition pack key (category 2) and a picture element key (category 1).
char const* const PACK_KEY = "060e2b34 02050101 0d010201 01020400";
char const* const ELEMENT_KEY = "060e2b34 01020101 0d010301 15010500";

Bytes operator+(Bytes a, Bytes const& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes zeros(std::size_t n)
{
    return Bytes(n, 0);
}

// Key, a short-form length and that many value bytes 0xA0, 0xA1, ...
Bytes packet(char const* key, unsigned char length)
{
    // The length goes out as a single raw byte, so it must stay below 0x80 to be a short-form
    // length. A packet of length 3 takes 16 + 1 + 3 = 20 bytes, a sum the expected offsets below
    // rely on.
    Bytes out = hexBytes(key);
    out.push_back(length);
    for (unsigned char i = 0; i < length; ++i)
        out.push_back(static_cast<unsigned char>(0xA0 + i));
    return out;
}

KLV::Key keyOf(char const* hex)
{
    Bytes const bytes = hexBytes(hex);
    return KLV::Key(bytes.data());
}

Bytes keyWithCategory(unsigned char category)
{
    Bytes key = hexBytes(PACK_KEY);
    // Byte 4, the first after the 060e2b34 prefix, is the category; it is also the last byte of
    // the 5-byte window that the search tests.
    key[4] = category;
    return key;
}

} // namespace

TEST(Reader, KeyAtThePositionWithoutSkipping)
{
    VectorSource source(packet(PACK_KEY, 3) + packet(ELEMENT_KEY, 0));
    KLV::Reader reader(source);
    EXPECT_EQ(&reader.source(), &source);
    EXPECT_EQ(source.absoluteOffset(), 0u);

    // Starts at a value that cannot be the answer, so the 0 expected below proves that nextKLV
    // writes the count even when it skips nothing.
    unsigned long long skipped = 99;
    std::unique_ptr<KLV::Packet> first = reader.nextKLV(skipped, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(skipped, 0u);
    EXPECT_TRUE(first->key() == keyOf(PACK_KEY));
    EXPECT_EQ(first->keyAbsoluteOffset(), 0u);
    EXPECT_EQ(first->berLength(), 1);
    EXPECT_EQ(first->length(), 3u);
    EXPECT_EQ(source.absoluteOffset(), 17u); // at the first value byte
    unsigned char b = 0;
    first->value().readValue(&b, 1);
    EXPECT_EQ(b, 0xA0);
    first.reset(); // skips the rest of the value

    std::unique_ptr<KLV::Packet> second = reader.nextKLV(skipped, 0);
    EXPECT_TRUE(second->key() == keyOf(ELEMENT_KEY));
    EXPECT_EQ(second->keyAbsoluteOffset(), 20u);
    EXPECT_EQ(second->length(), 0u);
    second.reset();
    // The source is now at its end, offset 37, so the allowance of 100 bytes is not what stops the
    // search: running out of bytes is a different error from passing the limit.
    expectThrowWithMessage<Exceptions::NotEnoughData>([&] { reader.nextKLV(skipped, 100); }, L"Not enough data");
}

TEST(Reader, SkipLimits)
{
    for (unsigned char category : {0, 1, 2, 3, 5})
    {
        SCOPED_TRACE(int(category));
        Bytes const stream = zeros(3) + keyWithCategory(category) + Bytes{0x00};
        {
            VectorSource source(stream);
            KLV::Reader reader(source);
            unsigned long long skipped = 0;
            std::unique_ptr<KLV::Packet> p = reader.nextKLV(skipped, 3);
            EXPECT_EQ(skipped, 3u);
            EXPECT_EQ(p->keyAbsoluteOffset(), 3u);
        }
        {
            VectorSource source(stream);
            KLV::Reader reader(source);
            unsigned long long skipped = 0;
            // The limit is checked before the window is accepted. After three shifts the window
            // covers bytes 3 to 7 and does hold the good prefix, but 3 is more than the allowed 2,
            // so the search throws with the source at 3 + 5 = 8.
            expectThrowWithMessage<Exceptions::KeyNotFound>(
                [&] { reader.nextKLV(skipped, 2); },
                L"Exceeded maximum bytes to skip before finding a key. Started to search at 0x0 Skipped 0x3 "
                L"current position: 0x8");
            EXPECT_EQ(skipped, 3u);
            EXPECT_EQ(source.absoluteOffset(), 8u);
        }
    }
    // Offsets in the message are the source's, in lower-case hexadecimal.
    VectorSource source(zeros(0x40) + packet(PACK_KEY, 0));
    source.seek(0x1a);
    KLV::Reader reader(source);
    unsigned long long skipped = 0;
    // The search starts at 0x1a and gives up after 0x20 bytes, one more than the limit of 0x1f.
    // The 5-byte window then ends at 0x1a + 0x20 + 5 = 0x3f, just short of the key at 0x40.
    expectThrowWithMessage<Exceptions::KeyNotFound>(
        [&] { reader.peekNextKey(skipped, 0x1f); },
        L"Exceeded maximum bytes to skip before finding a key. Started to search at 0x1a Skipped 0x20 "
        L"current position: 0x3f");
}

TEST(Reader, CategoryTestOfTheSearch)
{
    struct Row
    {
        unsigned char category;
        bool mxfKey;
    };
    Row const rows[] = {{0, true}, {1, true}, {2, true}, {3, true}, {4, false},
                        {5, true}, {6, false}, {7, false}, {0x53, false}, {0xFF, false}};
    for (Row const& row : rows)
    {
        SCOPED_TRACE(int(row.category));
        // A candidate, then a good key 8 bytes later.
        Bytes const stream = keyWithCategory(row.category) + packet(ELEMENT_KEY, 0);
        // The three forms must agree: nextKLV, the peek without a kind and the peek with
        // PEEK_MXF_KEY apply the same category test.
        for (int form = 0; form < 3; ++form)
        {
            VectorSource source(stream);
            KLV::Reader reader(source);
            unsigned long long skipped = 0;
            KLV::Key found = keyOf(PACK_KEY);
            // The candidate has no length byte of its own, so when it is accepted the 0x06 that
            // opens ELEMENT_KEY is read as its length. The key is copied out before the temporary
            // packet is destroyed at the end of the statement.
            if (form == 0)
                found = reader.nextKLV(skipped, 100)->key();
            else if (form == 1)
                found = reader.peekNextKey(skipped, 100);
            else
                found = reader.peekNextKey(skipped, KLV::Reader::PEEK_MXF_KEY, 100);
            // A refused candidate is passed over byte by byte until ELEMENT_KEY, which starts
            // right after its 16 bytes.
            EXPECT_EQ(skipped, row.mxfKey ? 0u : 16u) << form;
        }
        // Any kind other than PEEK_MXF_KEY takes the prefix alone.
        for (int kind : {0, 2, -1})
        {
            VectorSource source(stream);
            KLV::Reader reader(source);
            unsigned long long skipped = 7;
            // With a limit of 0 the candidate must be taken at offset 0 or the call throws, so
            // even categories refused above, such as 4 and 0xFF, have to come back unchanged.
            KLV::Key const key = reader.peekNextKey(skipped, static_cast<KLV::Reader::PEEK_KIND>(kind), 0);
            EXPECT_EQ(skipped, 0u);
            EXPECT_EQ(key[4], row.category);
        }
    }
}

TEST(Reader, ShortStreams)
{
    struct Row
    {
        char const* name;
        Bytes stream;
    };
    // The streams stop in turn before the key, inside the 5-byte window, inside the key, before
    // the length and inside the length. The last has 40 bytes without a key.
    Row const rows[] = {
        {"empty", Bytes()},
        {"four bytes", hexBytes("060e2b34")},
        {"key without its last bytes", hexBytes("060e2b34 02050101 0d010201 010204")},
        {"key without length", hexBytes(PACK_KEY)},
        {"long length cut short", hexBytes(PACK_KEY) + hexBytes("83 00 01")},
        {"no key, limit beyond the stream", zeros(40)},
    };
    for (Row const& row : rows)
    {
        SCOPED_TRACE(row.name);
        VectorSource source(row.stream);
        KLV::Reader reader(source);
        unsigned long long skipped = 0;
        // The limit of 1000 exceeds the size of each stream, so the end of the data is met first
        // and KeyNotFound cannot come up.
        expectThrowWithMessage<Exceptions::NotEnoughData>([&] { reader.nextKLV(skipped, 1000); },
                                                          L"Not enough data");
    }
}

TEST(Reader, BerLengthWidths)
{
    enum Outcome
    {
        PACKET,
        TOO_WIDE,
        REFUSED
    };
    struct Row
    {
        char const* length;
        Outcome outcome;
        unsigned char width;
        unsigned long long value;
    };
    // A first byte below 0x80 is the length itself. Otherwise its low seven bits tell how many
    // big-endian length bytes follow, and the width counts the first byte too: 83 00 01 00 is 4
    // bytes wide and means 256. With 89 the width would be 10, and with fe 127, both over the
    // limit of 9.
    Row const rows[] = {
        {"00", PACKET, 1, 0},
        {"7f", PACKET, 1, 0x7F},
        {"81 80", PACKET, 2, 0x80},
        {"83 00 01 00", PACKET, 4, 256},
        {"88 01 02 03 04 05 06 07 08", PACKET, 9, 0x0102030405060708ull},
        {"88 ff ff ff ff ff ff ff ff", PACKET, 9, ULLONG_MAX},
        {"89 00 00 00 00 00 00 00 00 01", TOO_WIDE, 0, 0},
        {"fe", TOO_WIDE, 0, 0},
        {"80", REFUSED, 0, 0},
        {"ff", REFUSED, 0, 0},
    };
    for (Row const& row : rows)
    {
        SCOPED_TRACE(row.length);
        VectorSource source(hexBytes(PACK_KEY) + hexBytes(row.length) + zeros(4));
        KLV::Reader reader(source);
        unsigned long long skipped = 0;
        switch (row.outcome)
        {
        case PACKET:
        {
            std::unique_ptr<KLV::Packet> p = reader.nextKLV(skipped, 0);
            EXPECT_EQ(p->berLength(), row.width);
            EXPECT_EQ(p->length(), row.value);
            // Holds only while the packet lives, since its destruction moves the source on through
            // the value. The huge lengths in the table do no harm then, because the skip stops at
            // the end of the source.
            EXPECT_EQ(source.absoluteOffset(), 16u + row.width);
            if (row.value == 256)
            {
                // 16 key bytes, 4 length bytes and 256 value bytes.
                EXPECT_EQ(p->klvLength(), 276u);
            }
            break;
        }
        case TOO_WIDE:
            expectThrowWithMessage<Exceptions::InvalidFormat>(
                [&] { reader.nextKLV(skipped, 0); },
                L"berLength <= 9: Invalid BER length. Please refer to S377M, heading 5.3.4 for more details.");
            break;
        case REFUSED:
            EXPECT_THROW(reader.nextKLV(skipped, 0), Exceptions::InvalidFormat);
            break;
        }
    }
}

TEST(Reader, LengthBeyondTheSourceShowsWhenTheValueIsRead)
{
    // A length of 2^64 - 1 over a source of a few bytes: the packet comes
    // back, nothing is allocated for it, and reading the value fails with
    // the bytes that were there.
    VectorSource source(hexBytes(PACK_KEY) + hexBytes("88 ff ff ff ff ff ff ff ff") + hexBytes("01 02 03"));
    KLV::Reader reader(source);
    unsigned long long skipped = 0;
    std::unique_ptr<KLV::Packet> p = reader.nextKLV(skipped, 0);
    EXPECT_EQ(p->length(), ULLONG_MAX);
    // The total stays at the largest value instead of wrapping: 16 + 9 + (2^64 - 1) in 64 bits
    // would come out as 24.
    EXPECT_EQ(p->klvLength(), ULLONG_MAX);
    unsigned char buffer[8];
    try
    {
        p->value().readValue(buffer, sizeof buffer);
        ADD_FAILURE() << "no exception";
    }
    catch (Exceptions::InvalidLength const& e)
    {
        EXPECT_EQ(std::wstring(e.message()), L"Invalid data size in Value");
        // Eight bytes were asked for and the declared length allows them, but the source holds
        // only 01 02 03 after the length, and the exception carries that count.
        EXPECT_EQ(e.readDataLength(), 3u);
    }
    p.reset(); // the skip of the rest stops at the end of the source
    EXPECT_TRUE(source.endOfStream());
}

TEST(Reader, PeekedKeyIsReused)
{
    // The layout behind the offsets below: the first key at 2, its length byte at 18, its value at
    // 19 and 20, one stray byte at 21 and the second key at 22.
    Bytes const stream = zeros(2) + packet(PACK_KEY, 2) + zeros(1) + packet(ELEMENT_KEY, 1);
    {
        VectorSource source(stream);
        KLV::Reader reader(source);
        unsigned long long skipped = 0;
        KLV::Key const peeked = reader.peekNextKey(skipped, 10);
        EXPECT_EQ(skipped, 2u);
        EXPECT_TRUE(peeked == keyOf(PACK_KEY));
        EXPECT_EQ(source.absoluteOffset(), 18u); // just after the key
        // A second peek at the same place reads nothing, even with limit 0.
        KLV::Key const again = reader.peekNextKey(skipped, 0);
        EXPECT_EQ(skipped, 0u);
        EXPECT_TRUE(again == peeked);
        EXPECT_EQ(source.absoluteOffset(), 18u);

        std::unique_ptr<KLV::Packet> p = reader.nextKLV(skipped, 0);
        EXPECT_EQ(skipped, 0u);
        EXPECT_TRUE(p->key() == peeked);
        EXPECT_EQ(p->keyAbsoluteOffset(), 2u);
        EXPECT_EQ(p->length(), 2u);
        // Must come before the next call. Assigning straight to p would run nextKLV while the old
        // packet was still alive, with the source at 19 inside its value and not at 21 after it.
        p.reset();
        // The packet consumed the stored key: the next call searches.
        p = reader.nextKLV(skipped, 1);
        EXPECT_EQ(skipped, 1u);
        EXPECT_TRUE(p->key() == keyOf(ELEMENT_KEY));
    }
    {
        // Moving the source after a peek makes the next call search afresh.
        VectorSource source(stream);
        KLV::Reader reader(source);
        unsigned long long skipped = 0;
        reader.peekNextKey(skipped, 10);
        source.skip(1);
        // The skip left the source at 19 = 0x13, which no longer matches the position stored with
        // the key. The fresh search refuses the window there, shifts once past the limit of 0 and
        // stops at 19 + 1 + 5 = 0x19.
        expectThrowWithMessage<Exceptions::KeyNotFound>(
            [&] { reader.nextKLV(skipped, 0); },
            L"Exceeded maximum bytes to skip before finding a key. Started to search at 0x13 Skipped 0x1 "
            L"current position: 0x19");
        // Coming back to the offset after the key makes it usable again.
        source.seek(18);
        // The failed search did not replace the stored key. At offset 18 the positions match
        // again, so the packet gets the key from offset 2 and reads its length from byte 18.
        std::unique_ptr<KLV::Packet> p = reader.nextKLV(skipped, 0);
        EXPECT_EQ(skipped, 0u);
        EXPECT_EQ(p->keyAbsoluteOffset(), 2u);
    }
}

TEST(Reader, KeyAcceptedByAnyKindPeekIsReusedByNextKLV)
{
    VectorSource source(keyWithCategory(4) + Bytes{0x01, 0x55});
    KLV::Reader reader(source);
    unsigned long long skipped = 0;
    KLV::Key const key = reader.peekNextKey(skipped, KLV::Reader::PEEK_ANY_KEY, 0);
    EXPECT_EQ(key[4], 4);
    // A search by nextKLV would refuse category 4. It succeeds because a stored key is taken as it
    // is, without a second category test, and only the length 0x01 is read.
    std::unique_ptr<KLV::Packet> p = reader.nextKLV(skipped, 0);
    EXPECT_EQ(p->key()[4], 4);
    EXPECT_EQ(p->length(), 1u);
}

TEST(Reader, KeyStaysStoredWhenTheLengthIsMissing)
{
    VectorSource source(hexBytes(PACK_KEY));
    KLV::Reader reader(source);
    unsigned long long skipped = 0;
    EXPECT_THROW(reader.nextKLV(skipped, 0), Exceptions::NotEnoughData);
    EXPECT_EQ(source.absoluteOffset(), 16u);
    // The source is at its end, so this key can come only from the one the failed nextKLV left
    // stored; a new search would throw NotEnoughData.
    KLV::Key const key = reader.peekNextKey(skipped, 0);
    EXPECT_EQ(skipped, 0u);
    EXPECT_TRUE(key == keyOf(PACK_KEY));
}

TEST(Reader, UnreadPreviousPacketMeansSearchingInsideIt)
{
    VectorSource source(hexBytes(PACK_KEY) + Bytes{20} + zeros(20) + packet(ELEMENT_KEY, 0));
    KLV::Reader reader(source);
    unsigned long long skipped = 0;
    std::unique_ptr<KLV::Packet> first = reader.nextKLV(skipped, 0);
    // The first packet is still alive and unread, so the source stands at 17, at the start of its
    // value. The search crosses the 20 zeros and finds the key at 17 + 20 = 37.
    std::unique_ptr<KLV::Packet> second = reader.nextKLV(skipped, 100);
    EXPECT_EQ(skipped, 20u);
    EXPECT_EQ(second->keyAbsoluteOffset(), 37u);
}

namespace
{
class WideReader : public KLV::Reader
{
public:
    explicit WideReader(DataIO::DataSource& source) : KLV::Reader(source), asked(0) {}
    // Gets the 5-byte window that the reader's own test has refused; returning true accepts it as
    // the start of a key. The count in asked shows how many windows came this far.
    bool isValidStartKey(unsigned char* window, unsigned long size) override
    {
        ++asked;
        EXPECT_EQ(size, 5u);
        return window[0] == 0xAA && window[1] == 0xBB;
    }
    int asked;
};
} // namespace

TEST(Reader, StartKeyHookWidensTheSearch)
{
    Bytes const foreign = hexBytes("aabb0000 00000000 00000000 00000000");
    VectorSource source(zeros(2) + foreign + Bytes{0x00});
    WideReader reader(source);
    unsigned long long skipped = 0;
    std::unique_ptr<KLV::Packet> p = reader.nextKLV(skipped, 5);
    EXPECT_EQ(skipped, 2u);
    // One call for each of the windows at offsets 0, 1 and 2; the last begins with aa bb and is
    // accepted.
    EXPECT_EQ(reader.asked, 3);
    EXPECT_EQ(p->key()[0], 0xAA);

    // The hook is asked only about windows the search refused.
    VectorSource mxf(packet(PACK_KEY, 0));
    WideReader second(mxf);
    second.nextKLV(skipped, 0);
    EXPECT_EQ(second.asked, 0);
}

TEST(Reader, WaitsForAGrowingSource)
{
    Bytes const stream = packet(ELEMENT_KEY, 2);
    KlvTest::GrowingSource source;
    source.append(Bytes(stream.begin(), stream.begin() + 3));
    // Taken before the writer starts, so its 50 ms pause lies wholly inside the measured time and
    // the lower bound below cannot fail through thread start-up.
    auto const start = std::chrono::steady_clock::now();
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        source.append(Bytes(stream.begin() + 3, stream.end()));
    });
    KLV::Reader reader(source);
    unsigned long long skipped = 0;
    // Only 3 bytes are there at first, fewer than a window. The source is not at its end while it
    // is open, so the short read makes the reader wait and try again instead of throwing.
    std::unique_ptr<KLV::Packet> p = reader.nextKLV(skipped, 0);
    writer.join();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    EXPECT_TRUE(p->key() == keyOf(ELEMENT_KEY));
    EXPECT_EQ(p->length(), 2u);
    // 10 ms between tries: a handful of reads, not a busy loop.
    EXPECT_GT(source.reads(), 2u);
    EXPECT_LT(source.reads(), 30u);
}

TEST(Reader, GrowingSourceThatEndsEarly)
{
    KlvTest::GrowingSource source;
    source.append(hexBytes("060e2b"));
    std::thread closer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        source.close();
    });
    KLV::Reader reader(source);
    unsigned long long skipped = 0;
    // The reader has taken the 3 bytes and waits for more. Once close() runs, endOfStream() turns
    // true because nothing is left unread, and the wait ends in the same error as for a fixed
    // short source.
    expectThrowWithMessage<Exceptions::NotEnoughData>([&] { reader.nextKLV(skipped, 0); }, L"Not enough data");
    closer.join();
}

namespace
{

/// Counts the reads of a source, seekable or not (then it is only a
/// DataSource, and the search cannot go back).
class CountedSeekable : public VectorSource
{
public:
    explicit CountedSeekable(Bytes bytes) : VectorSource(std::move(bytes)) {}
    unsigned long long read(unsigned char* buffer, unsigned long long size) override
    {
        ++reads;
        return VectorSource::read(buffer, size);
    }
    unsigned long long reads = 0;
};

// Holds a VectorSource as a member and does not derive from it, so the reader sees no
// RandomAccessDataSource and cannot seek back over bytes read too far.
class CountedStream : public DataIO::DataSource
{
public:
    explicit CountedStream(Bytes bytes) : inner_(std::move(bytes)) {}
    unsigned long long absoluteOffset() const override { return inner_.absoluteOffset(); }
    bool endOfStream() const override { return inner_.endOfStream(); }
    unsigned long long read(unsigned char* buffer, unsigned long long size) override
    {
        ++reads;
        return inner_.read(buffer, size);
    }
    unsigned long long skip(unsigned long long size) override { return inner_.skip(size); }
    unsigned long long reads = 0;

private:
    VectorSource inner_;
};

/// A reader whose key test is a client's (it accepts nothing more): every
/// window is looked at.
class HookedReader : public KLV::Reader
{
public:
    explicit HookedReader(DataIO::DataSource& source) : KLV::Reader(source) {}
    bool isValidStartKey(unsigned char*, unsigned long) override { return false; }
};

/// Stray bytes that hold near misses: a key of category 4, a cut prefix.
Bytes stray(std::size_t n)
{
    // The 18 bytes repeat until n is reached and may be cut anywhere. Neither a repeat nor the cut
    // forms a key: the full prefix occurs only before category 04.
    Bytes const misses = hexBytes("060e2b3404 0000 060e2b 00 06 060e 00000000");
    Bytes out;
    while (out.size() < n)
        out.push_back(misses[out.size() % misses.size()]);
    return out;
}

} // namespace

TEST(Reader, StrayBytesAreSearchedInBlocksWithTheResultsOfTheByteByByteSearch)
{
    struct Case
    {
        char const* what;
        std::size_t strayBytes;
        bool key;                      ///< a packet follows the stray bytes
        unsigned long long maximumToSkip;
        char const* error;             ///< null: found after the stray bytes
    };
    // The block cases place the key around offset 65536: at 65534 its first two bytes lie before
    // that offset and the rest after it, and at 65537 it starts just beyond.
    std::size_t const block = 64 * 1024;
    Case const cases[] = {
        {"a key after 70000 stray bytes", 70000, true, 100000, nullptr},
        {"a key just at the limit", 70000, true, 70000, nullptr},
        {"a key across the first block's end", block - 2, true, ULLONG_MAX, nullptr},
        {"a key at the first block's end", block + 1, true, ULLONG_MAX, nullptr},
        {"a key one byte past the limit", 70000, true, 69999,
         "Exceeded maximum bytes to skip before finding a key. Started to search at 0x0 Skipped 0x11170 current "
         "position: 0x11175"},
        {"no key before the end", 70000, false, ULLONG_MAX, "Not enough data"},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Messages are wide strings while the table holds plain ASCII, so each character is
        // widened. The null check must come first, as strlen cannot take a null pointer.
        std::wstring const error =
            c.error == nullptr ? std::wstring() : std::wstring(c.error, c.error + std::strlen(c.error));
        Bytes const stream = stray(c.strayBytes) + (c.key ? packet(PACK_KEY, 2) : Bytes());
        // Worked out by hand: found, skipped is the stray count and the source
        // stands after the packet (dropped); not, it stands after the window
        // at the limit + 1 (or at the end, with every window but the last
        // shifted over).
        unsigned long long const skippedExpected =
            c.error == nullptr ? c.strayBytes : (c.key ? c.maximumToSkip + 1 : c.strayBytes - 5);
        // The same cases give 70019 (16 key, 1 length and 2 value bytes further), 70005 (the
        // window's 5 bytes past the skipped ones) and 70000, the end.
        unsigned long long const positionExpected =
            c.error == nullptr ? c.strayBytes + 19 : (c.key ? c.maximumToSkip + 6 : c.strayBytes);
        for (int kind = 0; kind < 3; ++kind)
        {
            SCOPED_TRACE(kind == 0 ? "seekable" : kind == 1 ? "not seekable" : "a client's key test");
            CountedSeekable seekable(stream);
            CountedStream plain(stream);
            // Only the source picked here is read from. Both sources and both readers are made
            // anew for each kind, so no position, stored key or read count carries over.
            DataIO::DataSource& source = kind == 1 ? static_cast<DataIO::DataSource&>(plain) : seekable;
            KLV::Reader library(source);
            HookedReader hooked(source);
            KLV::Reader& reader = kind == 2 ? hooked : library;
            unsigned long long skipped = 0;
            if (c.error == nullptr)
            {
                // The packet is destroyed at the end of this block, which skips its two value
                // bytes; the position checked further down counts on that.
                std::unique_ptr<KLV::Packet> p = reader.nextKLV(skipped, c.maximumToSkip);
                EXPECT_EQ(c.strayBytes, p->keyAbsoluteOffset());
                EXPECT_TRUE(p->key() == keyOf(PACK_KEY));
                EXPECT_EQ(2u, p->length());
            }
            else if (c.key)
                expectThrowWithMessage<Exceptions::KeyNotFound>([&] { reader.nextKLV(skipped, c.maximumToSkip); },
                                                                error);
            else
                expectThrowWithMessage<Exceptions::NotEnoughData>([&] { reader.nextKLV(skipped, c.maximumToSkip); },
                                                                  error);
            EXPECT_EQ(skippedExpected, skipped);
            EXPECT_EQ(positionExpected, source.absoluteOffset());
            // A block at a time where the source can go back; else the next
            // possible key start at once (5 bytes past a window without one).
            if (kind == 0)
            {
                // The bound is fixed although the stray run is about 70000 bytes long, so reading
                // window by window would break it at once.
                EXPECT_LE(seekable.reads, 8u);
            }
            else if (kind == 1)
            {
                // One read per stray byte would be 70000 reads; the bound of 35000 holds only if
                // the search steps over several bytes where no key can start.
                EXPECT_LE(plain.reads, c.strayBytes / 2);
            }
        }
    }
}

TEST(Reader, AFailureAfterTheKeyNamesThePacket)
{
    // A first packet of 16 + 1 + 2 bytes, then the partition pack key at
    // offset 19 with a length that cannot be read.
    std::wstring const named = L" (packet at offset 19, key 06.0e.2b.34.02.05.01.01.0d.01.02.01.01.02.04.00)";
    struct Row
    {
        char const* name;
        Bytes after;
        bool named;
    };
    // The name needs a whole key: the first three rows fail only after all 16 bytes were read,
    // while the last stops after 12 and has no key to show.
    Row const rows[] = {
        {"a length of more than 9 bytes", hexBytes(PACK_KEY) + hexBytes("fe"), true},
        {"a long length cut short", hexBytes(PACK_KEY) + hexBytes("83 00 01"), true},
        {"no length", hexBytes(PACK_KEY), true},
        {"a key cut short", hexBytes("060e2b34 02050101 0d010201"), false},
    };
    for (Row const& row : rows)
    {
        SCOPED_TRACE(row.name);
        VectorSource source(packet(ELEMENT_KEY, 2) + row.after);
        KLV::Reader reader(source);
        unsigned long long skipped = 0;
        // Takes the source past the first packet's value, to 16 + 1 + 2 = 19, so the failing
        // packet is met at the offset written in the expected text.
        reader.nextKLV(skipped, 0)->value().discard();
        try
        {
            reader.nextKLV(skipped, 0);
            ADD_FAILURE() << "no exception";
        }
        catch (Exceptions::BaseException const& e)
        {
            // what() carries the packet suffix while message() does not, so code that compares
            // message() sees the same text with or without a packet. The base class is caught
            // because the rows throw different types.
            std::wstring const what = e.what();
            EXPECT_EQ(row.named, e.hasPacket());
            // The size test comes first because the subtraction is unsigned: a text shorter than
            // the suffix would give a huge start index and make substr throw.
            bool const endsNamed = what.size() > named.size() && what.substr(what.size() - named.size()) == named;
            EXPECT_EQ(row.named, endsNamed) << std::string(what.begin(), what.end());
            // The message is the reader's own, as before.
            EXPECT_EQ(std::wstring::npos, std::wstring(e.message()).find(L"packet at offset"));
        }
    }
}
