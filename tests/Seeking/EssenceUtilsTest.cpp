// Track numbers and element keys, the partition holding a stream offset
// (forward and backward walks, the RIP bisection) and container sizes.

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/MXFIO/Reading/EssenceUtils.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/Metadata/Structural/DataDefinitionULs.h>
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/Types/UInt32.h>

#include <gtest/gtest.h>

#include "SeekingFixtures.h"

using namespace Kavrel;
using namespace ReadingFixtures;

namespace
{

// Checks the conversion between track numbers and element keys, the search for the partition that
// holds a stream offset, and the size computed for an essence container. Most tests shape a file
// with bodies(), build it in memory, open it with a Reader or Reader2 and compare the BodyOffset
// of the partition found. Calls over a plain Reader exercise the forward walk. Calls over a
// Reader2 pass one more flag, true for a file that is still growing, and exercise the backward
// walk.
std::string keyHex(KLV::Key const& key)
{
    Bytes b;
    for (int i = 0; i < 16; ++i)
        b.push_back(key[i]);
    return ByteFixtures::toHex(b);
}

TEST(EssenceUtils, TrackNumbersAndElementKeys)
{
    // The four bytes of the track number become the last four bytes of the key, so 0x15010501 ends
    // it with 15 01 05 01.
    KLV::Key const picture = MXFIO::trackNumber2Key(Types::UInt32(0x15010501u));
    EXPECT_EQ(ByteFixtures::toHex(hex("06 0e 2b 34 01 02 01 01 0d 01 03 01 15 01 05 01")), keyHex(picture));
    EXPECT_EQ(0x15010501u, MXFIO::key2TrackNumber(picture));
    // A track number starting with 04 also changes the fifth and sixth bytes of the key: 02 05
    // here, 01 02 for the picture above.
    KLV::Key const system = MXFIO::trackNumber2Key(Types::UInt32(0x04010100u));
    EXPECT_EQ(ByteFixtures::toHex(hex("06 0e 2b 34 02 05 01 01 0d 01 03 01 04 01 01 00")), keyHex(system));
    // This key differs from both keys above in its earlier bytes too, which shows that the way
    // back depends on the last four bytes alone.
    Bytes other = hex("06 0e 2b 34 02 53 01 01 0d 01 02 01 01 10 01 00");
    EXPECT_EQ(0x01100100u, MXFIO::key2TrackNumber(KLV::Key(other.data())));
}

TEST(EssenceUtils, EssenceDataDefinitions)
{
    using Metadata::Structural::DataDefinitionULs;
    EXPECT_TRUE(MXFIO::isDataDefinitionEssence(DataDefinitionULs::picture()));
    EXPECT_TRUE(MXFIO::isDataDefinitionEssence(DataDefinitionULs::audio()));
    EXPECT_TRUE(MXFIO::isDataDefinitionEssence(DataDefinitionULs::data()));
    // Timecode has a data definition as well but is not essence, so the predicate has to tell it
    // from the three above.
    EXPECT_FALSE(MXFIO::isDataDefinitionEssence(DataDefinitionULs::timecode12MInactive()));
}

/// A header, body partitions of BodySID 1 with the given body sizes (a
/// partition of BodySID 3 after the first when interleaved), and a footer.
std::vector<PartitionShape> bodies(std::vector<std::size_t> const& sizes, bool interleaved = false)
{
    std::vector<PartitionShape> parts(1);
    parts[0].kind = HEADER;
    // Each BodySID counts its own stream offsets, so the interleaved partitions need a second
    // counter and leave the offsets of BodySID 1 unchanged.
    unsigned long long bodyOffset = 0;
    unsigned long long otherOffset = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i)
    {
        PartitionShape p;
        p.bodySID = 1;
        p.bodyOffset = bodyOffset;
        // A size of 0 leaves the partition without a body while keeping its BodySID. The next
        // partition then gets the same BodyOffset, since the sum does not grow.
        if (sizes[i] != 0)
            p.body = essence(sizes[i]);
        bodyOffset += sizes[i];
        parts.push_back(p);
        if (interleaved)
        {
            PartitionShape o;
            o.bodySID = 3;
            o.bodyOffset = otherOffset;
            o.body = essence(50, 2);
            otherOffset += 50;
            parts.push_back(o);
        }
    }
    PartitionShape footer;
    footer.kind = FOOTER;
    parts.push_back(footer);
    return parts;
}

