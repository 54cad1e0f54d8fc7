/*
 * These tests run the AVI reader over small files put together in memory from chunk and list
 * helpers. A Parse object holds the reader for one file: initialize walks the headers, info
 * describes a stream, and read, or the helper all that gathers its results, walks the chunks of
 * the 'movi' list. The cases cover the delivered identifiers and bytes, the sizes that must fit
 * their parents, and files that end too early. Exception types and messages are compared exactly,
 * so rewording a check in the reader means changing its row here.
 */
#include "AVITestBytes.h"

#include <Kavrel/Exceptions/Exceptions.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace Kavrel;
using namespace AVITest;
using Essence::AVI::AVIInfo;
using Essence::AVI::AviMainHeader;

namespace
{

// Identifier text and bytes of the delivered chunks, in file order.
typedef std::vector<std::pair<std::string, Bytes>> Chunks;

// Both samples have an even length, so the files built from them hold no pad bytes unless a test
// adds an odd chunk itself.
Bytes const VIDEO_FRAME = ByteFixtures::hex("ff d8 01 02 03 ff d9 00");
Bytes const AUDIO_BLOCK = ByteFixtures::hex("10 20 30 40");

// Two video chunks with an audio chunk between them, so that sorting or grouping by stream would
// be noticed.
Bytes twoStreamFile()
{
    return aviFile(videoStream() + audioStream(), 2,
                   chunk("00dc", VIDEO_FRAME) + chunk("01wb", AUDIO_BLOCK) + chunk("00dc", VIDEO_FRAME));
}

/// A file whose walk throws, with the message it throws.
struct FaultRow
{
    char const* name;
    Bytes file;
    // The failed condition as the reader spells it, followed by an explanation where the check has
    // one.
    char const* message;
};

// The caller names the exception type E, while N is deduced from the array. One table therefore
// holds faults of a single exception type.
template <class E, size_t N>
void expectEveryRowThrows(FaultRow const (&rows)[N])
{
    for (FaultRow const& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A new reader for every row, since a walk that has thrown is not meant to carry over into
        // the next file. The throw may come from the headers or from the chunks, so both steps
        // stand inside the checked block.
        Parse p(row.file);
        BYTE_FIXTURES_EXPECT_THROW(
            {
                p.avi.initialize();
                p.all();
            },
            E, row.message, {});
    }
}

} // namespace

TEST(AVIReader, ReadsTheHeadersAndHandsOutTheMoviChunksInFileOrder)
{
    Bytes const file = twoStreamFile();
    // The same walk whatever the slices the bytes come in.
    for (size_t piece : {size_t(0), size_t(1), size_t(3), size_t(7), size_t(64)})
    {
        // Pieces of 1, 3 and 7 bytes split four-byte fields across slices, so the reader has to
        // put them together again.
        Parse p(file, AVIFixtures::piecesOf(piece == 0 ? 0 : file.size(), piece));
        AviMainHeader const* header = p.avi.initialize();
        ASSERT_NE(header, nullptr) << piece;
        EXPECT_EQ(header->fcc, code("avih"));
        EXPECT_EQ(header->cb, 56u);
        EXPECT_EQ(header->dwMicroSecPerFrame, 1000u);
        EXPECT_EQ(header->dwStreams, 2u);
        EXPECT_EQ(header->dwReserved[3], 1013u);
        // The same pointer comes back, so callers may call initialize again and keep the header
        // they already hold.
        EXPECT_EQ(p.avi.initialize(), header) << "a second call parses nothing";

        AVIInfo const video = p.avi.info(0);
        EXPECT_EQ(text(video.type), "vids");
        EXPECT_EQ(text(video.handler), "MJPG");
        EXPECT_EQ(text(video.format), "MJPG");
        // The characters '0' and '0', 0x30 each. The code is text taken as a number and not the
        // stream index 0.
        EXPECT_EQ(video.streamCode, 0x3030u);
        ASSERT_EQ(video.formatDataSize, 40u);
        EXPECT_EQ(Bytes(video.formatData, video.formatData + 40), bitmapInfo("MJPG"));

        AVIInfo const audio = p.avi.info(1);
        EXPECT_EQ(text(audio.type), "auds");
        // For audio the format is the tag held in the first two bytes of the stream format; for
        // video above it is a four-character code.
        EXPECT_EQ(audio.format, 1u);
        EXPECT_EQ(text16(audio.streamCode), "01");
        EXPECT_EQ(audio.formatDataSize, 16u);

        BYTE_FIXTURES_EXPECT_THROW(p.avi.info(2), Exceptions::IndexOutOfBounds, "Invalid AVI stream.", {});

        Chunks const chunks = p.all();
        ASSERT_EQ(chunks.size(), 3u);
        EXPECT_EQ(chunks[0], (std::make_pair(std::string("00dc"), VIDEO_FRAME)));
        EXPECT_EQ(chunks[1], (std::make_pair(std::string("01wb"), AUDIO_BLOCK)));
        EXPECT_EQ(chunks[2], (std::make_pair(std::string("00dc"), VIDEO_FRAME)));
        EXPECT_TRUE(p.reader.endOfStream());
    }
}

