// The growing-source marker and the final size a client's growing source may
// tell.

#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/DataIO/StreamingDataSource.h>

#include <gtest/gtest.h>

using namespace Kavrel;

namespace
{

// A marker-only growing source, as clients wrote them before the final size
// could be told.
class MarkedSource : public DataIO::Memory::MemoryDataSource, public DataIO::StreamingDataSource
{
public:
    MarkedSource(unsigned char const* bytes, unsigned long long size) : MemoryDataSource(bytes, size) {}
};

class SizedSource : public MarkedSource
{
public:
    // The source holds only the bytes passed here; finalSize() answers 4096 whatever their number,
    // so a test can tell its answer from the size of the data.
    SizedSource(unsigned char const* bytes, unsigned long long size) : MarkedSource(bytes, size) {}
    bool finalSize(unsigned long long& size) override
    {
        size = 4096;
        return true;
    }
};

} // namespace

TEST(StreamingDataSource, WithoutAnOverrideTheFinalSizeIsNotKnown)
{
    unsigned char const bytes[4] = {1, 2, 3, 4};
    MarkedSource source(bytes, sizeof bytes);
    // Code that holds a plain DataSource finds the marker by a cast across to the other base
    // class, which works because the object itself derives from both.
    DataIO::DataSource& asSource = source;
    DataIO::StreamingDataSource* growing = dynamic_cast<DataIO::StreamingDataSource*>(&asSource);
    ASSERT_NE(nullptr, growing);
    // A value the source would not produce: it shows that a false answer also leaves the caller's
    // variable untouched.
    unsigned long long size = 77;
    EXPECT_FALSE(growing->finalSize(size));
    EXPECT_EQ(77u, size);
}

TEST(StreamingDataSource, AClientsFinalSizeIsAskedThroughTheMarker)
{
    unsigned char const bytes[4] = {1, 2, 3, 4};
    SizedSource source(bytes, sizeof bytes);
    DataIO::DataSource& asSource = source;
    DataIO::StreamingDataSource* growing = dynamic_cast<DataIO::StreamingDataSource*>(&asSource);
    ASSERT_NE(nullptr, growing);
    // Starts at 0 so that 4096 can only have come from the override, reached by virtual call
    // through the marker.
    unsigned long long size = 0;
    EXPECT_TRUE(growing->finalSize(size));
    EXPECT_EQ(4096u, size);
}
