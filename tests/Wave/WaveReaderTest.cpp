// The Wave reader over streams written by hand: the walk, the hooks, the
// payload as shared slices, and streams that are short, foreign or damaged.

#include <Kavrel/Essence/Wave/PCMInfo.h>
#include <Kavrel/Essence/Wave/WaveChunks.h>
#include <Kavrel/Essence/Wave/WaveReader.h>
#include <Kavrel/Exceptions/Exceptions.h>

#include "WaveTestSupport.h"

#include <gtest/gtest.h>

using namespace Kavrel;
using namespace WaveTest;
using Essence::Wave::WaveReader;

namespace
{

// Drives the reader over byte strings assembled from chunks and checks what it announces, what it
// delivers and where it stops. The reader starts before the RIFF header, walks chunk by chunk
// calling a hook for each, and delivers only the first data chunk as its stream. RecordingReader
// notes each hook call with the chunk's id, length and body offset, which most tests compare as
// one string. Many sources are cut into small pieces so that headers and payloads cross slice
// borders. This shared format chunk takes 8 + 16 = 24 bytes, so the next chunk header starts at
// 36.
Bytes const FORMAT = chunk("fmt ", pcmFormat(1, 2, 48000, 4, 16));

// The payload begins at 12 + 24 + 8 = 44, and with the default four bytes the file is 48 bytes
// long.
Bytes minimalFile(Bytes const& payload = hex("01 02 03 04"))
{
    return riff(FORMAT + chunk("data", payload));
}

// Joins the announcements in call order, for example "fmt :16,data:4". The blank belongs to the
// four-character id, so one comparison covers ids, lengths, order and count.
std::string ids(std::vector<Announcement> const& announcements)
{
    std::string out;
    for (Announcement const& a : announcements)
        out += (out.empty() ? "" : ",") + a.id + ":" + std::to_string(a.length);
    return out;
}

TEST(WaveReader, MinimalFileDeliversItsPayloadThenNothing)
{
    WaveReader reader(share(new PieceSource(minimalFile())));
    std::unique_ptr<DataIO::Slice> s = reader.read(100);
    EXPECT_EQ(Bytes(s->begin(), s->end()), hex("01 02 03 04"));
    // An empty slice is the sign that the payload is over, and asking again is not an error.
    EXPECT_EQ(reader.read(100)->size(), 0u);
    EXPECT_EQ(reader.absoluteOffset(), 4u);
    EXPECT_TRUE(reader.endOfStream());
}

TEST(WaveReader, ReadsNothingBeforeItIsAsked)
{
    PieceSource* source = new PieceSource(minimalFile());
    WaveReader reader(share(source));
    // Construction leaves the source untouched, so the first request is what consumes the RIFF
    // header. A repeated preload gives the same answer.
    EXPECT_EQ(source->absoluteOffset(), 0u);
    EXPECT_EQ(reader.absoluteOffset(), 0u);
    EXPECT_TRUE(reader.preload());
    EXPECT_TRUE(reader.preload());
}

TEST(WaveReader, PayloadIsTheSourcesOwnBytesForEveryPieceSize)
{
    // Since 7 and 256 share no factor, the pattern repeats only after 256 bytes, and a lost or
    // doubled piece shows up in the comparison.
    Bytes payload;
    for (int i = 0; i < 1000; ++i)
        payload.push_back(static_cast<unsigned char>(i * 7 + 1));
    Bytes const file = riff(FORMAT + chunk("LIST", text("INFOabcd")) + chunk("data", payload) +
                            chunk("tail", text("xy")));
    for (unsigned long long piece : {1ULL, 3ULL, 7ULL, 13ULL, 64ULL, 100000ULL})
    {
        for (unsigned long long wish : {1ULL, 5ULL, 4096ULL})
        {
            // The raw pointer is needed to ask whether a slice lies in the source's own memory
            // after share has taken the object.
            PieceSource* source = new PieceSource(file, piece);
            RecordingReader reader(share(source));
            Bytes got;
            for (;;)
            {
                std::unique_ptr<DataIO::Slice> s = reader.read(wish);
                if (s->size() == 0)
                    break;
                // A read may return less than the wish, for instance at the end of a piece, so
                // callers have to loop. It must not return more.
                EXPECT_LE(s->size(), wish);
                EXPECT_TRUE(source->owns(*s)) << "a payload slice was copied";
                got.insert(got.end(), s->begin(), s->end());
            }
            EXPECT_EQ(got, payload) << "piece " << piece << " wish " << wish;
            EXPECT_EQ(reader.absoluteOffset(), payload.size());
            // The "tail" chunk is in the list because the last, empty read has walked on to the
            // end of the file.
            EXPECT_EQ(ids(reader.announcements), "fmt :16,LIST:8,data:1000,tail:2");
            EXPECT_TRUE(reader.endOfStream());
        }
    }
}

TEST(WaveReader, ChunksAfterTheDataReachTheirHookOnTheNextRead)
{
    RecordingReader reader(share(new PieceSource(minimalFile() + chunk("abcd", text("12345678")))));
    EXPECT_EQ(reader.read(100)->size(), 4u);
    // The payload is complete here, but a further chunk still waits in the source, so the stream
    // is not at its end.
    EXPECT_FALSE(reader.endOfStream());
    EXPECT_EQ(ids(reader.announcements), "fmt :16,data:4");
    // This read finds no more payload and uses the call to walk the rest of the file, which is
    // when the hook for "abcd" runs. A caller that stops after the last payload byte never hears
    // of such chunks.
    EXPECT_EQ(reader.read(100)->size(), 0u);
    ASSERT_EQ(reader.announcements.size(), 3u);
    EXPECT_EQ(reader.announcements[2].hook, "unknown");
    EXPECT_EQ(reader.announcements[2].id, "abcd");
    EXPECT_EQ(reader.announcements[2].length, 8u);
    EXPECT_TRUE(reader.endOfStream());
}

// The offsets follow from the sizes: the format body is at 12 + 8 = 20, the bext body at 36 + 8 =
// 44, and the data body at 44 + 602 + 8 = 654.
TEST(WaveReader, HooksStandAtTheChunkBody)
{
    Bytes const file = riff(FORMAT + chunk("bext", Bytes(602, 0x20)) + chunk("data", hex("aa bb")));
    RecordingReader reader(share(new PieceSource(file, 5)));
    reader.gotoNextDataChunk();
    EXPECT_EQ(reader.state(), WaveReader::STATE_DATA_CHUNK);
    ASSERT_EQ(reader.announcements.size(), 3u);
    EXPECT_EQ(reader.announcements[0].hook, "format");
    EXPECT_EQ(reader.announcements[0].bodyOffset, 20u);
    EXPECT_EQ(reader.announcements[1].hook, "bext");
    EXPECT_EQ(reader.announcements[1].bodyOffset, 44u);
    EXPECT_EQ(reader.announcements[1].length, 602u);
    EXPECT_EQ(reader.announcements[2].hook, "data");
    EXPECT_EQ(reader.announcements[2].bodyOffset, 654u);
    // The walk stops right at the first payload byte, with both bytes of the data chunk still to
    // be read.
    EXPECT_EQ(reader.sourceOffset(), 654u);
    EXPECT_EQ(reader.remainingData(), 2u);
}

// Nine zeros are more than a whole 8-byte chunk header, so stepping over a single pad byte or only
// within one header would not be enough. With no pad after the odd length of 3, the next id
// follows at once and must not lose its first byte.
TEST(WaveReader, PadBytesBetweenChunksAreSteppedOver)
{
    struct Case
    {
        char const* name;
        Bytes between;
    } const cases[] = {
        {"one pad byte", hex("00")},
        {"nine zeros", Bytes(9, 0)},
        {"no pad", Bytes()},
    };
    for (Case const& c : cases)
    {
        Bytes const file = riff(FORMAT + chunk("data", hex("01 02 03")) + c.between + chunk("next", text("ab")));
        RecordingReader reader(share(new PieceSource(file, 3)));
        EXPECT_EQ(drain(reader), hex("01 02 03")) << c.name;
        EXPECT_EQ(ids(reader.announcements), "fmt :16,data:3,next:2") << c.name;
        // The last chunk has a 2-byte body at the very end of the file, so its place can be worked
        // out from the file size whatever lies between.
        EXPECT_EQ(reader.announcements.back().bodyOffset, file.size() - 2) << c.name;
    }
}

TEST(WaveReader, OddDataChunkEndingTheFileWithItsPad)
{
    RecordingReader reader(share(new PieceSource(minimalFile(hex("01 02 03")) + hex("00"))));
    EXPECT_EQ(reader.read(100)->size(), 3u);
    EXPECT_EQ(reader.read(100)->size(), 0u);
    EXPECT_TRUE(reader.endOfStream());
    // The lone pad byte is too short for a chunk header, and the walk ends normally instead of
    // reporting missing data.
    EXPECT_EQ(reader.state(), WaveReader::STATE_END);
}

// All three tails are shorter than the 8 bytes of a chunk header. The second has a full id but
// only three of its four length bytes, and it is not announced either.
TEST(WaveReader, FewBytesAfterTheLastChunkEndTheWalk)
{
    for (Bytes const& tail : {hex("00 00 00"), hex("61 62 63 64 05 00 00"), hex("11")})
    {
        RecordingReader reader(share(new PieceSource(minimalFile() + tail)));
        EXPECT_EQ(drain(reader).size(), 4u);
        EXPECT_EQ(reader.state(), WaveReader::STATE_END);
        EXPECT_TRUE(reader.endOfStream());
        EXPECT_EQ(reader.read(10)->size(), 0u);
    }
}

TEST(WaveReader, UnknownDataLengthRunsToTheEndOfTheSource)
{
    Bytes payload(300, 0x5a);
    // What follows the payload is payload too, chunk-like or not.
    Bytes const file = riff(FORMAT + text("data") + le32(0xFFFFFFFF) + payload + chunk("LIST", text("abcd")),
                            0xFFFFFFFF);
    RecordingReader reader(share(new PieceSource(file, 64)));
    Bytes got;
    for (;;)
    {
        // With pieces of 64 and a wish of 50, reads end now at the wish and now at the border of a
        // piece.
        std::unique_ptr<DataIO::Slice> s = reader.read(50);
        if (s->size() == 0)
            break;
        got.insert(got.end(), s->begin(), s->end());
        // The unknown length is a marker and is not counted down, so remainingData cannot be used
        // here to see how much is left.
        EXPECT_EQ(reader.remainingData(), 0xFFFFFFFFu);
    }
    EXPECT_EQ(got, payload + chunk("LIST", text("abcd")));
    EXPECT_EQ(reader.remainingData(), 0xFFFFFFFFu);
    EXPECT_TRUE(reader.endOfStream());
    EXPECT_EQ(ids(reader.announcements), "fmt :16,data:4294967295");
}

TEST(WaveReader, UnknownDataLengthIsSkippedToTheEndWhenTheWalkGoesOn)
{
    Bytes const file = riff(FORMAT + text("data") + le32(0xFFFFFFFF) + Bytes(100, 1) + chunk("LIST", text("abcd")));
    RecordingReader reader(share(new PieceSource(file, 7)));
    reader.gotoNextDataChunk();
    EXPECT_EQ(reader.nextChunk(), WaveReader::STATE_END);
    // Leaving the chunk skips to the end of the source, and the skipped bytes count as stream: 100
    // payload bytes plus the 12 of the LIST chunk, which is not announced.
    EXPECT_EQ(reader.absoluteOffset(), 112u);
    EXPECT_EQ(ids(reader.announcements), "fmt :16,data:4294967295");
}

TEST(WaveReader, DataLongerThanTheFileDeliversWhatThereIs)
{
    Bytes const file = riff(FORMAT + text("data") + le32(1000) + hex("01 02 03 04 05"));
    RecordingReader reader(share(new PieceSource(file, 2)));
    EXPECT_EQ(drain(reader), hex("01 02 03 04 05"));
    EXPECT_TRUE(reader.endOfStream());
    EXPECT_EQ(reader.read(10)->size(), 0u);
    // The length claims 1000 bytes and 5 came, so 995 remain. A short payload raises no error, and
    // this remainder is where a caller can see it.
    EXPECT_EQ(reader.remainingData(), 995u);
}

// A second 'data' chunk is announced and passed by its own length, whether
// it is shorter or longer than the payload already delivered.
TEST(WaveReader, SecondDataChunkIsPassedByItsOwnLength)
{
    // The lengths are shorter than, equal to and longer than the 4 payload bytes delivered. This
    // would show if the second chunk were measured against the offset left by the first.
    for (unsigned long second : {2UL, 4UL, 9UL})
    {
        Bytes const file = riff(FORMAT + chunk("data", hex("01 02 03 04")) + chunk("data", Bytes(second, 0xee)) +
                                chunk("note", text("1234")));
        RecordingReader reader(share(new PieceSource(file, 3)));
        EXPECT_EQ(drain(reader), hex("01 02 03 04")) << second;
        EXPECT_EQ(ids(reader.announcements), "fmt :16,data:4,data:" + std::to_string(second) + ",note:4");
        EXPECT_EQ(reader.announcements.back().bodyOffset, file.size() - 4);
        // The bytes of the second data chunk are passed without being counted, so the offset stays
        // at the size of the first.
        EXPECT_EQ(reader.absoluteOffset(), 4u);
        EXPECT_TRUE(reader.endOfStream());
    }
}

TEST(WaveReader, SecondDataChunkIsNoPartOfTheStreamWhenWalkedByHand)
{
    Bytes const file = riff(FORMAT + chunk("data", hex("01 02")) + chunk("data", hex("0a 0b 0c")) +
                            chunk("note", text("12")));
    RecordingReader reader(share(new PieceSource(file)));
    EXPECT_EQ(reader.read(1)->size(), 1u);
    // One of two payload bytes was read. Moving on skips the other and counts it, which is why the
    // offset is 2 at the second data chunk.
    EXPECT_EQ(reader.nextChunk(), WaveReader::STATE_DATA_CHUNK);
    EXPECT_EQ(reader.absoluteOffset(), 2u);
    EXPECT_EQ(reader.remainingData(), 3u);
    // The state says data chunk and three bytes remain, yet none of them can be skipped or read as
    // stream, since only the first data chunk forms it. The read then walks on and announces
    // "note".
    EXPECT_EQ(reader.skip(10), 0u);
    EXPECT_EQ(reader.read(10)->size(), 0u);
    EXPECT_EQ(ids(reader.announcements), "fmt :16,data:2,data:3,note:2");
    EXPECT_EQ(reader.absoluteOffset(), 2u);
}

TEST(WaveReader, NoDataChunkMeansNoPayload)
{
    RecordingReader reader(share(new PieceSource(riff(FORMAT + chunk("LIST", text("abcd"))))));
    EXPECT_EQ(reader.read(10)->size(), 0u);
    // After the walk has reached the end, skip answers 0 and does not raise the state assertion.
    EXPECT_EQ(reader.skip(10), 0u);
    EXPECT_EQ(reader.state(), WaveReader::STATE_END);
    EXPECT_TRUE(reader.endOfStream());
}

// A header shorter than 12 bytes is left in the source, so nothing is consumed. With 12 bytes
// present, the header is read and then rejected, so 12 are gone. Chunks behind a rejected header
// are not announced.
TEST(WaveReader, StreamsThatAreNotWave)
{
    struct Case
    {
        char const* name;
        Bytes bytes;
        unsigned long long consumed;
    } const cases[] = {
        {"11 bytes", text("RIFF") + le32(4) + text("WAV"), 0},
        {"empty", Bytes(), 0},
        {"not RIFF", text("RIFX") + le32(4) + text("WAVE") + chunk("data", hex("01")), 12},
        {"another RIFF form", text("RIFF") + le32(4) + text("AVI ") + chunk("data", hex("01")), 12},
    };
    for (Case const& c : cases)
    {
        RecordingReader reader(share(new PieceSource(c.bytes, 5)));
        EXPECT_FALSE(reader.preload()) << c.name;
        EXPECT_FALSE(reader.preload()) << c.name;
        EXPECT_EQ(reader.state(), WaveReader::STATE_INVALID) << c.name;
        EXPECT_EQ(reader.sourceOffset(), c.consumed) << c.name;
        EXPECT_EQ(reader.read(10)->size(), 0u) << c.name;
        EXPECT_EQ(reader.skip(10), 0u) << c.name;
        // Once preload has marked the stream as invalid, nextChunk just returns that state. On a
        // fresh reader the same call raises an error, as the next test shows.
        EXPECT_EQ(reader.nextChunk(), WaveReader::STATE_INVALID) << c.name;
        EXPECT_TRUE(reader.announcements.empty()) << c.name;
    }
}

// Without an earlier preload, nextChunk takes the stream to be Wave: a short header becomes
// NotEnoughData and a foreign one an assertion. Callers who are unsure of the stream should call
// preload first and look at its result.
TEST(WaveReader, NextChunkOnAForeignStreamIsAnError)
{
    WaveReader shortOne(share(new PieceSource(text("RIFF") + le32(4) + text("WAV"))));
    EXPECT_THROW(shortOne.nextChunk(), Exceptions::NotEnoughData);

    WaveReader foreign(share(new PieceSource(text("RIFF") + le32(4) + text("AVI "))));
    EXPECT_EQ(messageOf<Exceptions::Assertion>([&] { foreign.nextChunk(); }), L"state_ == STATE_RUNNING");
}

// Each call steps to one chunk and returns the state there: running at the format, data chunk at
// the payload, running again at "abcd". At the end the state repeats however often it is asked
// for.
TEST(WaveReader, NextChunkStepsThroughTheFile)
{
    RecordingReader reader(share(new PieceSource(minimalFile() + chunk("abcd", text("xy")))));
    EXPECT_EQ(reader.nextChunk(), WaveReader::STATE_RUNNING);
    EXPECT_EQ(reader.nextChunk(), WaveReader::STATE_DATA_CHUNK);
    EXPECT_EQ(reader.nextChunk(), WaveReader::STATE_RUNNING);
    EXPECT_EQ(reader.absoluteOffset(), 4u) << "the payload left behind counts as skipped";
    EXPECT_EQ(reader.nextChunk(), WaveReader::STATE_END);
    EXPECT_EQ(reader.nextChunk(), WaveReader::STATE_END);
    EXPECT_EQ(ids(reader.announcements), "fmt :16,data:4,abcd:2");
}

// On a fresh reader, skip finds the data chunk by itself and is limited to its payload. Asking for
// 40 gives 16, and the chunk behind the data adds nothing.
TEST(WaveReader, SkipWalksToTheDataFromAFreshReader)
{
    struct Case
    {
        unsigned long long ask;
        unsigned long long skipped;
    } const cases[] = {{10, 10}, {0, 0}, {16, 16}, {40, 16}};
    for (Case const& c : cases)
    {
        WaveReader reader(share(new PieceSource(minimalFile(Bytes(16, 3)) + chunk("abcd", text("xy")), 3)));
        EXPECT_EQ(reader.skip(c.ask), c.skipped);
        EXPECT_EQ(reader.absoluteOffset(), c.skipped);
        EXPECT_EQ(drain(reader).size(), 16 - c.skipped);
    }
}

TEST(WaveReader, SkipThenReadDeliversTheRest)
{
    // The skip ends in the middle of the first 4-byte piece, so the next read has to hand out the
    // remaining half of it.
    WaveReader reader(share(new PieceSource(minimalFile(hex("01 02 03 04 05 06")), 4)));
    EXPECT_EQ(reader.skip(2), 2u);
    EXPECT_EQ(drain(reader, 3), hex("03 04 05 06"));
    EXPECT_EQ(reader.absoluteOffset(), 6u);
}

// Inherits the constructors and forwards preload to the base class unchanged.
class PreloadingReader : public WaveReader
{
public:
    using WaveReader::WaveReader;
    // Stops as soon as the RIFF header is read, before any chunk.
    bool preload() override { return WaveReader::preload(); }
};

// Only a fresh reader is walked to the data by skip. After a preload the state is running, and
// skip then demands a data chunk, so the caller has to go there first, with gotoNextDataChunk for
// example.
TEST(WaveReader, SkipAfterAPreloadThatStoppedBeforeTheDataIsAnError)
{
    PreloadingReader reader(share(new PieceSource(minimalFile())));
    EXPECT_TRUE(reader.preload());
    EXPECT_EQ(messageOf<Exceptions::Assertion>([&] { reader.skip(1); }), L"state_ == STATE_DATA_CHUNK");
    // read walks to the data itself.
    EXPECT_EQ(reader.read(10)->size(), 4u);
}

// The hook reads 14 of the 18 bytes in the chunk. The reader works out that 4 are left and passes
// them, since otherwise the walk would take them for the next chunk header.
TEST(WaveReader, WhatAHookLeavesOfItsChunkIsSkipped)
{
    Bytes const format = pcmFormat(1, 2, 48000, 4, 16) + hex("00 00");
    Bytes const file = riff(chunk("fmt ", format) + chunk("data", hex("01 02")));
    RecordingReader reader(share(new PieceSource(file, 5)));
    reader.formatBytes = 14;
    EXPECT_EQ(drain(reader), hex("01 02"));
    EXPECT_EQ(reader.formatBody, Bytes(format.begin(), format.begin() + 14));
    EXPECT_EQ(ids(reader.announcements), "fmt :18,data:2");
}

// The chunk has 4 bytes and the hook takes 6, two of them from the next header. The source has
// enough bytes, so the reading itself succeeds, and the mistake is found only when the bytes taken
// are compared with the chunk length.
TEST(WaveReader, AHookThatReadsPastItsChunkIsAnError)
{
    RecordingReader reader(share(new PieceSource(riff(chunk("fmt ", hex("01 00 02 00")) + chunk("data", hex("01"))))));
    reader.formatBytes = 6;
    EXPECT_EQ(messageOf<Exceptions::Assertion>([&] { reader.read(1); }), L"chunkLength >= alreadyRead");
}

// Throws from the bext hook without reading anything, and opens the protected state so that the
// test can look at it afterwards.
class FailingReader : public WaveReader
{
public:
    using WaveReader::WaveReader;
    State state() const { return state_; }

protected:
    void handleBroadcastExtensionChunk(unsigned long long) override
    {
        throw Exceptions::InvalidFormat("bad bext", __FILE__, __LINE__);
    }
};

TEST(WaveReader, ErrorsOfAHookPassThrough)
{
    // The bext chunk stands before the data, so the read must pass it and runs into the exception.
    FailingReader reader(share(new PieceSource(riff(FORMAT + chunk("bext", text("ab")) + chunk("data", hex("01"))))));
    EXPECT_EQ(messageOf<Exceptions::InvalidFormat>([&] { reader.read(1); }), L"bad bext");
    // The failed walk leaves the reader between chunks: it has reached neither the data nor the
    // end.
    EXPECT_EQ(reader.state(), WaveReader::STATE_RUNNING);
}

TEST(WaveReader, ChunkLabels)
{
    // The labels are compared over exactly four bytes, so they need no closing zero. The blank in
    // "fmt " is part of the label.
    EXPECT_EQ(std::string(reinterpret_cast<char const*>(Essence::Wave::RIFF_CHUNK_LABEL), 4), "RIFF");
    EXPECT_EQ(std::string(reinterpret_cast<char const*>(Essence::Wave::WAVE_CHUNK_LABEL), 4), "WAVE");
    EXPECT_EQ(std::string(reinterpret_cast<char const*>(Essence::Wave::FORMAT_CHUNK_LABEL), 4), "fmt ");
    EXPECT_EQ(std::string(reinterpret_cast<char const*>(Essence::Wave::BEXT_CHUNK_LABEL), 4), "bext");
    EXPECT_EQ(std::string(reinterpret_cast<char const*>(Essence::Wave::DATA_CHUNK_LABEL), 4), "data");
    EXPECT_EQ(Bytes(Essence::Wave::FORMAT_EXTENSIBLE_PCM_LABEL, Essence::Wave::FORMAT_EXTENSIBLE_PCM_LABEL + 16),
              pcmSubFormat());
    // The extension holds 2 + 4 + 16 = 22 bytes, and together with the 16 PCM bytes and the 2-byte
    // size field it makes the 40-byte extensible body.
    EXPECT_EQ(Essence::Wave::FORMAT_EXTENSION_SIZE, 22);
}

// Fields are compared in turn: bits, channels, block size and last the sampling frequency. Several
// cases give the larger value a smaller rate, so that a wrong order of comparison would turn the
// result round.
TEST(PCMInfo, OrderAndEquality)
{
    using Essence::Wave::PCMInfo;
    typedef Templates::Rational<int> R;
    PCMInfo const a{16, 2, 4, R(48000)};
    PCMInfo const b{24, 1, 3, R(44100)};
    EXPECT_TRUE(a < b) << "bits decide before the rate";
    EXPECT_FALSE(b < a);
    // A value must not be less than itself, or the type could not serve as a key in ordered
    // containers.
    EXPECT_FALSE(a < a);
    EXPECT_TRUE(a == a);
    EXPECT_FALSE(a == b);

    // 48000000 / 1001 is about 47952, below 48000, although its numerator is much larger.
    // Comparing numerators alone would give the opposite order.
    PCMInfo const ntsc{16, 2, 4, R(48000000, 1001)};
    EXPECT_TRUE(ntsc < a) << "equal bytes: the rate by value";
    EXPECT_FALSE(a < ntsc);
    EXPECT_TRUE((PCMInfo{16, 2, 4, R(96000, 2)}) == a) << "rates are kept reduced";
    EXPECT_TRUE(a < (PCMInfo{16, 3, 4, R(1)})) << "channels decide before the block size";
    EXPECT_TRUE(a < (PCMInfo{16, 2, 5, R(1)}));

    // The default frequency is 0 over 1, so the denominator is usable even in an unset value.
    PCMInfo const zero;
    EXPECT_EQ(zero.bitsPerSample, 0);
    EXPECT_EQ(zero.samplingFrequency.num, 0);
    EXPECT_EQ(zero.samplingFrequency.den, 1);
}

} // namespace