TEST(AVIReader, StreamCodesAreTheStreamNumbersWhateverTheStreamTypes)
{
    struct Row
    {
        char const* name;
        Bytes streams;
        unsigned int count;
        std::vector<std::string> codes;
    };
    Row const rows[] = {
        {"video, audio", videoStream() + audioStream(), 2, {"00", "01"}},
        {"audio first", audioStream() + videoStream(), 2, {"00", "01"}},
        {"two audio streams", videoStream() + audioStream() + audioStream(), 3, {"00", "01", "02"}},
        {"audio only", audioStream(), 1, {"00"}},
        // An 'idx1' whose first entries belong to other streams says nothing
        // about the numbering.
        {"idx1 of another order", audioStream() + audioStream(), 2, {"00", "01"}},
    };
    // Two entries of 16 bytes, both naming stream 01. A reader that took its numbering from the
    // index would give the first stream the wrong code.
    Bytes const idx1 = chunk("idx1", fcc("01wb") + le32(0x10) + le32(4) + le32(4) + fcc("01wb") + le32(0x10) +
                                         le32(16) + le32(4));
    for (Row const& row : rows)
        for (bool rotate : {false, true})
        {
            Parse p(aviFile(row.streams, row.count, chunk("00wb", AUDIO_BLOCK), idx1));
            // Set before initialize, as the flag must not influence the codes found while the
            // headers are parsed either.
            p.avi.rotateStreamNumberMask(rotate);
            EXPECT_EQ(p.avi.rotateStreamNumberMask(), rotate);
            ASSERT_NE(p.avi.initialize(), nullptr);
            for (unsigned int i = 0; i < row.count; ++i)
                EXPECT_EQ(text16(p.avi.info(i).streamCode), row.codes[i]) << row.name << " " << i;
        }
}

TEST(AVIReader, SuperIndexesAreKeptAndDoNotChangeTheStreamCode)
{
    // The rotate flag tells where the number stands in a chunk identifier
    // ("dc00"); the code to compare with stays the two digits.
    for (bool rotate : {false, true})
    {
        Parse p(aviFile(strl("vids", "MJPG", bitmapInfo("MJPG"), superIndex(rotate ? "dc00" : "00dc")), 1,
                        chunk(rotate ? "dc00" : "00dc", VIDEO_FRAME)));
        p.avi.rotateStreamNumberMask(rotate);
        ASSERT_NE(p.avi.initialize(), nullptr);
        unsigned int const streamCode = p.avi.info(0).streamCode;
        EXPECT_EQ(text16(streamCode), "00");
        unsigned int id = 0;
        DataIO::Chain data;
        ASSERT_TRUE(p.avi.read(id, data));
        // In "00dc" the digits are the low half of the number, in "dc00" the high half. With the
        // flag set, the identifier therefore has to be shifted down by 16 before it is compared
        // with the code.
        EXPECT_EQ(rotate ? id >> 16 : id & 0xFFFF, streamCode) << "the delivered identifier matches its stream";
    }
}

