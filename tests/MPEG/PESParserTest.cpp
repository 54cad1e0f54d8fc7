/*
 * Drives PESParser over streams built in memory and checks the payload it delivers, its PTS, its
 * offset and how it ends or fails. The parser finds its first PES packet on the first call, then
 * follows that packet's stream id and passes over the others. Most tests build a stream from
 * packets, collect the output with drain and compare it with the payloads put in. MadeSource with
 * its counted blocks measures how much memory is held, and a BufferSliceSource stands for a source
 * whose data have yet to arrive.
 */
#include "PESTestBytes.h"

#include <Kavrel/DataIO/BufferSliceSource.h>
#include <Kavrel/Essence/MPEG/PESParser.h>
#include <Kavrel/Exceptions/Exceptions.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Kavrel;
using namespace PESTest;
using Essence::MPEG::PESParser;

namespace
{

// The skip limit for tests that are not about the limit, far above the stray bytes they put
// between packets.
unsigned long long const LOTS = 1ULL << 20;

// The three payloads differ in length, so one that is lost, doubled or taken from the wrong stream
// changes the size of the output too.
Bytes const A = payloadOf(100, 0x10);
Bytes const B = payloadOf(50, 0x40);
Bytes const C = payloadOf(30, 0x70);

/// pack, video A (PTS), pack, audio B, video C (no PTS).
Bytes programStream()
{
    // Video comes first, so a parser started here follows e0 and delivers A and C. The audio
    // packet has a PTS of its own, which must not be taken for the video's.
    return packHeader() + packet(0xe0, headerWithPTS(), A) + packHeader() + packet(0xc0, headerWithPTS(), B) +
           packet(0xe0, headerWithoutPTS(), C);
}

/// Reads to the end of the parser; empty slices are passed by, up to a bound
/// that a parser which never ends would exceed.
Bytes drain(PESParser& parser, int* slices = nullptr)
{
    Bytes out;
    int n = 0;
    for (int guard = 0; guard < 100000 && !parser.endOfStream(); ++guard)
    {
        // Asking for one byte does not cut the output into single bytes, because a pending slice
        // is handed out whole.
        std::unique_ptr<DataIO::Slice> s = parser.read(1);
        if (!s)
            break;
        if (s->size() > 0)
            ++n;
        out.insert(out.end(), s->begin(), s->end());
    }
    // This also fails when the loop above stopped at its bound.
    EXPECT_TRUE(parser.endOfStream());
    if (slices)
        *slices = n;
    return out;
}

// Blocks that count the bytes alive in them, and the most there were.
struct LiveBytes
{
    // Both counters are shared by all CountedBlocks of the program. A test therefore sets peak to
    // now before it starts and looks at the difference afterwards.
    static unsigned long long now;
    static unsigned long long peak;
};
unsigned long long LiveBytes::now = 0;
unsigned long long LiveBytes::peak = 0;

// Reports its size to LiveBytes when made and takes it back when destroyed, so now falls as soon
// as the last reference to a block is released.
class CountedBlock : public DataIO::Block
{
public:
    // The count starts at 1 for the creator. MadeSource and clone hand the new block to a
    // BlockHolder without adding a reference.
    explicit CountedBlock(unsigned long long size) : bytes_(static_cast<size_t>(size)), references_(1)
    {
        LiveBytes::now += size;
        LiveBytes::peak = std::max(LiveBytes::peak, LiveBytes::now);
    }
    ~CountedBlock() override { LiveBytes::now -= bytes_.size(); }
    unsigned char* buffer() override { return bytes_.data(); }
    unsigned char const* buffer() const override { return bytes_.data(); }
    unsigned long long size() const override { return bytes_.size(); }
    int addRef() override { return ++references_; }
    int removeRef() override
    {
        // The count is kept in a local variable because the member is gone after the delete.
        int const left = --references_;
        if (left == 0)
            delete this;
        return left;
    }
    // The new block has the size asked for and is filled with zeros; the bytes of this one are not
    // copied. It is counted as well, so copies made through clone show in the peak.
    DataIO::BlockHolder clone(unsigned long long size) const override
    {
        return DataIO::BlockHolder(new CountedBlock(size));
    }

private:
    std::vector<unsigned char> bytes_;
    int references_;
};

// head, then filler bytes without a start code up to size, then tail, in
// pieces of 64 KiB, each in a counted block of its own, made as they are read.
class MadeSource : public DataIO::SliceSource
{
public:
    // The size passed in covers head and filler together, and the tail is added to it. It must be
    // at least as large as head, or the tail would overlap it.
    MadeSource(Bytes const& head, unsigned long long size, Bytes const& tail)
        : head_(head), tail_(tail), size_(size + tail.size()), offset_(0)
    {
    }
    // The requested size is ignored: each call gives 64 KiB or whatever is left, and an empty
    // slice at the end.
    std::unique_ptr<DataIO::Slice> read(unsigned long long) override
    {
        unsigned long long const n = std::min<unsigned long long>(65536, size_ - offset_);
        if (n == 0)
            return std::unique_ptr<DataIO::Slice>(new DataIO::Slice());
        // A block of its own for each piece means that a parser keeping one slice keeps no more
        // than 64 KiB alive by it.
        DataIO::BlockHolder holder(new CountedBlock(n));
        for (unsigned long long i = 0; i < n; ++i)
            holder.block()->buffer()[i] = byteAt(offset_ + i);
        offset_ += n;
        return std::unique_ptr<DataIO::Slice>(new DataIO::Slice(holder.block(), 0, n));
    }
    unsigned long long absoluteOffset() const override { return offset_; }
    bool endOfStream() const override { return offset_ == size_; }
    // Bytes skipped are never made, so they do not count as held. A skip past the end stops there
    // and returns the smaller number.
    unsigned long long skip(unsigned long long n) override
    {
        unsigned long long const k = std::min(n, size_ - offset_);
        offset_ += k;
        return k;
    }

private:
    // Works out a byte from its position alone, so a stream of 40 MiB need not exist in memory.
    unsigned char byteAt(unsigned long long at) const
    {
        if (at < head_.size())
            return head_[static_cast<size_t>(at)];
        if (at >= size_ - tail_.size())
            return tail_[static_cast<size_t>(at - (size_ - tail_.size()))];
        // The values run from 0x20 to 0xb5. Without a 0 or a 1 among them the filler cannot
        // contain a start code or a part of one.
        return static_cast<unsigned char>(0x20 + at % 150);
    }