unsigned long long bodyOffsetOf(MXFIO::Partition* p)
{
    // Null maps to the largest 64-bit value, so the case tables can hold "no partition" in the
    // same column as real offsets.
    return p == nullptr ? ~0ull : p->partitionPack().bodyOffset();
}

TEST(EssenceUtils, ForwardWalkCoversEachBodyAndOnePastTheLastByteOfTheFile)
{
    std::vector<PartitionShape> parts = bodies({100, 200, 300});
    parts.pop_back(); // the last body partition ends the file
    OpenedWith<MXFIO::Reader> f(build(parts, false));
    struct Case
    {
        // The bodies hold 0..99, 100..299 and 300..599. Offset 600 equals the total and still
        // gives the last partition, because no partition follows to bound it; 601 gives none.
        unsigned long long offset;
        unsigned long long expected;
    } const cases[] = {{0, 0}, {99, 0}, {100, 100}, {299, 100}, {300, 300}, {599, 300}, {600, 300}, {601, ~0ull}};
    for (Case const& c : cases)
        EXPECT_EQ(c.expected, bodyOffsetOf(MXFIO::partitionContainingRelativeOffset(f.reader, 1, c.offset)))
            << c.offset;
    EXPECT_EQ(nullptr, MXFIO::partitionContainingRelativeOffset(f.reader, 9, 0));
    EXPECT_EQ(600u, MXFIO::containerSize(f.reader, 1));
    // An unknown BodySID has size 0 on the forward walk, whereas the backward walk raises an error
    // for it (see ContainerSizeErrors).
    EXPECT_EQ(0u, MXFIO::containerSize(f.reader, 9));
}

TEST(EssenceUtils, ForwardWalkStopsAtAnEmptyBodyUnlessTheOffsetIsItsBodyOffset)
{
    // Both body partitions have BodyOffset 0. Offset 50 would fall within the 100 bytes of the
    // second, but the walk ends at the empty first one and gives null.
    OpenedWith<MXFIO::Reader> f(build(bodies({0, 100}), false));
    EXPECT_EQ(0u, bodyOffsetOf(MXFIO::partitionContainingRelativeOffset(f.reader, 1, 0)));
    EXPECT_EQ(nullptr, MXFIO::partitionContainingRelativeOffset(f.reader, 1, 50));
}

TEST(EssenceUtils, BackwardWalkWithAndWithoutRIPAgree)
{
    for (bool withRIP : {false, true})
        for (bool interleaved : {false, true})
        {
            OpenedWith<MXFIO::Reader2> f(build(bodies({100, 200, 0, 300, 400}, interleaved), withRIP));
            if (withRIP)
            {
                // The partitions are found through the RIP only once it is loaded; both settings
                // must give the same answers. ASSERT ends the test here, as the cases below would
                // otherwise not cover the RIP at all.
                ASSERT_TRUE(f.reader.loadRIP());
            }
            struct Case
            {
                // The sizes 100, 200, 0, 300 and 400 give the BodyOffsets 0, 100, 300, 300 and
                // 600. The empty partition shares 300 with its successor, so the expected value
                // 300 does not tell the two apart. Offset 1000 gives none, since here the footer
                // bounds the last body.
                unsigned long long offset;
                unsigned long long expected;
            } const cases[] = {{0, 0}, {99, 0}, {100, 100}, {299, 100}, {300, 300}, {599, 300}, {600, 600},
                               {999, 600}, {1000, ~0ull}};
            for (Case const& c : cases)
                EXPECT_EQ(c.expected,
                          bodyOffsetOf(MXFIO::partitionContainingRelativeOffset(f.reader, 1, c.offset, false)))
                    << c.offset << " rip " << withRIP << " interleaved " << interleaved;
            EXPECT_EQ(1000u, MXFIO::containerSize(f.reader, 1, false));
        }
}

