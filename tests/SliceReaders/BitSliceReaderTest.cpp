#include "ScriptedSliceSource.h"

#include <Kavrel/DataIO/BitSliceReader.h>
#include <Kavrel/Exceptions/NotEnoughData.h>

#include <gtest/gtest.h>

using namespace Kavrel;
using namespace SliceReadersTest;

namespace
{

typedef Templates::SharedPtr<DataIO::SliceSource> SourcePtr;

SourcePtr sourceOf(std::vector<unsigned char> const& bytes, std::vector<size_t> const& pieces = {})
{
    return SourcePtr(new ScriptedSliceSource(bytes, pieces, true));
}

// Skips a 0x03 that follows two 0x00 bytes, as video elementary streams do.
class EmulationPreventingReader : public DataIO::BitSliceReader
{
public:
    explicit EmulationPreventingReader(SourcePtr source) : DataIO::BitSliceReader(source), zeros_(0) {}
    bool discardEmulationPreventionByte(unsigned char byte) override
    {
        bool const discard = zeros_ >= 2 && byte == 0x03;
        zeros_ = byte == 0 ? zeros_ + 1 : 0;
        if (discard)
            zeros_ = 0;
        return discard;
    }

private:
    int zeros_;
};

} // namespace

TEST(BitSliceReader, ReadsMostSignificantBitFirstPackedFromTheTop)
{
    DataIO::BitSliceReader reader(sourceOf({0xB4, 0x5C, 0x3F}));
    unsigned char out[2] = {0xFF, 0xFF};
    reader.readBits(3, out);
    EXPECT_EQ(out[0], 0xA0) << "101";
    reader.readBits(5, out);
    EXPECT_EQ(out[0], 0xA0) << "10100";
    out[0] = out[1] = 0xFF;
    reader.readBits(12, out);
    EXPECT_EQ(out[0], 0x5C);
    EXPECT_EQ(out[1], 0x30) << "4 bits at the top, the rest 0";

    // A read that crosses byte boundaries in both input and output.
    DataIO::BitSliceReader other(sourceOf({0xB4, 0x5C, 0x3F}));
    other.skipBits(2);
    unsigned char three[2] = {0, 0};
    other.readBits(13, three);
    // bits from offset 2: 110100 01011100 0 -> 11010001 01110000
    EXPECT_EQ(three[0], 0xD1);
    EXPECT_EQ(three[1], 0x70);
}

TEST(BitSliceReader, CountsOfZeroAndOfMultiplesOf256ReadNothing)
{
    DataIO::BitSliceReader reader(sourceOf({0x12}));
    unsigned char out = 0x77;
    reader.readBits(0, &out);
    reader.readBits(256, &out);
    EXPECT_EQ(out, 0x77);
    EXPECT_EQ(reader.absoluteOffset(), 0u);
    reader.readBits(264, &out);
    EXPECT_EQ(out, 0x12) << "only the low 8 bits of the count are used";
}

TEST(BitSliceReader, SkipBitsTakesOnlyTheBytesItNeeds)
{
    {
        DataIO::BitSliceReader reader(sourceOf({1, 2, 3}));
        EXPECT_EQ(reader.skipBits(8), 8u);
        EXPECT_EQ(reader.absoluteOffset(), 1u);
        EXPECT_EQ(bytesOf(*reader.readAligned(1)), (std::vector<unsigned char>{2}));
    }
    DataIO::BitSliceReader reader(sourceOf({1, 2, 3}));
    reader.skipBits(3);
    EXPECT_EQ(reader.absoluteOffset(), 1u);
    reader.skipBits(5);
    EXPECT_EQ(reader.absoluteOffset(), 1u);
    reader.skipBits(11);
    EXPECT_EQ(reader.absoluteOffset(), 3u);
    unsigned char out = 0;
    reader.readBits(5, &out);
    EXPECT_EQ(out, static_cast<unsigned char>((3 << 3) & 0xF8));
}

TEST(BitSliceReader, ReadCacheHandsOverTheRawBytesAndRealigns)
{
    DataIO::BitSliceReader reader(sourceOf({0xAB, 0xCD, 0xEF, 0x12}, {1, 1, 2}));
    unsigned char out[2];
    reader.readBits(12, out);
    DataIO::Chain header;
    reader.readCache(header);
    EXPECT_EQ(bytesOf(header), (std::vector<unsigned char>{0xAB, 0xCD}));
    EXPECT_EQ(sliceCount(header), 1u) << "consecutive bytes of one block merge";
    reader.readBits(8, out);
    EXPECT_EQ(out[0], 0xEF) << "the unread bits of 0xCD are dropped";
    reader.releaseCache();
    DataIO::Chain empty;
    reader.readCache(empty);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(bytesOf(*reader.readAligned(1)), (std::vector<unsigned char>{0x12}));
}

TEST(BitSliceReader, EmulationPreventionBytesAreSkippedForBitsButKeptRaw)
{
    std::vector<unsigned char> const stream = {0x00, 0x00, 0x03, 0x01, 0x80};
    EmulationPreventingReader reader(sourceOf(stream));
    unsigned char out[3] = {0, 0, 0};
    reader.readBits(24, out);
    EXPECT_EQ(out[0], 0x00);
    EXPECT_EQ(out[1], 0x00);
    EXPECT_EQ(out[2], 0x01);
    DataIO::Chain raw;
    reader.readCache(raw);
    EXPECT_EQ(bytesOf(raw), (std::vector<unsigned char>{0x00, 0x00, 0x03, 0x01}));
    EXPECT_EQ(reader.absoluteOffset(), 4u);
}

TEST(BitSliceReader, ReadingPastTheEndFailsWithNotEnoughData)
{
    DataIO::BitSliceReader reader(sourceOf({0xF0}));
    unsigned char out[2] = {0, 0};
    EXPECT_THROW(reader.readBits(12, out), Exceptions::NotEnoughData);
    EXPECT_EQ(out[0], 0xF0) << "the bits already read stay written";
    DataIO::Chain raw;
    reader.readCache(raw);
    EXPECT_EQ(bytesOf(raw), (std::vector<unsigned char>{0xF0}));
    EXPECT_THROW(reader.skipBits(1), Exceptions::NotEnoughData);
}