TEST(AVIReader, IndexChunksThatCannotBeKeptAreAssertions)
{
    // A stream keeps one 'indx' and the file one 'idx1'; a second is refused and does not replace
    // the first. The two middle rows vary the longs per entry and the index type, since a super
    // index needs 4 and AVI_INDEX_OF_INDEXES.
    FaultRow const rows[] = {
        {"two indx in one stream",
         aviFile(strl("vids", "MJPG", bitmapInfo("MJPG"), superIndex("00dc") + superIndex("00dc")), 1, Bytes()),
         "strm_ -> indx.get () == 0"},
        {"a standard index where a super index belongs",
         aviFile(strl("vids", "MJPG", bitmapInfo("MJPG"), superIndex("00dc", 2, 1)), 1, Bytes()),
         "strm_ -> indx -> wLongsPerEntry == 4 && strm_ -> indx -> bIndexType == AVI_INDEX_OF_INDEXES"},
        {"three longs per entry",
         aviFile(strl("vids", "MJPG", bitmapInfo("MJPG"), superIndex("00dc", 3, 0)), 1, Bytes()),
         "strm_ -> indx -> wLongsPerEntry == 4 && strm_ -> indx -> bIndexType == AVI_INDEX_OF_INDEXES"},
        {"two idx1", aviFile(videoStream(), 1, Bytes(), chunk("idx1", Bytes()) + chunk("idx1", Bytes())),
         "idx1_.get () == 0"},
    };
    expectEveryRowThrows<Exceptions::Assertion>(rows);
}

TEST(AVIReader, LeadingJunkIsPassedOverOneCallAtATime)
{
    Parse p(chunk("JUNK", ByteFixtures::hex("01 02 03 04 05 06")) + twoStreamFile());
    // The first call uses up the junk chunk and returns null; the second finds the form. A null
    // from one call therefore does not settle that the source holds no AVI file.
    EXPECT_EQ(p.avi.initialize(), nullptr);
    ASSERT_NE(p.avi.initialize(), nullptr);
    EXPECT_EQ(p.avi.info(0).type, code("vids"));
    EXPECT_EQ(p.all().size(), 3u);
}

TEST(AVIReader, WhatIsNoAVIFileIsNotParsed)
{
    struct Row
    {
        char const* name;
        Bytes file;
    };
    Row const rows[] = {
        {"empty", Bytes()},
        {"a WAVE form", riff("WAVE", chunk("fmt ", waveFormat(1)))},
        {"a bare chunk", chunk("avih", mainHeaderData(1))},
    };
    for (Row const& row : rows)
    {
        Parse p(row.file);
        EXPECT_EQ(p.avi.initialize(), nullptr) << row.name;
        // A value that no chunk sets, to show that a failed read leaves both output arguments
        // alone.
        unsigned int id = 7;
        DataIO::Chain data;
        EXPECT_FALSE(p.avi.read(id, data)) << row.name;
        EXPECT_EQ(id, 7u);
        EXPECT_TRUE(data.empty());
    }
    // A nested RIFF of another form ends the parse.
    Parse nested(riff("AVI ", list("hdrl", chunk("avih", mainHeaderData(0))) + riff("WAVE", Bytes()) +
                                  list("movi", chunk("00dc", VIDEO_FRAME))));
    // The header list before the nested form was read, but the parse stops ahead of 'movi', so no
    // header is handed out.
    EXPECT_EQ(nested.avi.initialize(), nullptr);
}