    Bytes head_;
    Bytes tail_;
    unsigned long long size_;
    unsigned long long offset_;
};

} // namespace

TEST(PESParser, BytesPassedOverAndNotKeptAreNotHeld)
{
    // 40 MiB without a start code, searched with no practical limit: before
    // the first packet, and between two packets of the followed stream.
    unsigned long long const filler = 40ULL << 20;
    // A tenth of the filler: room for the parser's search steps, but far too little for a parser
    // that gathers what it passes over.
    unsigned long long const bound = 4ULL << 20;
    {
        // Starts the measurement afresh, so blocks of earlier tests do not count.
        LiveBytes::peak = LiveBytes::now;
        PESParser parser(Templates::SharedPtr<DataIO::SliceSource>(
                             new MadeSource(Bytes(), filler, packet(0xe0, headerWithoutPTS(), A))),
                         ~0ULL, false);
        EXPECT_EQ(drain(parser), A);
        EXPECT_LE(LiveBytes::peak - LiveBytes::now, bound);
    }
    {
        // The previous parser has been destroyed with its block, so this case is measured apart
        // from the first.
        LiveBytes::peak = LiveBytes::now;
        PESParser parser(Templates::SharedPtr<DataIO::SliceSource>(new MadeSource(
                             packet(0xe0, headerWithoutPTS(), A), filler, packet(0xe0, headerWithoutPTS(), C))),
                         ~0ULL, false);
        EXPECT_EQ(drain(parser), A + C);
        EXPECT_LE(LiveBytes::peak - LiveBytes::now, bound);
    }
    {
        // Kept, the same bytes are handed out.
        PESParser parser(Templates::SharedPtr<DataIO::SliceSource>(new MadeSource(
                             packet(0xe0, headerWithoutPTS(), A), 1ULL << 21, packet(0xe0, headerWithoutPTS(), C))),
                         ~0ULL, true);
        Bytes const out = drain(parser);
        // The 2 MiB include the first packet, which has 6 bytes of packet start, 3 of header and
        // the 100 of A. The filler is thus 2097152 - 109 = 2097043 bytes, and A and C bring the
        // total to 2097173.
        ASSERT_EQ(out.size(), A.size() + (1ULL << 21) - A.size() - 6 - 3 + C.size());
        EXPECT_EQ(Bytes(out.end() - static_cast<long>(C.size()), out.end()), C);
    }
}

