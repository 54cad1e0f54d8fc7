// The seeker over the corpus files that carry an index table: every edit
// unit's byte offset against the offset of its first element, found by an
// independent walk of the body's KLVs (key, BER length, value), and the GOP
// answers of the long-GOP file against its known structure.

#include <Kavrel/MXFIO/Reading/ContentStorageProfile.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/MXFIO/Seeking/Seeker.h>
#include <Kavrel/Packs/PartitionPack.h>

#include "../Reading/ReadingFixtures.h"
#include "CorpusWalk.h"
#include "MiniJson.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Kavrel;
using CorpusWalk::Bytes;

namespace
{

unsigned long long berLength(Bytes const& b, std::size_t at, std::size_t& width)
{
    unsigned char const first = b.at(at);
    if (first < 0x80)
    {
        width = 1;
        return first;
    }
    width = 1 + (first & 0x7f);
    unsigned long long value = 0;
    for (std::size_t i = 1; i < width; ++i)
        value = (value << 8) | b.at(at + i);
    return value;
}

bool isFill(Bytes const& b, std::size_t at)
{
    static unsigned char const prefix[4] = {0x06, 0x0e, 0x2b, 0x34};
    static unsigned char const tail[8] = {0x03, 0x01, 0x02, 0x10, 0x01, 0x00, 0x00, 0x00};
    for (int i = 0; i < 4; ++i)
        if (b.at(at + i) != prefix[i])
            return false;
    for (int i = 0; i < 8; ++i)
        if (b.at(at + 8 + i) != tail[i])
            return false;
    return b.at(at + 4) == 0x01 && b.at(at + 5) == 0x01;
}

/// One KLV of a body: its file offset, stream offset and total length.
struct Element
{
    Bytes key;
    unsigned long long fileOffset;
    unsigned long long streamOffset;
    unsigned long long klvLength;
    unsigned long long valueLength;
};

/// The non-fill KLVs of the container's bodies, walked from each body
/// start: after the pack, the one fill item that may follow it, and the
/// header metadata and index table as the pack counts them.
std::vector<Element> bodyElements(Bytes const& file, MiniJson::Value const& partitions, unsigned int bodySID,
                                  std::vector<unsigned long long>& bodyStarts)
{
    std::vector<Element> result;
    for (std::size_t i = 0; i < partitions.size(); ++i)
    {
        MiniJson::Value const& p = partitions[i];
        if (p["bodySID"].asUInt() != bodySID)
            continue;
        std::size_t at = p["offset"].asUInt();
        std::size_t width = 0;
        unsigned long long length = berLength(file, at + 16, width);
        at += 16 + width + length;
        if (isFill(file, at))
        {
            length = berLength(file, at + 16, width);
            at += 16 + width + length;
        }
        std::size_t const bodyStart = at + p["headerByteCount"].asUInt() + p["indexByteCount"].asUInt();
        bodyStarts.push_back(bodyStart);
        std::size_t const end = i + 1 < partitions.size() ? partitions[i + 1]["offset"].asUInt() : file.size();
        for (at = bodyStart; at < end;)
        {
            length = berLength(file, at + 16, width);
            if (!isFill(file, at))
                result.push_back(Element{Bytes(file.begin() + at, file.begin() + at + 16), at,
                                         at - bodyStart + p["bodyOffset"].asUInt(), 16 + width + length, length});
            at += 16 + width + length;
        }
    }
    return result;
}

std::string keyText(Bytes const& key)
{
    return CorpusWalk::dotted(key.data());
}

typedef Templates::SharedPtr<MXFIO::ContentStorageProfile> ProfilePtr;

// Worked out by hand from the files' bytes: the body start (file offset of
// the first byte after the body partition's pack, its fill item, header
// metadata and index table) and the stream offsets of the first edit units,
// each the distance from the body start to the edit unit's first element.
struct HandWorked
{
    char const* file;
    unsigned long long bodyStart;
    std::vector<unsigned long long> firstEditUnits;
};

HandWorked const HAND_WORKED[] = {
    // Body partition at 6144: a pack of 156 bytes and a fill item of 356 to
    // 6656; the system item of each content package comes first.
    {"ffmpeg_op1a_2997_intra_pcm.mxf", 6656, {0, 12288, 26624, 42496}},
    // Body partition at 16384: a pack of 140 bytes, no fill; one JPEG 2000
    // picture element per edit unit (1964 + 20, 1296 + 20, ...).
    {"asdcp_rgba_j2k_frame_vbe_24eu.mxf", 16524, {0, 1984, 3300, 5285}},
    // Body partition at 5120: a pack of 124 bytes and a fill item of 388 to
    // 5632; the one picture element (a key, a 9-byte BER length and the
    // 458752 bytes the constant byte count gives) starts the body.
    {"ffmpeg_opatom_dnxhd_1frame.mxf", 5632, {0}},
};

TEST(SeekingCorpus, EveryEditUnitStartsAtItsFirstElement)
{
    CorpusWalk::Corpus corpus;
    if (!corpus.available())
        GTEST_SKIP() << "no corpus";
    int checked = 0;
    int handChecked = 0;
    for (std::size_t f = 0; f < corpus.manifest().size(); ++f)
    {
        MiniJson::Value const& entry = corpus.manifest()[f];
        MiniJson::Value const& segments = entry["indexSegments"];
        if (segments.size() == 0)
            continue;
        std::string const name = entry["file"].asString();
        SCOPED_TRACE(name);
        Bytes const file = CorpusWalk::fileBytes(corpus.path(entry));
        unsigned int const bodySID = static_cast<unsigned int>(segments[0]["bodySID"].asUInt());
        unsigned int const indexSID = static_cast<unsigned int>(segments[0]["indexSID"].asUInt());
        std::vector<unsigned long long> bodyStarts;
        std::vector<Element> const elements = bodyElements(file, entry["partitions"], bodySID, bodyStarts);
        ASSERT_FALSE(elements.empty());

        // Every essence element the manifest lists is met by the walk, the
        // first of each track where the manifest has it.
        MiniJson::Value const& essence = entry["essence"];
        for (auto const& track : essence.members())
        {
            unsigned long long count = 0;
            unsigned long long first = ~0ull;
            for (Element const& e : elements)
                if (keyText(e.key) == track.first)
                {
                    first = std::min(first, e.fileOffset);
                    ++count;
                }
            EXPECT_EQ(track.second["elements"].asUInt(), count) << track.first;
            EXPECT_EQ(track.second["firstOffset"].asUInt(), first) << track.first;
        }

        // Edit units begin where the key of the first element comes again.
        std::vector<Element> editUnits;
        for (Element const& e : elements)
            if (e.key == elements.front().key)
                editUnits.push_back(e);

        ReadingFixtures::CountingSource source(file);
        MXFIO::Reader2 reader(source, Kavrel::MetaMetadata::standardDictionary(), 65536);
        MXFIO::Seeker seeker(reader, true, bodySID, indexSID, false, ProfilePtr());
        long long const duration = seeker.getDurationFromIndexTable();
        bool const clipWrapped = editUnits.size() == 1 && elements.size() == 1 && duration != 1;
        unsigned long long offset = 0;
        if (!clipWrapped)
        {
            for (std::size_t i = 0; i < editUnits.size(); ++i)
            {
                ASSERT_TRUE(seeker.byteOffsetForEditUnit(static_cast<long long>(i), offset)) << i;
                EXPECT_EQ(editUnits[i].streamOffset, offset) << i;
            }
            if (duration > 0)
            {
                EXPECT_EQ(static_cast<long long>(editUnits.size()), duration);
            }
        }
        else
        {
            // One element holds every edit unit: the first starts with it
            // (a constant byte count counts from the element's key; the
            // entries of the one clip-wrapped VBE file point past its key
            // and 8-byte BER length, at the value), and the edit units
            // follow one another inside it.
            ASSERT_TRUE(seeker.byteOffsetForEditUnit(0, offset));
            unsigned long long const valueStart =
                editUnits[0].streamOffset + editUnits[0].klvLength - editUnits[0].valueLength;
            bool const constant = segments[0]["editUnitByteCount"].asUInt() != 0;
            EXPECT_EQ(constant ? editUnits[0].streamOffset : valueStart, offset);
            unsigned long long previous = offset;
            long long const last = duration > 0 ? duration : 1;
            for (long long i = 1; i < last; ++i)
            {
                ASSERT_TRUE(seeker.byteOffsetForEditUnit(i, offset)) << i;
                EXPECT_GT(offset, previous) << i;
                EXPECT_LT(offset, editUnits[0].streamOffset + editUnits[0].klvLength) << i;
                previous = offset;
            }
            if (constant)
            {
                // The constant-size edit units fill the value exactly.
                unsigned long long const size = segments[0]["editUnitByteCount"].asUInt();
                long long const count = static_cast<long long>(editUnits[0].valueLength / size);
                EXPECT_EQ(0u, editUnits[0].valueLength % size);
                ASSERT_TRUE(seeker.byteOffsetForEditUnit(count - 1, offset));
                EXPECT_EQ(editUnits[0].valueLength, offset - editUnits[0].streamOffset + size);
            }
        }
        for (HandWorked const& h : HAND_WORKED)
            if (name == h.file)
            {
                EXPECT_EQ(h.bodyStart, bodyStarts.front());
                for (std::size_t i = 0; i < h.firstEditUnits.size(); ++i)
                {
                    ASSERT_TRUE(seeker.byteOffsetForEditUnit(static_cast<long long>(i), offset));
                    EXPECT_EQ(h.firstEditUnits[i], offset) << i;
                    EXPECT_EQ(h.firstEditUnits[i], editUnits[i].streamOffset) << i;
                }
                ++handChecked;
            }
        // The partition found for each edit unit's offset holds it.
        ASSERT_TRUE(seeker.byteOffsetForEditUnit(static_cast<long long>(editUnits.size() - 1), offset));
        MXFIO::Partition* holder = seeker.partitionContainingRelativeOffset(offset, editUnits.size() - 1);
        ASSERT_NE(nullptr, holder);
        EXPECT_EQ(bodySID, holder->partitionPack().bodySID());
        ++checked;
    }
    EXPECT_EQ(12, checked);
    EXPECT_EQ(3, handChecked);
}

// Stored order I B B P B B ... with GOPs at 0 (closed), 10 and 22 (open):
// the shown edit unit of each, the key frame to decode from and the GOP's
// closedness agree with the structure the GOP tests work out for this file.
TEST(SeekingCorpus, LongGOPAnswers)
{
    CorpusWalk::Corpus corpus;
    if (!corpus.available())
        GTEST_SKIP() << "no corpus";
    Bytes const file = CorpusWalk::fileBytes(corpus.directory() + "/ffmpeg_op1a_mpeg2_longgop_pcm_25eu.mxf");
    ReadingFixtures::CountingSource source(file);
    MXFIO::Reader2 reader(source, Kavrel::MetaMetadata::standardDictionary(), 65536);
    MXFIO::Seeker seeker(reader, true, 1, 2, false, ProfilePtr());
    ASSERT_TRUE(seeker.containsFramePredictionInformation());
    // Display minus stored position of each stored entry, as the GOP tests
    // work it out for this file: the inverse temporal offset.
    std::vector<int> const displayOffsets = {0,  2, -1, -1, 2, -1, -1, 2, -1, -1, 2, -1, -1,
                                             2, -1, -1, 2,  -1, -1, 2, -1, -1, 2, -1, -1};
    for (long long e = 0; e < 25; ++e)
    {
        // Temporal offsets +1, +1, -2 in every group of three after the first.
        int const temporalOffset = e == 0 ? 0 : ((e - 1) % 3 == 2 ? -2 : 1);
        long long position = 0;
        ASSERT_TRUE(seeker.seekPosition(e, position)) << e;
        EXPECT_EQ(temporalOffset, position - e) << e;
        signed char to = 0, kfo = 0, ito = 0;
        unsigned char flags = 0;
        unsigned short ref = 0;
        bool closed = false;
        ASSERT_TRUE(seeker.fillEditUnitData(e, to, flags, kfo, ito, ref, closed)) << e;
        EXPECT_EQ(temporalOffset, to) << e;
        EXPECT_EQ(displayOffsets[static_cast<std::size_t>(e)], ito) << e;
        EXPECT_EQ(e < 10, closed) << e;
        bool const gopStart = e == 0 || e == 10 || e == 22;
        EXPECT_EQ(gopStart, (flags & 0x30) == 0) << e;
        // Decoding starts at a GOP start at or before the shown edit unit.
        ASSERT_TRUE(seeker.seekToRandomAccessPosition(e, position)) << e;
        EXPECT_TRUE(position == 0 || position == 10 || position == 22) << e << " " << position;
        EXPECT_LE(position, e + temporalOffset) << e;
    }
    long long position = 0;
    ASSERT_TRUE(seeker.seekToRandomAccessPosition(0, position));
    EXPECT_EQ(0, position);
    ASSERT_TRUE(seeker.seekToRandomAccessPosition(4, position));
    EXPECT_EQ(0, position);
}

} // namespace
