// The element readers' own rules, without a file: the element key
// comparison under its mask and the record's reset values.

#include <Kavrel/KLV/Key.h>
#include <Kavrel/MXFIO/Reading/BaseElementEssenceReader.h>
#include <Kavrel/MXFIO/Reading/ElementReader.h>

#include <gtest/gtest.h>

#include <vector>

using namespace Kavrel;

namespace
{

// Only a pointer is passed on, without a length, so the vector has to hold all 16 bytes of a key.
KLV::Key keyOf(std::vector<unsigned char> const& bytes) { return KLV::Key(bytes.data()); }

} // namespace

TEST(ElementKeyMatch, MaskIgnoresElementCountAndLowBitsOfBytes8And9)
{
    std::vector<unsigned char> const base = {0x06, 0x0E, 0x2B, 0x34, 0x01, 0x02, 0x01, 0x01,
                                             0x0D, 0x01, 0x03, 0x01, 0x16, 0x01, 0x03, 0x00};
    struct Case
    {
        // Zero-based index into the key; xorWith holds the bits to flip there.
        int byte;
        unsigned char xorWith;
        bool same;
    };
    // Byte 13 is ignored whole, byte 8 in its low two bits and byte 9 in its low three. So 0x0D ^
    // 0x03 = 0x0E in byte 8 still matches, while flipping 0x04, the first bit above the ignored
    // ones, does not. The remaining rows flip a bit in bytes that must agree exactly.
    Case const cases[] = {{13, 0xFF, true}, {8, 0x03, true},  {9, 0x07, true},  {8, 0x04, false},
                          {9, 0x08, false}, {7, 0x01, false}, {14, 0x01, false}, {15, 0x80, false},
                          {12, 0x01, false}, {0, 0x01, false}};
    for (Case const& c : cases)
    {
        std::vector<unsigned char> other = base;
        other[c.byte] ^= c.xorWith;
        EXPECT_EQ(c.same, MXFIO::compareIgnore2ndTrackNumberByte(keyOf(base), keyOf(other)))
            << "byte " << c.byte << " xor " << int(c.xorWith);
    }
    EXPECT_TRUE(MXFIO::compareIgnore2ndTrackNumberByte(keyOf(base), keyOf(base)));
}

TEST(ElementRecord, StartsAndResetsToItsDefaults)
{
    MXFIO::ElementReader::EditUnit record;
    EXPECT_EQ(nullptr, record.packet.get());
    EXPECT_EQ(0x80, record.flags);
    EXPECT_TRUE(record.closedGOP);
    // Each field set here gets a value other than its default, so one that reset() forgot would
    // show up below. Zeroing the record would not be enough, since flags goes back to 0x80 and
    // closedGOP to true.
    record.editUnitCount = 5;
    record.editUnitsBefore = 1;
    record.editUnitsAfter = 2;
    record.partial = true;
    record.position = -3;
    record.flags = 0;
    record.temporalOffset = 4;
    record.keyFrameOffset = -2;
    record.temporalReference = 9;
    record.closedGOP = false;
    record.reset();
    EXPECT_EQ(0u, record.editUnitCount);
    EXPECT_EQ(0u, record.editUnitsBefore);
    EXPECT_EQ(0u, record.editUnitsAfter);
    EXPECT_FALSE(record.partial);
    EXPECT_EQ(0, record.position);
    EXPECT_EQ(0x80, record.flags);
    EXPECT_EQ(0, record.temporalOffset);
    EXPECT_EQ(0, record.keyFrameOffset);
    EXPECT_EQ(0, record.temporalReference);
    EXPECT_TRUE(record.closedGOP);
}