TEST(PESParser, FollowsOnlyTheFirstPESStream)
{
    Bytes const stream = programStream();
    for (size_t piece : {size_t(0), size_t(1), size_t(5), size_t(64)})
    {
        // Piece 0 stands for the whole stream in one slice. With pieces of one byte, start codes
        // and headers are split at every place they can be.
        std::vector<size_t> const pieces = AVIFixtures::piecesOf(piece == 0 ? 0 : stream.size(), piece);
        PESParser parser(AVIFixtures::sourceOf(stream, pieces), LOTS, false);
        EXPECT_EQ(parser.pts(), PTS_900000_VALUE) << "the first packet is loaded on the first call";
        Bytes const out = drain(parser);
        EXPECT_EQ(out, A + C) << piece;
        EXPECT_EQ(parser.absoluteOffset(), out.size());
        // The PTS belongs to the packet loaded last; the value from A must not linger when C has
        // none.
        EXPECT_EQ(parser.pts(), 0u) << "the last packet carried no PTS";
    }
}

TEST(PESParser, KeptSkippedDataComeBeforeTheirPacket)
{
    Bytes const stream = programStream();
    PESParser parser(AVIFixtures::sourceOf(stream, {7, 13}), LOTS, true);
    // What lies between A and C comes out complete, with the start codes and headers of the pack
    // and the audio packet. The pack before the first video packet is left out even so, and the
    // headers of the followed packets are not delivered either.
    EXPECT_EQ(drain(parser), A + packHeader() + packet(0xc0, headerWithPTS(), B) + C);
}

TEST(PESParser, ReadsNothingBeforeTheFirstCall)
{
    AVIFixtures::SourcePtr source = AVIFixtures::sourceOf(programStream());
    PESParser parser(source, LOTS, false);
    // Asked of the source first, because the parser's own absoluteOffset on the next line is
    // already a first call and makes it read. That call still returns 0, as nothing has been
    // handed out.
    EXPECT_EQ(source->absoluteOffset(), 0u);
    EXPECT_EQ(parser.absoluteOffset(), 0u);
    EXPECT_GT(source->absoluteOffset(), 0u);
}

TEST(PESParser, StreamsWithoutPESHeaderAreDeliveredWhole)
{
    // Padding first: its packets carry no header, so what looks like one is
    // payload, and no PTS is taken.
    Bytes const body = headerWithPTS() + A;
    // The padding packet comes first, so be is the stream followed and the video packet is passed
    // over, although it has a real header with a PTS.
    PESParser parser(AVIFixtures::sourceOf(packHeader() + packet(0xbe, Bytes(), body) +
                                           packet(0xe0, headerWithPTS(), B) + packet(0xbe, Bytes(), C)),
                     LOTS, false);
    EXPECT_EQ(drain(parser), body + C);
    EXPECT_EQ(parser.pts(), 0u);
}

TEST(PESParser, AReadHandsOutAPendingSliceWhole)
{
    Bytes const payload = payloadOf(2000);
    PESParser parser(AVIFixtures::sourceOf(packet(0xe0, headerWithPTS(), payload)), LOTS, false);
    std::unique_ptr<DataIO::Slice> s = parser.read(1);
    EXPECT_EQ(s->size(), 2000u);
    EXPECT_EQ(SliceReadersTest::bytesOf(*s), payload);
    // The offset counts bytes handed out, here 2000 after a request for one.
    EXPECT_EQ(parser.absoluteOffset(), 2000u);
    EXPECT_TRUE(parser.endOfStream());
    EXPECT_EQ(parser.read(1), nullptr) << "the end gives null";
}

