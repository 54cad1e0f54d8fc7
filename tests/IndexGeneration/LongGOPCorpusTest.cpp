// The index of a real long-GOP MPEG-2 file generated again from its own
// essence: package starts and sound slice offsets from its KLVs, picture
// coding types and temporal references from the MPEG-2 picture headers, the
// index flags from its own index entries. The generated segment must equal
// the file's own VBE segment entry by entry, and byte for byte but for the
// InstanceUID.

#include "GenerationSupport.h"

#include <fstream>
#include <iterator>

using namespace Generation;

namespace
{

std::string const FILE_NAME = "ffmpeg_op1a_mpeg2_longgop_pcm_25eu.mxf";

Bytes const SYSTEM_PACK = hex("06 0e 2b 34 02 05 01 01 0d 01 03 01 04 01 01 00");
Bytes const PICTURE = hex("06 0e 2b 34 01 02 01 01 0d 01 03 01 15 01 05 00");
Bytes const SOUND = hex("06 0e 2b 34 01 02 01 01 0d 01 03 01 16 01 03 00");

struct Klv
{
    std::size_t offset;
    Bytes key;
    std::size_t valueOffset;
    std::size_t length;
};

std::vector<Klv> walk(Bytes const& file)
{
    std::vector<Klv> klvs;
    std::size_t p = 0;
    while (p + 17 <= file.size())
    {
        Klv k;
        k.offset = p;
        k.key.assign(file.begin() + p, file.begin() + p + 16);
        unsigned char const first = file[p + 16];
        std::size_t width = 1;
        std::size_t length = first;
        if (first & 0x80)
        {
            width = 1 + (first & 0x7f);
            length = 0;
            for (std::size_t i = 1; i < width; ++i)
                length = (length << 8) | file[p + 16 + i];
        }
        k.valueOffset = p + 16 + width;
        k.length = length;
        if (k.valueOffset + length > file.size())
            break;
        klvs.push_back(k);
        p = k.valueOffset + length;
    }
    return klvs;
}

struct Picture
{
    int codingType; // 1 I, 2 P, 3 B
    int temporalReference;
};

// The first picture header of an MPEG-2 video element.
Picture pictureOf(Bytes const& file, Klv const& element)
{
    for (std::size_t i = element.valueOffset; i + 6 <= element.valueOffset + element.length; ++i)
        if (file[i] == 0 && file[i + 1] == 0 && file[i + 2] == 1 && file[i + 3] == 0)
            return Picture{(file[i + 5] >> 3) & 7, (file[i + 4] << 2) | (file[i + 5] >> 6)};
    ADD_FAILURE() << "no picture header in the element at " << element.offset;
    return Picture{0, 0};
}

} // namespace