TEST(AVIReader, ZeroSizeAndOddSizeChunks)
{
    Bytes const odd = ByteFixtures::hex("01 02 03");
    // The odd chunk's pad byte counts in its list: the list closes exactly
    // after it and the 'idx1' behind the list is read as such.
    Parse p(aviFile(videoStream(), 1, chunk("00dc", Bytes()) + chunk("00dc", odd),
                    chunk("idx1", fcc("00dc") + le32(0x10) + le32(4) + le32(3))));
    ASSERT_NE(p.avi.initialize(), nullptr);
    // Kept through the first read below: an empty chunk makes read return true with no data and
    // the old identifier. Callers must look at the data before they trust the identifier.
    unsigned int id = 42;
    DataIO::Chain data;
    ASSERT_TRUE(p.avi.read(id, data));
    EXPECT_EQ(id, 42u) << "a zero-size chunk sets no identifier";
    EXPECT_TRUE(data.empty());
    ASSERT_TRUE(p.avi.read(id, data));
    EXPECT_EQ(text(id), "00dc");
    // The pad byte is skipped, not delivered: the chunk takes 8 + 3 + 1 = 12 bytes in the file and
    // hands out 3.
    EXPECT_EQ(SliceReadersTest::bytesOf(data), odd);
    EXPECT_TRUE(p.all().empty());
    EXPECT_TRUE(p.reader.endOfStream());
}

TEST(AVIReader, RecordListsAreWalkedWithoutDelivery)
{
    Parse p(aviFile(videoStream() + audioStream(), 2,
                    list("rec ", chunk("00dc", VIDEO_FRAME) + chunk("01wb", AUDIO_BLOCK)) + chunk("01wb", AUDIO_BLOCK)));
    ASSERT_NE(p.avi.initialize(), nullptr);
    Chunks const chunks = p.all();
    // The two chunks inside the 'rec ' list are passed over, leaving the 'wb' chunk directly
    // inside 'movi'.
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0].first, "01wb");
    // The closing of the 'rec ' list, then the chunk.
    EXPECT_EQ(p.trues, 2);
}

TEST(AVIReader, OpenDMLFormsFollowTheFirst)
{
    Bytes const first = riff("AVI ", list("hdrl", chunk("avih", mainHeaderData(1)) + videoStream() +
                                                       list("odml", chunk("dmlh", le32(75) + le32(0)))) +
                                         list("movi", chunk("00dc", VIDEO_FRAME)));
    // A second RIFF form directly behind the first. Its 'movi' chunks follow on in the same series
    // of reads, with no second initialize.
    Bytes const extension = riff("AVIX", list("movi", chunk("00dc", AUDIO_BLOCK) + chunk("ix00", le32(1))));
    Parse p(first + extension);
    // The count is 0 until initialize has read the 'dmlh' chunk in the header list.
    EXPECT_EQ(p.avi.totalFrames(), 0u);
    ASSERT_NE(p.avi.initialize(), nullptr);
    EXPECT_EQ(p.avi.totalFrames(), 75u);
    Chunks const chunks = p.all();
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[1], (std::make_pair(std::string("00dc"), AUDIO_BLOCK)));
    EXPECT_EQ(chunks[2].first, "ix00") << "every chunk directly inside 'movi' is delivered";
}

TEST(AVIReader, AChunkCutShortDeliversWhatThereIs)
{
    Bytes file = aviFile(videoStream(), 1, chunk("00dc", VIDEO_FRAME) + chunk("00dc", VIDEO_FRAME));
    // Takes 5 of the last frame's 8 bytes, so 3 remain for the second chunk.
    file.resize(file.size() - 5);
    Parse p(file, {100, 3, 1, 1});
    ASSERT_NE(p.avi.initialize(), nullptr);
    Chunks const chunks = p.all();
    // Stream data cut short is delivered without an exception, and the next read returns false. A
    // caller that needs whole frames has to judge the length itself.
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[1].second, Bytes(VIDEO_FRAME.begin(), VIDEO_FRAME.begin() + 3));
    unsigned int id = 0;
    DataIO::Chain data;
    EXPECT_FALSE(p.avi.read(id, data));
}