TEST(PESParser, NullComesOnlyAtTheEnd)
{
    // A last packet without payload gives an empty slice, then the end null;
    // a source that has nothing yet gives empty slices, never null.
    PESParser parser(AVIFixtures::sourceOf(packet(0xe0, headerWithoutPTS(), A) + packet(0xe0, headerWithPTS(), Bytes())),
                     LOTS, false);
    // A packet that ends exactly with its slice is not yet the end, so the two packets take two
    // reads and the null comes with the third.
    std::unique_ptr<DataIO::Slice> s = parser.read(1);
    ASSERT_TRUE(s != nullptr);
    EXPECT_EQ(SliceReadersTest::bytesOf(*s), A);
    s = parser.read(1);
    ASSERT_TRUE(s != nullptr) << "the packet without payload was loaded";
    EXPECT_EQ(s->size(), 0u);
    EXPECT_EQ(parser.pts(), PTS_900000_VALUE);
    EXPECT_EQ(parser.read(1), nullptr);
    EXPECT_EQ(parser.read(1), nullptr) << "and again";

    // Stray bytes behind the last packet are searched through, then the end.
    PESParser trailing(AVIFixtures::sourceOf(packet(0xe0, headerWithoutPTS(), A) + payloadOf(10)), LOTS, false);
    EXPECT_EQ(SliceReadersTest::bytesOf(*trailing.read(1)), A);
    // The parser cannot know that the ten bytes hold no packet before it has searched them, so the
    // end shows only after the next read.
    EXPECT_FALSE(trailing.endOfStream());
    EXPECT_EQ(trailing.read(1), nullptr);
    EXPECT_TRUE(trailing.endOfStream());

    // The plain pointer is kept for writing; the parser's SharedPtr owns the source, so pipe is
    // good only as long as that lives.
    DataIO::BufferSliceSource* pipe = new DataIO::BufferSliceSource;
    PESParser waiting((Templates::SharedPtr<DataIO::SliceSource>(pipe)), LOTS, false);
    pipe->write(SliceReadersTest::sliceOf(payloadOf(10)));
    // The source is not closed, so a packet may still come. Neither null nor an exception would be
    // right, however often it is asked.
    for (int i = 0; i < 3; ++i)
    {
        std::unique_ptr<DataIO::Slice> nothing = waiting.read(1);
        ASSERT_TRUE(nothing != nullptr);
        EXPECT_EQ(nothing->size(), 0u);
    }
}

TEST(PESParser, EveryOperationFindsTheStreamFirst)
{
    // skip(0) too: a source without a PES packet is reported by whichever
    // call comes first.
    PESParser parser(AVIFixtures::sourceOf(payloadOf(100)), LOTS, false);
    EXPECT_THROW(parser.skip(0), Exceptions::InvalidFormat);
    PESParser good(AVIFixtures::sourceOf(packet(0xe0, headerWithPTS(), A)), LOTS, false);
    EXPECT_EQ(good.skip(0), 0u);
    EXPECT_EQ(good.pts(), PTS_900000_VALUE);
}

TEST(PESParser, SkipCutsASliceAndKeepsItsRest)
{
    Bytes const four = payloadOf(4);
    Bytes const hundred = payloadOf(100, 0x50);
    PESParser parser(AVIFixtures::sourceOf(packet(0xe0, headerWithoutPTS(), four) +
                                           packet(0xe0, headerWithoutPTS(), hundred)),
                     LOTS, false);
    EXPECT_EQ(parser.skip(0), 0u);
    // The skip takes the 4 bytes of the first packet and 6 of the second. The other 94 must still
    // come from the next read, which brings the offset to 104.
    EXPECT_EQ(parser.skip(10), 10u);
    EXPECT_EQ(parser.absoluteOffset(), 10u);
    std::unique_ptr<DataIO::Slice> rest = parser.read(1);
    EXPECT_EQ(SliceReadersTest::bytesOf(*rest), Bytes(hundred.begin() + 6, hundred.end()));
    EXPECT_EQ(parser.absoluteOffset(), 104u);

    PESParser again(AVIFixtures::sourceOf(packet(0xe0, headerWithoutPTS(), four) +
                                          packet(0xe0, headerWithoutPTS(), hundred)),
                    LOTS, false);
    EXPECT_EQ(again.skip(1000), 104u) << "the end stops a skip";
    EXPECT_TRUE(again.endOfStream());
}

TEST(PESParser, APacketOfUnknownLengthRunsToTheNextPacketOfItsStream)
{
    Bytes const first = payloadOf(300);
    // The audio packet inside belongs to the open video packet's bytes.
    Bytes const inside = first + packet(0xc0, headerWithPTS(), B);
    // The 0 in the length field leaves the end open. Only a start code of the same stream, e0,
    // closes the packet, so the c0 packet comes out as payload, header included.
    PESParser parser(AVIFixtures::sourceOf(packet(0xe0, headerWithPTS(), inside, 0) +
                                           packet(0xe0, headerWithoutPTS(), C)),
                     LOTS, false);
    EXPECT_EQ(drain(parser), inside + C);
}