TEST(EssenceUtils, BackwardWalkOnAGrowingFileHasNoUpperBound)
{
    std::vector<PartitionShape> parts = bodies({100, 200});
    parts.pop_back();
    OpenedWith<MXFIO::Reader2> f(build(parts, false));
    // Two steps from the header load both body partitions. The backward walk starts from the last
    // partition the reader has loaded, so the next line makes sure that this is the second body.
    MXFIO::Partition* last = f.reader.nextPartition(f.reader.nextPartition(f.reader.headerPartition()));
    ASSERT_EQ(last, f.reader.lastLoadedPartition());
    EXPECT_EQ(last, MXFIO::partitionContainingRelativeOffset(f.reader, 1, 100, true));
    // The second body holds 100..299, but while the file grows its end is open, so an offset far
    // beyond the bytes present still belongs to it.
    EXPECT_EQ(last, MXFIO::partitionContainingRelativeOffset(f.reader, 1, 1u << 30, true));
    EXPECT_EQ(300u, MXFIO::containerSize(f.reader, 1, true));
}

TEST(EssenceUtils, WithoutAnyPartitionTheBackwardWalkFails)
{
    // Sixty-four zero bytes contain no partition pack. Each walk fails at its own starting point:
    // the backward one reports the footer, the forward one the header.
    OpenedWith<MXFIO::Reader2> f(Layout{Bytes(64, 0), {}, 0});
    READING_EXPECT_THROW_MESSAGE(MXFIO::partitionContainingRelativeOffset(f.reader, 1, 0, true),
                                 Exceptions::InvalidFormat,
                                 "currentPartition != 0: Could not find footer partition.");
    OpenedWith<MXFIO::Reader> plain(Layout{Bytes(64, 0), {}, 0});
    READING_EXPECT_THROW_MESSAGE(MXFIO::partitionContainingRelativeOffset(plain.reader, 1, 0),
                                 Exceptions::InvalidFormat,
                                 "currentPartition != 0: Could not find header partition.");
}

TEST(EssenceUtils, ContainerSizeErrors)
{
    OpenedWith<MXFIO::Reader2> f(build(bodies({100}), false));
    READING_EXPECT_THROW_MESSAGE(MXFIO::containerSize(f.reader, 9, false), Exceptions::InvalidFormat,
                                 "lastBodyPartition != 0: Unable to find a partition with the requested BodySID.");
    // A body that starts beyond the next partition.
    std::vector<PartitionShape> parts = bodies({100});
    // Index 1 is the body partition, after the header at 0. The body follows the header metadata,
    // so a larger declared byte count moves its computed start without adding any bytes to the
    // file.
    parts[1].headerByteCount = 150;
    OpenedWith<MXFIO::Reader2> broken(build(parts, false));
    READING_EXPECT_THROW_MESSAGE(MXFIO::containerSize(broken.reader, 1, false), Exceptions::InvalidFormat,
                                 "Expected body absolute offset of last body partition 0x6cis higher than begin of "
                                 "footer/next partition (0x13c).");
    // Over a plain reader such a body is refused by the reader's own walk.
    parts[1].headerByteCount = 500;
    OpenedWith<MXFIO::Reader> plain(build(parts, false));
    EXPECT_THROW(MXFIO::containerSize(plain.reader, 1), Exceptions::InvalidFormat);
}

/// A source that reports no bytes once emptied: a growing file whose size
/// is not known.
class EmptiedSource : public CountingSource
{
public:
    using CountingSource::CountingSource;
    // Starts as false so that the reader can load its partitions normally; the test sets it
    // afterwards.
    bool empty = false;
    // Position and remaining bytes must drop to 0 together, or a size could still be worked out
    // from the other one.
    unsigned long long absoluteOffset() const override { return empty ? 0 : CountingSource::absoluteOffset(); }
    unsigned long long remaining() const override { return empty ? 0 : CountingSource::remaining(); }
};

TEST(EssenceUtils, ContainerSizeOfAnEmptySourceIsAFormatError)
{
    std::vector<PartitionShape> parts = bodies({100});
    // Without a footer nothing after the last body marks its end, so the size has to come from the
    // source.
    parts.pop_back();
    Layout l = build(parts, false);
    EmptiedSource source(l.bytes);
    MXFIO::Reader2 reader(source, Kavrel::MetaMetadata::standardDictionary(), 65536);
    // The body partition must be loaded while the source still reports its bytes. Emptied earlier,
    // the source would make the test fail here instead of in the size computation.
    ASSERT_NE(nullptr, reader.nextPartition(reader.headerPartition()));
    source.empty = true;
    READING_EXPECT_THROW_MESSAGE(MXFIO::containerSize(reader, 1, true), Exceptions::InvalidFormat,
                                 "fileSize != 0: Unable to find the size of an empty source.");
}

} // namespace