TEST(LongGOPCorpus, GeneratedIndexEqualsTheFilesOwnSegment)
{
    std::ifstream in(std::string(KAVREL_CORPUS_DIR) + "/" + FILE_NAME, std::ios::binary);
    if (!in)
        GTEST_SKIP() << "corpus file missing: " << FILE_NAME;
    Bytes const file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Klv> const klvs = walk(file);

    // The file's own segment, read by the library.
    Bytes fileSegment;
    for (Klv const& k : klvs)
        if (k.key == segmentKey())
            fileSegment.assign(file.begin() + k.offset, file.begin() + k.valueOffset + k.length);
    auto own = readSegments(fileSegment);
    ASSERT_EQ(own.size(), 1u);
    IT::IndexTableSegment const& reference = *own[0];
    ASSERT_EQ(reference.indexEntryCount(), 25u);

    // The packages: system item, picture, sound, each KAG-aligned.
    struct Package
    {
        std::size_t start;
        std::size_t sound;
        Picture picture;
    };
    std::vector<Package> packages;
    for (Klv const& k : klvs)
    {
        if (k.key == SYSTEM_PACK)
            packages.push_back(Package{k.offset, 0, Picture{0, 0}});
        else if (k.key == PICTURE && !packages.empty())
            packages.back().picture = pictureOf(file, k);
        else if (k.key == SOUND && !packages.empty())
            packages.back().sound = k.offset;
    }
    ASSERT_EQ(packages.size(), 25u);

    // The layout as the engine would give it: a 512-byte system item, the
    // pictures with temporal dependencies, the sound CBE in 23 KAGs.
    Layout layout = layoutOf({fixedElement(512), variableElement(true), fixedElement(11776, 11520)});
    auto generator = generatorFor(layout, MX::INDEX_TABLE_SEGMENT_TYPE_AUTO, 1, 1);
    GC::IndexEntryBuilder builder;
    builder.indexTableGenerator(generator.get());
    EXPECT_EQ(writePartition(*generator, false).counted, 0u); // header
    EXPECT_EQ(writePartition(*generator, false).counted, 0u); // body, before its essence
    EXPECT_EQ(generator->indexSegmentType(), MX::INDEX_TABLE_SEGMENT_TYPE_VBE);

    std::size_t const streamStart = packages.front().start;
    for (std::size_t n = 0; n < packages.size(); ++n)
    {
        Package const& p = packages[n];
        unsigned char const flags = reference.indexEntry(static_cast<unsigned int>(n)).flags();
        // The coding type the essence gives agrees with the file's flags.
        int const prediction = flags & 0x30;
        EXPECT_EQ(p.picture.codingType == 1 ? 0 : p.picture.codingType == 2 ? 0x20 : 0x30, prediction) << n;

        builder.prepareNewEntry(p.start - streamStart);
        unsigned int sliceOffset = static_cast<unsigned int>(p.sound - p.start);
        builder.processAnalyzerIndexEntrySliceOffset(false, 0, sliceOffset); // system item
        builder.processAnalyzerIndexEntry(n, false, 0x80, 0);
        builder.processAnalyzerIndexEntrySliceOffset(true, 0, sliceOffset); // picture, then its fill
        builder.processAnalyzerIndexEntry(n, true, flags, static_cast<signed char>(p.picture.temporalReference));
        builder.processAnalyzerIndexEntrySliceOffset(false, 0, sliceOffset); // sound
        builder.appendIndexEntry();
        generator->currentContentInfo(n + 1, 0);
    }
    Partition footer = writePartition(*generator, true);
    ASSERT_EQ(footer.segments.size(), 1u);
    IT::IndexTableSegment const& generated = *footer.segments[0];

    EXPECT_EQ(generated.indexStartPosition().value(), 0);
    EXPECT_EQ(generated.indexDuration().value(), 25);
    EXPECT_EQ(deltasOf(generated), deltasOf(reference));
    ASSERT_EQ(generated.indexEntryCount(), reference.indexEntryCount());
    for (unsigned int i = 0; i < reference.indexEntryCount(); ++i)
    {
        IT::IndexEntry const& g = generated.indexEntry(i);
        IT::IndexEntry const& r = reference.indexEntry(i);
        EXPECT_EQ(g.streamOffset(), r.streamOffset()) << i;
        EXPECT_EQ(g.flags(), r.flags()) << i;
        EXPECT_EQ(int(g.keyFrameOffset()), int(r.keyFrameOffset())) << i;
        EXPECT_EQ(int(g.temporalOffset()), int(r.temporalOffset())) << i;
        ASSERT_EQ(g.sliceOffsetCount(), 1u) << i;
        EXPECT_EQ(g.sliceOffset(0), r.sliceOffset(0)) << i;
    }

    // Byte for byte, with the file's InstanceUID in place of ours.
    Bytes expected = fileSegment;
    Bytes const uuid = uuidOf(generated);
    std::copy(uuid.begin(), uuid.end(), expected.begin() + 24);
    EXPECT_EQ(toHex(footer.bytes), toHex(expected));
}