TEST(PESParser, AZeroLengthLastPacketRunsToTheEndOfTheSource)
{
    // The last bytes, too few to hold a start code, are delivered too.
    for (Bytes const& tail : {hex("00"), hex("00 00"), hex("00 00 01"), hex("12 00 00")})
    {
        // Three of the tails could be the beginning of a start code. A parser has to hold such
        // bytes back while more may follow, and must let them go once the source has ended.
        Bytes const body = payloadOf(50) + tail;
        PESParser parser(AVIFixtures::sourceOf(packet(0xe0, headerWithPTS(), body, 0), {9, 4}), LOTS, false);
        EXPECT_EQ(drain(parser), body);
    }
}

TEST(PESParser, APacketOfUnknownLengthIsStreamedNotGathered)
{
    // 5 MiB of one packet, read in 64 KiB pieces: the parser never holds
    // much more than one search step of it.
    Bytes const body = payloadOf(5u << 20);
    Bytes const stream = packet(0xe0, headerWithPTS(), body, 0) + packet(0xe0, headerWithoutPTS(), C);
    AVIFixtures::SourcePtr source = AVIFixtures::sourceOf(stream, AVIFixtures::piecesOf(stream.size(), 65536));
    PESParser parser(source, LOTS, false);
    unsigned long long delivered = 0;
    unsigned long long largestAhead = 0;
    // One flag for all the bytes spares an expectation for each of the five million. The
    // comparison stops at the end of body, so C is checked by the total alone.
    bool same = true;
    for (int guard = 0; guard < 100000 && !parser.endOfStream(); ++guard)
    {
        std::unique_ptr<DataIO::Slice> s = parser.read(1);
        if (!s)
            break;
        for (unsigned long long i = 0; i < s->size() && delivered + i < body.size(); ++i)
            same = same && s->begin()[i] == body[delivered + i];
        delivered += s->size();
        // How far the source has been read beyond what was delivered. Headers are read but not
        // delivered, so the difference does not fall below 0.
        largestAhead = std::max(largestAhead, source->absoluteOffset() - delivered);
    }
    EXPECT_TRUE(same);
    EXPECT_EQ(delivered, body.size() + C.size());
    // One MiB for a search step and two pieces of the source on top. A parser that gathered the
    // packet first would be about 5 MiB ahead.
    EXPECT_LE(largestAhead, (1u << 20) + 2 * 65536u);
}

TEST(PESParser, LaterPacketsBeyondTheSkipLimitAreSearchedOnCallByCall)
{
    Bytes const junk = payloadOf(100, 0x90);
    // The junk is ten times the limit. Once a stream is being followed this is no error: a read
    // that has used up its limit returns an empty slice and the next one searches on.
    PESParser parser(AVIFixtures::sourceOf(packet(0xe0, headerWithoutPTS(), A) + junk +
                                           packet(0xe0, headerWithoutPTS(), C)),
                     10, false);
    int empties = 0;
    Bytes out;
    for (int guard = 0; guard < 1000 && !parser.endOfStream(); ++guard)
    {
        std::unique_ptr<DataIO::Slice> s = parser.read(1);
        if (!s)
            break;
        if (s->size() == 0)
            ++empties;
        out.insert(out.end(), s->begin(), s->end());
    }
    EXPECT_EQ(out, A + C);
    // Without an empty slice the limit would have had no effect on the search.
    EXPECT_GT(empties, 0);
}

TEST(PESParser, ASkipLimitOfZeroStillMovesOn)
{
    // With a limit of 0 each call must still make some progress, or drain would run into its
    // bound.
    PESParser later(AVIFixtures::sourceOf(packet(0xe0, headerWithoutPTS(), A) + payloadOf(20, 0x90) +
                                          packet(0xe0, headerWithoutPTS(), C)),
                    0, false);
    EXPECT_EQ(drain(later), A + C);

    // Before the first packet the limit is strict: three stray bytes are already too many.
    PESParser first(AVIFixtures::sourceOf(payloadOf(3) + packet(0xe0, headerWithoutPTS(), A)), 0, false);
    EXPECT_THROW(first.read(1), Exceptions::InvalidFormat);
}

