// The PCM Wave reader of the 331M multiplexer: the format fields it decodes,
// the format chunks it refuses, and the samples it passes through.

#include <Kavrel/Essence/Converters/S331MMuxHelpers/PCMWaveReader.h>
#include <Kavrel/Exceptions/Exceptions.h>

#include "WaveTestSupport.h"

#include <gtest/gtest.h>

using namespace Kavrel;
using namespace WaveTest;
using Essence::Converters::S331MMuxHelpers::PCMWaveReader;

namespace
{

// Feeds hand-built Wave streams to the reader and checks the decoded format fields, the refusals
// and the samples that follow. This subclass opens the protected state and source, so the tests
// can see how far the reader has gone. A call to preload walks the chunks up to the format and
// decodes it, after which the accessors answer and draining the reader gives the data chunk.
// Reading without preload decodes the format on the way. Until a format is decoded, the accessors
// raise an assertion on hasFormatInfo_.
class OpenReader : public PCMWaveReader
{
public:
    using PCMWaveReader::PCMWaveReader;
    State state() const { return state_; }
    // Counts the bytes taken from the source, headers included, whereas the reader's own
    // absoluteOffset counts payload only.
    unsigned long long sourceOffset() const { return source_.absoluteOffset(); }
};

// Puts the format chunk before the data chunk, the order the reader needs in order to have the
// format when it meets the samples.
Bytes fileWith(Bytes const& formatBody, Bytes const& payload = hex("01 02 03 04"))
{
    return riff(chunk("fmt ", formatBody) + chunk("data", payload));
}

TEST(PCMWaveReader, DecodesAPCMFormatChunkAndPassesTheSamples)
{
    // A LIST chunk stands before the format, and 5-byte pieces split the 8-byte chunk headers, so
    // the walk must both skip a foreign chunk and join header bytes from several slices.
    OpenReader reader(share(new PieceSource(riff(chunk("LIST", text("INFO")) +
                                                 chunk("fmt ", pcmFormat(1, 2, 48000, 4, 16)) +
                                                 chunk("data", hex("01 02 03 04 05 06 07 08"))),
                                            5)));
    ASSERT_TRUE(reader.preload());
    EXPECT_EQ(reader.state(), PCMWaveReader::STATE_RUNNING) << "preload stops after the format";
    EXPECT_EQ(reader.bitsPerSample(), 16);
    // A plain PCM chunk has no field of its own for the valid bits, so the full sample size is
    // reported.
    EXPECT_EQ(reader.validBitsPerSample(), 16);
    EXPECT_EQ(reader.numberOfChannels(), 2);
    EXPECT_EQ(reader.samplesPerSecond(), 48000u);
    EXPECT_EQ(reader.avgBytesPerSecond(), 192000u);
    EXPECT_EQ(reader.numberBlockAlign(), 4);
    EXPECT_EQ(drain(reader), hex("01 02 03 04 05 06 07 08"));
    // Only the 8 payload bytes count here, not the chunks passed on the way to them.
    EXPECT_EQ(reader.absoluteOffset(), 8u);
    EXPECT_TRUE(reader.endOfStream());
}

TEST(PCMWaveReader, SecondPreloadReadsNothing)
{
    OpenReader reader(share(new PieceSource(fileWith(pcmFormat(1, 1, 44100, 1, 8)))));
    ASSERT_TRUE(reader.preload());
    // The source offset is compared because a second walk would move it even if the decoded fields
    // stayed the same.
    unsigned long long const offset = reader.sourceOffset();
    EXPECT_TRUE(reader.preload());
    EXPECT_EQ(reader.sourceOffset(), offset);
}

TEST(PCMWaveReader, ExtensibleChunkGivesTheValidBits)
{
    // Samples take 24 bits in the block, 2 * 3 = 6 bytes, but only 20 of them are valid. The
    // 4-byte payload is less than one block and still passes, as the reader does not check for
    // whole blocks.
    OpenReader reader(share(new PieceSource(fileWith(extensibleFormat(2, 48000, 6, 24, 20, pcmSubFormat())))));
    ASSERT_TRUE(reader.preload());
    EXPECT_EQ(reader.bitsPerSample(), 24);
    EXPECT_EQ(reader.validBitsPerSample(), 20);
    EXPECT_EQ(reader.numberBlockAlign(), 6);
    EXPECT_EQ(drain(reader), hex("01 02 03 04"));
}

TEST(PCMWaveReader, LongerPCMChunkIsDecodedFromItsFirstSixteenBytes)
{
    // 18 bytes: a cbSize field after the PCM fields.
    OpenReader reader(share(new PieceSource(fileWith(pcmFormat(1, 2, 32000, 4, 16) + hex("00 00")), 3)));
    ASSERT_TRUE(reader.preload());
    EXPECT_EQ(reader.samplesPerSecond(), 32000u);
    EXPECT_EQ(drain(reader), hex("01 02 03 04"));
}

// Zero fields are decoded without complaint, so code that divides by the block size or the rate
// has to check them itself.
TEST(PCMWaveReader, ValuesAreTakenAsTheyStand)
{
    OpenReader reader(share(new PieceSource(fileWith(pcmFormat(1, 0, 0, 0, 0)))));
    ASSERT_TRUE(reader.preload());
    EXPECT_EQ(reader.numberOfChannels(), 0);
    EXPECT_EQ(reader.samplesPerSecond(), 0u);
    EXPECT_EQ(reader.numberBlockAlign(), 0);
}

// The length is checked in two steps. Fewer than 14 bytes is refused before the tag is looked at,
// so 13 bytes give the same message with tag 1 and tag 3. After that the tag sets the minimum: 16
// bytes for PCM and 40 for the extensible form. A body of 14 bytes thus passes the first check and
// fails the second. The expected texts contain the checked condition as it is spelled in the
// source, so rewording a condition changes them.
TEST(PCMWaveReader, RefusedFormatChunks)
{
    Bytes const pcm = pcmFormat(1, 2, 48000, 4, 16);
    Bytes const extensible = extensibleFormat(2, 48000, 6, 24, 24, pcmSubFormat());
    Bytes floatSubFormat = pcmSubFormat();
    // One changed byte makes the subformat differ from the PCM label, which is compared over its
    // full length.
    floatSubFormat[0] = 3;
    struct Case
    {
        char const* name;
        Bytes body;
        char const* message;
    } const cases[] = {
        {"13 bytes, PCM tag", Bytes(pcm.begin(), pcm.begin() + 13),
         "chunkLength >= sizeof (FormatBaseChunk): Wave file Format chunk is shorter than expected"},
        {"13 bytes, another tag", le16(3) + Bytes(11, 0),
         "chunkLength >= sizeof (FormatBaseChunk): Wave file Format chunk is shorter than expected"},
        {"empty", Bytes(), "chunkLength >= sizeof (FormatBaseChunk): Wave file Format chunk is shorter than expected"},
        {"14 bytes", Bytes(pcm.begin(), pcm.begin() + 14),
         "formatChunk -> size () >= sizeof (FormatPCMChunk): Wave file Format PCM chunk is shorter than expected"},
        {"15 bytes", Bytes(pcm.begin(), pcm.begin() + 15),
         "formatChunk -> size () >= sizeof (FormatPCMChunk): Wave file Format PCM chunk is shorter than expected"},
        {"extensible of 39 bytes", Bytes(extensible.begin(), extensible.begin() + 39),
         "formatChunk -> size () >= sizeof (FormatExtensibleChunk): Wave file Format Extensible chunk is shorter "
         "than expected"},
        {"extensible of 16 bytes", Bytes(extensible.begin(), extensible.begin() + 16),
         "formatChunk -> size () >= sizeof (FormatExtensibleChunk): Wave file Format Extensible chunk is shorter "
         "than expected"},
        {"extensible floating point", extensibleFormat(2, 48000, 8, 32, 32, floatSubFormat),
         "::memcmp (format -> subFormat, FORMAT_EXTENSIBLE_PCM_LABEL, sizeof (FORMAT_EXTENSIBLE_PCM_LABEL)) == 0: "
         "Wave file does not contain PCM essence"},
        {"tag 3 (floating point)", pcmFormat(3, 2, 48000, 8, 32), "Wave file does not contain PCM essence"},
        {"tag 6 (A-law)", pcmFormat(6, 1, 8000, 1, 8) + hex("00 00"), "Wave file does not contain PCM essence"},
        {"tag 7 (mu-law)", pcmFormat(7, 1, 8000, 1, 8), "Wave file does not contain PCM essence"},
        {"tag 0", pcmFormat(0, 1, 8000, 1, 8), "Wave file does not contain PCM essence"},
    };
    for (Case const& c : cases)
    {
        OpenReader reader(share(new PieceSource(fileWith(c.body), 7)));
        EXPECT_EQ(messageOf<Exceptions::InvalidFormat>([&] { reader.preload(); }), widen(c.message)) << c.name;
        // A refused chunk leaves no half-decoded format behind: the accessors go on failing as if
        // nothing had been read.
        EXPECT_EQ(messageOf<Exceptions::Assertion>([&] { reader.bitsPerSample(); }), L"hasFormatInfo_") << c.name;
    }
}

TEST(PCMWaveReader, FormatChunkCutByTheEndOfTheStream)
{
    Bytes const pcm = pcmFormat(1, 2, 48000, 4, 16);
    // The claimed length of 16 passes the length checks, but only 10 bytes follow, so the error is
    // missing data and not a bad format.
    OpenReader reader(share(new PieceSource(riff(text("fmt ") + le32(16) + Bytes(pcm.begin(), pcm.begin() + 10)))));
    EXPECT_THROW(reader.preload(), Exceptions::NotEnoughData);
}

TEST(PCMWaveReader, HugeFormatLengthReadsNoMoreThanThereIs)
{
    // The length claims 2 GiB; the stream holds 200 bytes.
    OpenReader reader(share(new PieceSource(riff(text("fmt ") + le32(0x7FFFFFFF) + pcmFormat(1, 2, 48000, 4, 16) +
                                                 Bytes(184, 0)))));
    // The first 16 bytes would be a complete PCM body, yet the chunk is not accepted while the
    // rest of its claimed length is missing.
    EXPECT_THROW(reader.preload(), Exceptions::NotEnoughData);
}

TEST(PCMWaveReader, LongFormatChunkIsDecodedAndPassed)
{
    Bytes body = pcmFormat(1, 6, 96000, 12, 16);
    // The 16 real bytes are followed by 69985 filler bytes, which makes the chunk longer than
    // 65536 and spreads it over more than 17 pieces. The filler must be passed to reach the data.
    body.resize(70001, 0x44);
    OpenReader reader(share(new PieceSource(fileWith(body, hex("0a 0b")) , 4096)));
    ASSERT_TRUE(reader.preload());
    EXPECT_EQ(reader.numberOfChannels(), 6);
    EXPECT_EQ(drain(reader), hex("0a 0b"));
}

// A missing format is reported by a false return and not by an exception. In the first case a good
// format chunk does exist, but behind the data, and preload does not look past the data for it. In
// the "not Wave" case the chunks are not walked at all.
TEST(PCMWaveReader, NoFormatBeforeTheData)
{
    struct Case
    {
        char const* name;
        Bytes file;
    } const cases[] = {
        {"data first", riff(chunk("data", hex("01 02")) + chunk("fmt ", pcmFormat(1, 2, 48000, 4, 16)))},
        {"no format chunk", riff(chunk("LIST", text("INFO")))},
        {"nothing after the header", riff(Bytes())},
        {"not Wave", text("RIFF") + le32(4) + text("AVI ") + chunk("fmt ", pcmFormat(1, 2, 48000, 4, 16))},
        {"too short", text("RIFF")},
    };
    for (Case const& c : cases)
    {
        OpenReader reader(share(new PieceSource(c.file)));
        EXPECT_FALSE(reader.preload()) << c.name;
        EXPECT_EQ(messageOf<Exceptions::Assertion>([&] { reader.numberOfChannels(); }), L"hasFormatInfo_") << c.name;
        EXPECT_EQ(messageOf<Exceptions::Assertion>([&] { reader.avgBytesPerSecond(); }), L"hasFormatInfo_")
            << c.name;
    }
}

TEST(PCMWaveReader, AccessorsBeforePreloadAreAnError)
{
    OpenReader reader(share(new PieceSource(fileWith(pcmFormat(1, 2, 48000, 4, 16)))));
    EXPECT_EQ(messageOf<Exceptions::Assertion>([&] { reader.samplesPerSecond(); }), L"hasFormatInfo_");
    EXPECT_EQ(messageOf<Exceptions::Assertion>([&] { reader.validBitsPerSample(); }), L"hasFormatInfo_");
    EXPECT_EQ(messageOf<Exceptions::Assertion>([&] { reader.numberBlockAlign(); }), L"hasFormatInfo_");
    // The failed accessors have read nothing: asking for a field does not start a preload.
    EXPECT_EQ(reader.sourceOffset(), 0u);
}

TEST(PCMWaveReader, ReadWithoutPreloadDecodesOnTheWay)
{
    OpenReader reader(share(new PieceSource(fileWith(pcmFormat(1, 2, 48000, 4, 16)))));
    // On its way to the data chunk, read passes the format chunk and decodes it just as preload
    // would.
    EXPECT_EQ(drain(reader), hex("01 02 03 04"));
    EXPECT_EQ(reader.numberOfChannels(), 2);
}

TEST(PCMWaveReader, ALawThroughReadIsRefusedToo)
{
    // A caller that never calls preload must be ready for the format error to come out of its
    // first read.
    OpenReader reader(share(new PieceSource(fileWith(pcmFormat(6, 1, 8000, 1, 8)))));
    EXPECT_EQ(messageOf<Exceptions::InvalidFormat>([&] { reader.read(10); }),
              L"Wave file does not contain PCM essence");
}

} // namespace
