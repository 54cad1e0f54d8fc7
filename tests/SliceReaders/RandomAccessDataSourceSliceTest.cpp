/*
 * Checks a window cut out of a random-access source, as seen from both sides. Each test lays the
 * window over a RecordingSource and compares the offsets that the two report. The window shares
 * the source's position, so moving the source directly also moves the window. The tests empty the
 * source's log just before the calls whose silence they check.
 */
#include "RecordingSource.h"

#include <Kavrel/DataIO/RandomAccessDataSourceSlice.h>

#include <gtest/gtest.h>

#include <vector>

using namespace Kavrel;
using SliceReadersTest::RecordingSource;

TEST(RandomAccessDataSourceSlice, ShowsTheWindowAsASourceOfItsOwn)
{
    RecordingSource source(1000);
    DataIO::RandomAccessDataSourceSlice window(source, 100, 200);
    EXPECT_EQ(window.seek(0), 0u);
    EXPECT_EQ(source.absoluteOffset(), 100u);
    EXPECT_EQ(window.absoluteOffset(), 0u);
    EXPECT_EQ(window.remaining(), 100u);

    std::vector<unsigned char> got(150);
    // Of 150 bytes asked for, 100 come: source offsets 100 to 199.
    EXPECT_EQ(window.read(got.data(), 150), 100u);
    EXPECT_EQ(got[0], RecordingSource::byteAt(100));
    EXPECT_EQ(got[99], RecordingSource::byteAt(199));
    EXPECT_TRUE(window.endOfStream());
    EXPECT_EQ(window.absoluteOffset(), 100u);
    source.takeLog();
    EXPECT_EQ(window.read(got.data(), 1), 0u);
    EXPECT_EQ(window.skip(1), 0u);
    EXPECT_EQ(source.takeLog(), "") << "nothing past the window's end is asked for";

    // A seek past the window stops at its length, so 500 becomes 100 and the source stands at 100
    // + 100 = 200.
    EXPECT_EQ(window.seek(500), 100u);
    EXPECT_EQ(source.absoluteOffset(), 200u);
    EXPECT_EQ(window.seek(40), 40u);
    EXPECT_EQ(window.skip(100), 60u);
    EXPECT_EQ(window.seek(40), 40u);
    // The window stands at 40, with 60 bytes left. The result is the source offset of the window's
    // end, not a count of bytes dropped.
    EXPECT_EQ(window.discard(), 200u) << "the source's own offset";
}

TEST(RandomAccessDataSourceSlice, EndBeyondTheSourceReadsOnlyWhatIsThere)
{
    RecordingSource source(150);
    DataIO::RandomAccessDataSourceSlice window(source, 100, 200);
    window.seek(0);
    std::vector<unsigned char> got(100);
    EXPECT_EQ(window.read(got.data(), 100), 50u);
    // Position 80 would be source offset 180. The source stops at 150, which is position 50 in the
    // window.
    EXPECT_EQ(window.seek(80), 50u);
}

TEST(RandomAccessDataSourceSlice, SourceOutsideTheWindowGivesSafeAnswers)
{
    RecordingSource source(1000);
    DataIO::RandomAccessDataSourceSlice window(source, 100, 200);

    // Before the window: position 0, the whole window left, and the first
    // read starts at the window's first byte, not before it.
    source.seek(30);
    EXPECT_EQ(window.absoluteOffset(), 0u);
    EXPECT_EQ(window.remaining(), 100u);
    EXPECT_FALSE(window.endOfStream());
    unsigned char byte = 0;
    EXPECT_EQ(window.read(&byte, 1), 1u);
    EXPECT_EQ(byte, RecordingSource::byteAt(100));
    EXPECT_EQ(window.absoluteOffset(), 1u);

    source.seek(10);
    // The 90 bytes between offset 10 and the window's begin are not counted in the result.
    EXPECT_EQ(window.skip(1000), 100u);
    EXPECT_EQ(source.absoluteOffset(), 200u);

    // After the window: nothing remains and nothing is read.
    source.seek(700);
    source.takeLog();
    EXPECT_EQ(window.remaining(), 0u);
    EXPECT_TRUE(window.endOfStream());
    // The position is held at the window's length; a bare subtraction would give 700 - 100 = 600.
    EXPECT_EQ(window.absoluteOffset(), 100u);
    EXPECT_EQ(window.read(&byte, 1), 0u);
    EXPECT_EQ(source.takeLog(), "");
}

TEST(RandomAccessDataSourceSlice, EndBeforeBeginIsAnEmptyWindow)
{
    RecordingSource source(1000);
    // The length must come out as 0, since 200 - 300 in unsigned arithmetic wraps to a huge
    // number.
    DataIO::RandomAccessDataSourceSlice window(source, 300, 200);
    EXPECT_EQ(window.seek(0), 0u);
    EXPECT_EQ(window.seek(50), 0u);
    EXPECT_EQ(window.remaining(), 0u);
    unsigned char byte = 0;
    EXPECT_EQ(window.read(&byte, 1), 0u);
    EXPECT_EQ(source.absoluteOffset(), 300u);
}