TEST(PESParser, NoPESStartCodeIsInvalidFormat)
{
    struct Row
    {
        char const* name;
        Bytes stream;
    };
    // The last row has start codes, but ba, b3, 00 and bb do not begin a PES packet. The parser
    // must pass them by and report the same error as for no start code at all.
    Row const rows[] = {
        {"empty", Bytes()},
        {"no start code", payloadOf(1000)},
        {"only pack, sequence and picture start codes",
         packHeader() + hex("00 00 01 b3 11 22 00 00 01 00 33 44 00 00 01 bb")},
    };
    for (Row const& row : rows)
    {
        PESParser parser(AVIFixtures::sourceOf(row.stream, {3}), LOTS, false);
        BYTE_FIXTURES_EXPECT_THROW(parser.read(1), Exceptions::InvalidFormat,
                                   "!reader_.endOfStream (): Invalid PES stream. Could not find PES startcode.", {});
    }
}

TEST(PESParser, TooManyBytesBeforeTheFirstPESPacketIsInvalidFormat)
{
    // Passes of 10 bytes: the third finds that the first two skipped 20 > 10,
    // with the reader at 30.
    PESParser parser(AVIFixtures::sourceOf(payloadOf(100) + packet(0xe0, headerWithoutPTS(), A)), 10, false);
    BYTE_FIXTURES_EXPECT_THROW(
        parser.endOfStream(), Exceptions::InvalidFormat,
        "Skipped too many bytes to search for the PES header. PES position: 0x1e - Configured maximum to skip 10", {});

    // Within the budget the packet is found.
    PESParser near(AVIFixtures::sourceOf(payloadOf(15) + packet(0xe0, headerWithoutPTS(), A)), 10, false);
    // The 15 bytes are more than the limit of 10, but the limit is checked between passes. After
    // the first pass 10 bytes are skipped, which is not more than 10, and the second pass finds
    // the packet.
    EXPECT_EQ(drain(near), A);
}

TEST(PESParser, BrokenPacketsThroughTheParser)
{
    // The header announces 0x40 bytes of data after its 3 fixed ones, 67 in all, in a packet that
    // claims a length of 10.
    PESParser longHeader(AVIFixtures::sourceOf(packet(0xe0, hex("80 00 40"), A, 10)), LOTS, false);
    BYTE_FIXTURES_EXPECT_THROW(
        longHeader.read(1), Exceptions::InvalidFormat,
        "counter + PES_header_data_length <= PES_packet_length: PES header longer than its packet", {});

    // Five bytes of the six that start a packet. The start code is found, so this is a cut field
    // and not a stream without packets.
    PESParser cut(AVIFixtures::sourceOf(hex("00 00 01 e0 00")), LOTS, false);
    EXPECT_THROW(cut.read(1), Exceptions::NotEnoughData);
}

TEST(PESParser, ASourceWithNothingYetGivesEmptySlicesAndNeverWaits)
{
    DataIO::BufferSliceSource* pipe = new DataIO::BufferSliceSource;
    Templates::SharedPtr<DataIO::SliceSource> source(pipe);
    PESParser parser(source, LOTS, false);
    // No packet has been found yet, but the source is still open, so this is not the InvalidFormat
    // that an empty, finished source gives.
    EXPECT_EQ(parser.read(1)->size(), 0u);
    EXPECT_EQ(parser.skip(10), 0u);
    EXPECT_FALSE(parser.endOfStream());

    Bytes const stream = packet(0xe0, headerWithPTS(), A) + packet(0xe0, headerWithoutPTS(), C);
    // The first 60 bytes end within the packet of A, which is longer than 100.
    pipe->write(SliceReadersTest::sliceOf(Bytes(stream.begin(), stream.begin() + 60)));
    Bytes out;
    // More reads than there are data for. The slices are used without a check for null, since null
    // may come only at the end and the pipe is still open.
    for (int i = 0; i < 5; ++i)
    {
        std::unique_ptr<DataIO::Slice> s = parser.read(1);
        out.insert(out.end(), s->begin(), s->end());
    }
    EXPECT_FALSE(parser.endOfStream());
    pipe->write(SliceReadersTest::sliceOf(Bytes(stream.begin() + 60, stream.end())));
    // Closing tells the parser that nothing more will come. Without it drain would get empty
    // slices up to its bound and fail.
    pipe->close();
    Bytes const rest = drain(parser);
    // Only the joined bytes are compared, as it does not matter how much of A came before the
    // second write.
    EXPECT_EQ(out + rest, A + C);
}
