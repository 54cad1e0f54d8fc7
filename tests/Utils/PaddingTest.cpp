#include <Kavrel/DataIO/DataSink.h>
#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/Utils/Padding.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Kavrel;

namespace
{

// Records the bytes and the size of every write.
class RecordingSink : public DataIO::DataSink
{
public:
    explicit RecordingSink(unsigned long long start = 0) : start_(start) {}

    void write(unsigned char const* data, unsigned long long size) override
    {
        bytes.insert(bytes.end(), data, data + size);
        writes.push_back(size);
    }
    unsigned long long absoluteOffset() const override { return start_ + bytes.size(); }

    std::vector<unsigned char> bytes;
    std::vector<unsigned long long> writes;

private:
    unsigned long long start_;
};

std::vector<unsigned char> fillKey(unsigned char version = 0x01)
{
    return {0x06, 0x0E, 0x2B, 0x34, 0x01, 0x01, 0x01, version, 0x03, 0x01, 0x02, 0x10, 0x01, 0x00, 0x00, 0x00};
}

std::vector<unsigned char> concat(std::vector<unsigned char> a, std::vector<unsigned char> const& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(Padding, AlignBytes)
{
    struct Row
    {
        unsigned int kag;
        unsigned long long position;
        unsigned int kl;
        unsigned long long expected;
    };
    Row const rows[] = {
        {512, 1024, 20, 0},  {512, 1000, 20, 24}, {512, 500, 17, 524}, {512, 511, 20, 513},
        {0, 999, 17, 0},     {1, 999, 17, 0},     {16, 5, 20, 43},     {512, 495, 17, 17},
        {16, 0, 20, 0},      {4, 3, 20, 21},
    };
    for (Row const& r : rows)
        EXPECT_EQ(Utils::alignBytes(r.kag, r.position, r.kl), r.expected)
            << r.kag << " " << r.position << " " << r.kl;
}

TEST(Padding, AlignBytesWithKagNearFourGiB)
{
    // The ceiling of klSize / kagSize no longer wraps in 32 bits.
    unsigned int const kag = 0xFFFFFFFFu;
    EXPECT_EQ(Utils::alignBytes(kag, kag - 5ull, 20), 5ull + kag);
    EXPECT_EQ(Utils::alignBytes(kag, 100, 20), kag - 100ull);
    // A boundary beyond the largest offset is refused, not wrapped.
    unsigned long long const nearEnd = 0xFFFFFFFFFFFFFFF0ull;
    EXPECT_THROW(Utils::alignBytes(kag, nearEnd, 20), Exceptions::InvalidValue);
    EXPECT_THROW(Utils::alignBytes(512, nearEnd + 1, 20), Exceptions::InvalidValue);
}

TEST(Padding, SmallFillItemsByHand)
{
    RecordingSink smallest;
    Utils::writeFillKLV(smallest, 17, 1);
    EXPECT_EQ(smallest.bytes, concat(fillKey(), {0x00}));

    RecordingSink four;
    Utils::writeFillKLV(four, 20, 4);
    EXPECT_EQ(four.bytes, concat(fillKey(), {0x83, 0x00, 0x00, 0x00}));

    RecordingSink nine;
    Utils::writeFillKLV(nine, 16 + 9 + 3, 9);
    EXPECT_EQ(nine.bytes, concat(fillKey(), {0x88, 0, 0, 0, 0, 0, 0, 0, 0x03, 0, 0, 0}));
}

TEST(Padding, TooSmallFillItemsWriteNothing)
{
    RecordingSink sink;
    for (auto size : {std::make_pair(19ull, 4), std::make_pair(16ull, 1), std::make_pair(100ull, 0)})
    {
        try
        {
            Utils::writeFillKLV(sink, size.first, static_cast<unsigned char>(size.second));
            ADD_FAILURE() << "no exception";
        }
        catch (Exceptions::InvalidValue const& e)
        {
            EXPECT_STREQ(e.message(), L"Is not possible to make a KLV Fill item which is less than 17 bytes in length");
        }
    }
    EXPECT_TRUE(sink.bytes.empty());
}

TEST(Padding, LengthThatDoesNotFitItsWidthWritesNothing)
{
    RecordingSink sink;
    EXPECT_THROW(Utils::writeFillKLV(sink, 16 + 1 + 200, 1), Exceptions::InvalidFormat);
    EXPECT_THROW(Utils::writeFillKLV(sink, 100, 10), Exceptions::InvalidFormat);
    EXPECT_TRUE(sink.bytes.empty());
}

TEST(Padding, LargeFillIsWrittenInBlocks)
{
    RecordingSink sink;
    Utils::writeFillKLV(sink, 200000, 4);
    ASSERT_EQ(sink.bytes.size(), 200000u);
    EXPECT_EQ(std::vector<unsigned char>(sink.bytes.begin(), sink.bytes.begin() + 20),
              concat(fillKey(), {0x83, 0x03, 0x0D, 0x2C}));
    EXPECT_TRUE(std::all_of(sink.bytes.begin() + 20, sink.bytes.end(), [](unsigned char b) { return b == 0; }));
    EXPECT_EQ(sink.writes, (std::vector<unsigned long long>{16, 4, 65536, 65536, 65536, 3372}));
}

TEST(Padding, KagAlign)
{
    RecordingSink sink(1000);
    Utils::kagAlign(sink, 512, 4);
    EXPECT_EQ(sink.bytes, concat(fillKey(), {0x83, 0x00, 0x00, 0x04, 0, 0, 0, 0}));
    EXPECT_EQ(sink.absoluteOffset(), 1024u);

    Utils::kagAlign(sink, 512, 4);
    EXPECT_EQ(sink.bytes.size(), 24u);

    // A BER width of 0 fails only when something must be written.
    EXPECT_NO_THROW(Utils::kagAlign(sink, 512, 0));
    RecordingSink unaligned(1);
    EXPECT_THROW(Utils::kagAlign(unaligned, 512, 0), Exceptions::InvalidValue);

    // A gap too small for a fill item takes the next boundary.
    RecordingSink close(510);
    Utils::kagAlign(close, 512, 4);
    EXPECT_EQ(close.absoluteOffset(), 1024u);
    EXPECT_EQ(std::vector<unsigned char>(close.bytes.begin() + 16, close.bytes.begin() + 20),
              (std::vector<unsigned char>{0x83, 0x00, 0x01, 0xEE}));
}

TEST(Padding, FillItemsFollowTheKeyVersion)
{
    KLV::fillItemKey(2);
    RecordingSink sink;
    Utils::writeFillKLV(sink, 17, 1);
    KLV::fillItemKey(1);
    EXPECT_EQ(sink.bytes, concat(fillKey(0x02), {0x00}));
}
