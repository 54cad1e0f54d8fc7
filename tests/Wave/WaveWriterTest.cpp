// The Wave writer: headers byte for byte as RIFF/WAVE lays them out, the
// three ways of writing samples, closing, additional chunks, and the limits.

#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/Essence/Wave/WaveReader.h>
#include <Kavrel/Essence/Wave/WaveWriter.h>
#include <Kavrel/Exceptions/Exceptions.h>

#include "WaveTestSupport.h"

#include <gtest/gtest.h>

using namespace Kavrel;
using namespace WaveTest;
using Essence::Wave::WaveWriter;

namespace
{

// The holder ends with this function, so the slice returned has to keep the block alive on its
// own. Callers dereference the temporary inside one statement, which lasts until the write has
// returned.
std::unique_ptr<DataIO::Slice> sliceOf(Bytes const& bytes)
{
    DataIO::BlockHolder holder = DataIO::Memory::MemoryBlockFactory::instance()->create(bytes.size());
    std::memcpy(holder.block()->buffer(), bytes.data(), bytes.size());
    return std::unique_ptr<DataIO::Slice>(new DataIO::Slice(holder.block(), 0, bytes.size()));
}

// 16-bit stereo at 48 kHz, written from the layout of a RIFF/WAVE file.
Bytes stereoHeader(unsigned long riffSize, unsigned long dataSize)
{
    // The format body reads, low byte first: tag 1, 2 channels, 0xBB80 = 48000 frames a second,
    // 0x02EE00 = 192000 bytes a second, block align 4, 16 bits. The whole header takes 44 bytes,
    // so samples start at offset 44.
    return text("RIFF") + le32(riffSize) + text("WAVE") + text("fmt ") + hex("10 00 00 00") +
           hex("01 00 02 00 80 bb 00 00 00 ee 02 00 04 00 10 00") + text("data") + le32(dataSize);
}

TEST(WaveWriter, StereoFileClosedWithItsSizes)
{
    PatchSink sink;
    WaveWriter writer(sink, 16, 48000, 2, 1);
    // The count leaves out "RIFF" and its size field: 4 for "WAVE", 8 + 16 for the format chunk, 8
    // for the data chunk's id and length. The RIFF size is therefore this number plus the data.
    EXPECT_EQ(writer.headerSize(), 36u);
    EXPECT_TRUE(sink.bytes().empty()) << "nothing is written before the samples";
    writer.write(*sliceOf(hex("01 02 03 04 05 06 07 08")));
    // Until the header is updated both size fields hold 0xFFFFFFFF, because the amount of data is
    // not yet known.
    EXPECT_EQ(sink.bytes(), stereoHeader(0xFFFFFFFF, 0xFFFFFFFF) + hex("01 02 03 04 05 06 07 08"));
    // The update writes at the sink's current position, so the caller has to go back to where the
    // header began. The samples behind it stay untouched: 36 + 8 gives the RIFF size 44, and the
    // file keeps its 52 bytes.
    sink.seek(0);
    writer.updateHeader();
    ASSERT_EQ(sink.bytes().size(), 52u);
    EXPECT_EQ(sink.bytes(), stereoHeader(44, 8) + hex("01 02 03 04 05 06 07 08"));
}

TEST(WaveWriter, ExtensibleFormatAboveSixteenBits)
{
    PatchSink sink;
    WaveWriter writer(sink, 24, 48000, 1, 1);
    // More than 16 bits takes the 40-byte format body instead of the 16-byte one, so the count
    // grows by 24, from 36 to 60. With six bytes of data the RIFF size becomes 66.
    EXPECT_EQ(writer.headerSize(), 60u);
    writer.write(*sliceOf(hex("01 02 03 04 05 06")));
    sink.seek(0);
    writer.updateHeader();
    Bytes const expected = text("RIFF") + le32(66) + text("WAVE") + text("fmt ") + hex("28 00 00 00") +
                           hex("fe ff 01 00 80 bb 00 00 80 32 02 00 03 00 18 00") + hex("16 00 18 00 00 00 00 00") +
                           hex("01 00 00 00 00 00 10 00 80 00 00 aa 00 38 9b 71") + text("data") + le32(6) +
                           hex("01 02 03 04 05 06");
    EXPECT_EQ(sink.bytes(), expected);
}

TEST(WaveWriter, FormatTagIsWrittenUpToSixteenBits)
{
    PatchSink sink;
    WaveWriter writer(sink, 8, 8000, 1, 6);
    // The header goes out with the first sample. Bytes 20 to 35 are the format body, after 12
    // bytes of RIFF start and 8 of chunk header.
    writer.writeSample(0x55);
    EXPECT_EQ(Bytes(sink.bytes().begin() + 20, sink.bytes().begin() + 36),
              hex("06 00 01 00 40 1f 00 00 40 1f 00 00 01 00 08 00"));
}

TEST(WaveWriter, OddSinkOffsetIsPaddedBeforeTheHeader)
{
    PatchSink sink;
    sink.write(hex("aa").data(), 1);
    WaveWriter writer(sink, 16, 48000, 2, 1);
    writer.write(*sliceOf(hex("01 02 03 04")));
    EXPECT_EQ(sink.bytes(), hex("aa 00") + stereoHeader(0xFFFFFFFF, 0xFFFFFFFF) + hex("01 02 03 04"));
    // The way back leads to offset 1, where the writer first started, and not to "RIFF" at offset
    // 2. The position is odd again, so the pad comes out again and the header lands where it was.
    // The pad counts in neither size: 36 + 4 is 40.
    sink.seek(1);
    writer.updateHeader();
    EXPECT_EQ(sink.bytes(), hex("aa 00") + stereoHeader(40, 4) + hex("01 02 03 04"));
}

TEST(WaveWriter, WriteSampleTakesTheLowBytesLeastSignificantFirst)
{
    struct Case
    {
        unsigned short bits;
        unsigned int sample;
        Bytes written;
    } const cases[] = {
        {8, 0x123456AB, hex("ab")},
        {16, 0x1234ABCD, hex("cd ab")},
        {24, 0x12ABCDEF, hex("ef cd ab")},
        {32, 0x12ABCDEF, hex("ef cd ab 12")},
    };
    for (Case const& c : cases)
    {
        PatchSink sink;
        WaveWriter writer(sink, c.bits, 48000, 1, 1);
        writer.writeSample(c.sample);
        writer.writeSample(c.sample);
        // The 8 bytes are "RIFF" and its size, which headerSize() omits. Samples start at 44 for 8
        // and 16 bits, and at 68 for 24 and 32.
        std::size_t const header = writer.headerSize() + 8;
        EXPECT_EQ(Bytes(sink.bytes().begin() + header, sink.bytes().end()), c.written + c.written) << c.bits;
    }
}

TEST(WaveWriter, HandleDataDrainsTheWholeValue)
{
    Bytes payload;
    // As 31 is odd, the pattern runs through all 256 byte values before it repeats, so pieces lost
    // or swapped inside a period show up in the comparison.
    for (int i = 0; i < 10000; ++i)
        payload.push_back(static_cast<unsigned char>(i * 31));
    ByteFixtures::ValueOver value(payload);
    PatchSink sink;
    WaveWriter writer(sink, 16, 48000, 2, 1);
    writer.handleData(value.value());
    EXPECT_EQ(Bytes(sink.bytes().begin() + 44, sink.bytes().end()), payload);
    sink.seek(0);
    writer.updateHeader();
    EXPECT_EQ(Bytes(sink.bytes().begin(), sink.bytes().begin() + 44), stereoHeader(10036, 10000));
}

TEST(WaveWriter, HandleDataStopsWhereATruncatedValueStops)
{
    // The value announces 5000 bytes but holds three. Running out early is no error here: the
    // three bytes are written and the call returns.
    ByteFixtures::ValueOver value(hex("01 02 03"), 5000);
    PatchSink sink;
    WaveWriter writer(sink, 8, 8000, 1, 1);
    writer.handleData(value.value());
    EXPECT_EQ(Bytes(sink.bytes().begin() + 44, sink.bytes().end()), hex("01 02 03"));
}

TEST(WaveWriter, ClosingWithoutSamplesWritesTheTrueSizes)
{
    PatchSink sink;
    WaveWriter writer(sink, 16, 48000, 2, 1);
    // No header has been written yet, so this call writes the first one, with the final sizes at
    // once, and no seek is needed.
    writer.updateHeader();
    EXPECT_EQ(sink.bytes(), stereoHeader(36, 0));
}

TEST(WaveWriter, OddDataChunkIsPadded)
{
    PatchSink sink;
    WaveWriter writer(sink, 8, 44100, 1, 1);
    writer.write(*sliceOf(hex("01 02 03")));
    writer.finishData();
    // A second call adds no second pad byte.
    writer.finishData();
    EXPECT_EQ(Bytes(sink.bytes().begin() + 44, sink.bytes().end()), hex("01 02 03 00"));
    EXPECT_EQ(messageOf<Exceptions::InvalidState>([&] { writer.writeSample(4); }),
              L"!padWritten_: No samples can follow the pad byte that ends the data chunk");
    sink.seek(0);
    writer.updateHeader();
    // The RIFF size counts the pad, the data size does not.
    EXPECT_EQ(Bytes(sink.bytes().begin(), sink.bytes().begin() + 8), text("RIFF") + le32(40));
    EXPECT_EQ(Bytes(sink.bytes().begin() + 40, sink.bytes().begin() + 44), le32(3));
    // 44 header bytes, three samples and the pad make 48, which is the RIFF size of 40 plus 8.
    EXPECT_EQ(sink.bytes().size(), 48u);

    // And it reads back.
    WaveTest::RecordingReader reader(share(new PieceSource(sink.bytes())));
    EXPECT_EQ(drain(reader), hex("01 02 03"));
    EXPECT_TRUE(reader.endOfStream());
}

TEST(WaveWriter, EvenDataChunkNeedsNoPad)
{
    PatchSink sink;
    WaveWriter writer(sink, 16, 48000, 1, 1);
    writer.writeSample(1);
    writer.finishData();
    // Only a written pad closes the data chunk. After an even number of bytes finishData() leaves
    // it open, and this sample still follows directly: 44 + 2 + 2 = 48.
    writer.writeSample(2);
    EXPECT_EQ(sink.bytes().size(), 48u);
}

TEST(WaveWriter, HeaderIsUpdatedOnceOnly)
{
    PatchSink sink;
    WaveWriter writer(sink, 16, 48000, 2, 1);
    writer.writeSample(1);
    sink.seek(0);
    writer.updateHeader();
    EXPECT_EQ(messageOf<Exceptions::Assertion>([&] { writer.updateHeader(); }), L"!wasClosed_");
}

TEST(WaveWriter, SamplesAfterClosingAreAppended)
{
    PatchSink sink;
    WaveWriter writer(sink, 16, 48000, 1, 1);
    writer.writeSample(0x0201);
    sink.seek(0);
    writer.updateHeader();
    // The update took place at the start of the sink, so the caller returns to the end before
    // writing on. The header is not touched again: its data size stays 2 although four bytes now
    // follow.
    sink.seek(sink.bytes().size());
    writer.writeSample(0x0403);
    EXPECT_EQ(Bytes(sink.bytes().begin() + 40, sink.bytes().end()), le32(2) + hex("01 02 03 04"));
}

TEST(WaveWriter, RefusedFormats)
{
    PatchSink sink;
    EXPECT_EQ(messageOf<Exceptions::Assertion>([&] { WaveWriter(sink, 12, 48000, 2, 1); }),
              L"bitsPerSample_ % 8 == 0");
    // 40 and 0 are both multiples of 8, so they pass the assertion that stops 12 and are refused
    // by the check of supported sizes.
    EXPECT_EQ(messageOf<Exceptions::InvalidValue>([&] { WaveWriter(sink, 40, 48000, 2, 1); }),
              L"Number of bits per sample is not supported");
    EXPECT_EQ(messageOf<Exceptions::InvalidValue>([&] { WaveWriter(sink, 0, 48000, 2, 1); }),
              L"Number of bits per sample is not supported");
    // 20000 channels of 4 bytes need a block align of 80000, which a 16-bit field would cut to
    // 14464.
    EXPECT_EQ(messageOf<Exceptions::Assertion>([&] { WaveWriter(sink, 32, 48000, 20000, 1); }),
              L"blockAlign_ >= numberOfChannels * bitsPerSample / 8");
    EXPECT_EQ(messageOf<Exceptions::InvalidValue>([&] { WaveWriter(sink, 16, 48000, 0, 1); }),
              L"numberOfChannels != 0: A Wave file needs at least one channel");
    EXPECT_TRUE(sink.bytes().empty());
    // 16383 channels of 4 bytes give 65532, the largest block align that still fits at 32 bits;
    // one channel more would make 65536.
    for (unsigned short bits : {8, 16, 24, 32})
        EXPECT_NO_THROW(WaveWriter(sink, bits, 48000, 16383, 1));
}

TEST(WaveWriter, ZeroRateIsWrittenAsItStands)
{
    PatchSink sink;
    WaveWriter writer(sink, 16, 0, 2, 1);
    writer.updateHeader();
    EXPECT_EQ(Bytes(sink.bytes().begin() + 24, sink.bytes().begin() + 32), hex("00 00 00 00 00 00 00 00"));
}

// Counts what it is given and keeps nothing.
class CountingSink : public DataIO::DataSink
{
public:
    void write(unsigned char const*, unsigned long long size) override { count_ += size; }
    unsigned long long absoluteOffset() const override { return count_; }

private:
    unsigned long long count_ = 0;
};

TEST(WaveWriter, RefusesToGoPastWhatTheSizesCanCount)
{
    CountingSink sink;
    WaveWriter writer(sink, 16, 48000, 2, 1);
    unsigned long long const piece = 1ULL << 24;
    DataIO::BlockHolder holder = DataIO::Memory::MemoryBlockFactory::instance()->create(piece);
    DataIO::Slice const slice(holder.block(), 0, piece);
    // 255 pieces of 16 MiB fit beside the 36 header bytes; the 256th would not.
    for (int i = 0; i < 255; ++i)
        writer.write(slice);
    // 255 pieces are 0xFF000000 bytes, and 36 more stay below the limit. A 256th would bring the
    // data alone to 2^32.
    unsigned long long const before = sink.absoluteOffset();
    EXPECT_EQ(messageOf<Exceptions::OperationNotAllowed>([&] { writer.write(slice); }),
              L"headerSize () + dataSize_ + size < 0xFFFFFFFF: A Wave file cannot hold more sample data");
    EXPECT_EQ(sink.absoluteOffset(), before) << "nothing of a refused write is written";

    // Up to the last byte that keeps the RIFF size below 0xFFFFFFFF: 36 +
    // 0xFFFFFFDA is 0xFFFFFFFE. One byte more makes the size odd, and with
    // its pad the RIFF size would wrap.
    unsigned long long const data = before - 44;
    // The rest is 0xFFFFDA bytes, 38 short of a full piece, so the same block can supply it.
    DataIO::Slice const rest(holder.block(), 0, 0xFFFFFFDAULL - data);
    writer.write(rest);
    EXPECT_EQ(sink.absoluteOffset(), 44 + 0xFFFFFFDAULL);
    // A 16-bit sample adds two bytes: 36 + 0xFFFFFFDC is already 2^32.
    EXPECT_THROW(writer.writeSample(0), Exceptions::OperationNotAllowed);
    DataIO::Slice const one(holder.block(), 0, 1);
    EXPECT_THROW(writer.write(one), Exceptions::OperationNotAllowed);
}

class ChunkAddingWriter : public WaveWriter
{
public:
    ChunkAddingWriter(DataIO::DataSink& sink) : WaveWriter(sink, 16, 48000, 1, 1), sink_(sink) {}
    // The extra chunk counts 8 for its header, 3 for its body and 1 for its pad. This sum has to
    // match what writeAdditionalChunks() puts out, or the RIFF size would be wrong.
    unsigned int headerSize() const override { return WaveWriter::headerSize() + 8 + 3 + 1; }

protected:
    void writeAdditionalChunks() override
    {
        writeChunkHeader("note", 3);
        // Just the three body bytes are written here; the pad that the odd length calls for comes
        // from the base class.
        sink_.write(text("abc").data(), 3);
    }

private:
    DataIO::DataSink& sink_;
};

TEST(WaveWriter, AdditionalChunksStandBetweenFormatAndData)
{
    PatchSink sink;
    ChunkAddingWriter writer(sink);
    writer.writeSample(0x0201);
    sink.seek(0);
    writer.updateHeader();
    Bytes const expected = text("RIFF") + le32(50) + text("WAVE") + text("fmt ") + le32(16) +
                           pcmFormat(1, 1, 48000, 2, 16) + text("note") + le32(3) + text("abc") + hex("00") +
                           text("data") + le32(2) + hex("01 02");
    EXPECT_EQ(sink.bytes(), expected);
    EXPECT_EQ(sink.bytes().size(), 50u + 8);

    RecordingReader reader(share(new PieceSource(sink.bytes())));
    EXPECT_EQ(drain(reader), hex("01 02"));
    // The reader announces format, "note" and data in file order. It gets to the data only by
    // stepping over the body of "note" and its pad.
    ASSERT_EQ(reader.announcements.size(), 3u);
    EXPECT_EQ(reader.announcements[1].id, "note");
}

} // namespace