TEST(AVIReader, AFixedFieldCutShortIsNotEnoughData)
{
    Bytes file = aviFile(videoStream(), 1, Bytes());
    // The RIFF header with its type, the LIST header with its type, the chunk header, then 20 of
    // the 56 bytes of the main header.
    file.resize(12 + 12 + 8 + 20); // inside the 'avih' fields
    Parse p(file);
    BYTE_FIXTURES_EXPECT_THROW(p.avi.initialize(), Exceptions::NotEnoughData,
                               "Not enough data to read from the source", {});
}

TEST(AVIReader, LengthsThatDoNotFitTheirParentsAreInvalidFormat)
{
    // Complete and valid headers, so that the row using them gets as far as the 'idx1' behind
    // 'movi'.
    Bytes const hdrl = list("hdrl", chunk("avih", mainHeaderData(1)) + videoStream());
    // Sizes are checked against what the parent has left before anything is read. The sums need
    // more than 32 bits: a chunk size of 0xFFFFFFFF plus 8 would wrap to 7 and pass against the 12
    // bytes left in its list. Chunks with fixed fields must also hold at least those fields, such
    // as 56 bytes for a main header.
    FaultRow const rows[] = {
        {"a form shorter than its type", fcc("RIFF") + le32(3) + fcc("AVI "), "size >= 4: AVI list shorter than its type"},
        {"a list shorter than its type", riff("AVI ", fcc("LIST") + le32(2) + fcc("hdrl") + Bytes(8, 0)),
         "size >= 4: AVI list shorter than its type"},
        {"a list larger than its parent",
         riff("AVI ", fcc("LIST") + le32(0xFFFFFFF0) + fcc("hdrl") + chunk("avih", mainHeaderData(1))),
         "n + 12 <= remaining: AVI list larger than what remains of its parent"},
        {"a chunk larger than its list",
         riff("AVI ", list("hdrl", rawChunk("strn", 0xFFFFFFFF, Bytes(4, 0)))),
         "size + 8 <= remaining: AVI chunk larger than what remains of its list"},
        {"a chunk header larger than what remains", riff("AVI ", list("hdrl", Bytes{'J', 'U', 'N', 'K'})),
         "remaining >= 8: AVI chunk header larger than what remains of its list"},
        {"a short main header", riff("AVI ", list("hdrl", chunk("avih", Bytes(48, 0)))),
         "size >= 56: AVI main header chunk shorter than its fields"},
        {"a short stream header", riff("AVI ", list("hdrl", list("strl", chunk("strh", Bytes(48, 0))))),
         "size >= 56: AVI stream header chunk shorter than its fields"},
        {"a short super index", riff("AVI ", list("hdrl", list("strl", chunk("indx", Bytes(8, 0))))),
         "size >= 12: AVI index chunk shorter than its header"},
        {"a short OpenDML header", riff("AVI ", list("hdrl", list("odml", chunk("dmlh", Bytes(2, 0))))),
         "size >= 4: AVI OpenDML header chunk shorter than its frame count"},
        // The form claims 4 GiB: the kept chunks may claim as much and still
        // fit it, yet the file ends first.
        {"a format beyond the file",
         fcc("RIFF") + le32(0xFFFFFFF0) + fcc("AVI ") + fcc("LIST") + le32(0xFFFF0000) + fcc("hdrl") +
             fcc("LIST") + le32(0xFFF00000) + fcc("strl") + fcc("strf") + le32(0xFFE00000) + Bytes(10, 0),
         "bytes.data_size () == size: AVI chunk runs past the end of the file"},
        {"an idx1 beyond the file",
         fcc("RIFF") + le32(0xFFFFFFF0) + fcc("AVI ") + hdrl + list("movi", Bytes()) + fcc("idx1") +
             le32(0x7FFFFFF0) + Bytes(32, 0),
         "bytes.data_size () == size: AVI chunk runs past the end of the file"},
    };
    expectEveryRowThrows<Exceptions::InvalidFormat>(rows);
}

TEST(AVIReader, StreamFormatsTooShortForWhatInfoReports)
{
    // One byte of format passes initialize and fails in info, because the format is stored as it
    // comes and its length is judged when a stream is asked for.
    Parse audio(aviFile(strl("auds", "\0\0\0\0", Bytes{1}), 1, Bytes()));
    ASSERT_NE(audio.avi.initialize(), nullptr);
    BYTE_FIXTURES_EXPECT_THROW(
        audio.avi.info(0), Exceptions::InvalidFormat,
        "strf.size () >= 2: AVI audio stream format holds no format tag",
        {});

    // One byte short of the 40 that a bitmap header takes. This check is an assertion, unlike the
    // InvalidFormat for audio above.
    Parse video(aviFile(strl("vids", "MJPG", Bytes(39, 0)), 1, Bytes()));
    ASSERT_NE(video.avi.initialize(), nullptr);
    BYTE_FIXTURES_EXPECT_THROW(video.avi.info(0), Exceptions::Assertion,
                               "impl_ -> strms_ [counter] -> strf.size () >= sizeof (AviBitMapInfoHeader)", {});

    // Other types report no format; a stream without 'strf' has no format data.
    Parse other(aviFile(list("strl", chunk("strh", streamHeaderData("iavs", "dvsd"))) +
                            list("strl", chunk("strh", streamHeaderData("txts", "abcd"))),
                        2, Bytes()));
    ASSERT_NE(other.avi.initialize(), nullptr);
    // For an 'iavs' stream the handler code is reported as the format. The 'txts' stream has a
    // handler too, but its format stays 0.
    EXPECT_EQ(text(other.avi.info(0).format), "dvsd");
    EXPECT_EQ(other.avi.info(1).format, 0u);
    // Null with a size of 0, so callers must check the size before they read the format data.
    EXPECT_EQ(other.avi.info(1).formatData, nullptr);
    EXPECT_EQ(other.avi.info(1).formatDataSize, 0u);
}

TEST(AVIReader, ChunksInsideMoviAreDataWhateverTheirCodes)
{
    // Header codes inside 'movi' are stream data: delivered whole, read once,
    // and no header, format, index or frame count changes.
    Bytes const data = ByteFixtures::hex("0f 0e 0d 0c 0b 0a 09 08 07 06 05 04");
    // At 12 bytes, the 'avih' chunk would be refused as too short if it were parsed as a header,
    // so its delivery shows that the code was not acted on.
    Bytes const movi = chunk("avih", data) + chunk("strf", data) + chunk("indx", data) + chunk("idx1", data) +
                       chunk("dmlh", data) + chunk("00dc", VIDEO_FRAME);
    Parse p(aviFile(videoStream(), 1, movi, chunk("idx1", fcc("00dc") + le32(0x10) + le32(4) + le32(8))));
    AviMainHeader const* header = p.avi.initialize();
    ASSERT_NE(header, nullptr);
    // A copy by value. The header pointer refers to what the reader keeps, so comparing through it
    // alone would not reveal a change.
    AviMainHeader const before = *header;
    Chunks const chunks = p.all();
    // Stops the test on a wrong count, since the lines below index up to chunk 5.
    ASSERT_EQ(chunks.size(), 6u) << "the 'idx1' behind 'movi' is no second one";
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(chunks[i].second, data) << chunks[i].first;
    EXPECT_EQ(chunks[5], (std::make_pair(std::string("00dc"), VIDEO_FRAME)));
    EXPECT_EQ(std::memcmp(header, &before, sizeof before), 0);
    // The 'dmlh' inside 'movi' held nonzero bytes, so a count of 0 means they were not taken for a
    // frame count.
    EXPECT_EQ(p.avi.totalFrames(), 0u);
    AVIInfo const video = p.avi.info(0);
    // Still the format from the header list; the 'strf' inside 'movi' did not replace it.
    EXPECT_EQ(Bytes(video.formatData, video.formatData + video.formatDataSize), bitmapInfo("MJPG"));
    EXPECT_TRUE(p.reader.endOfStream());
}
