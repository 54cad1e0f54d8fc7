#include "RecordingSource.h"

#include <Kavrel/DataIO/BufferAlignDataSource.h>
#include <Kavrel/Exceptions/InvalidValue.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Kavrel;
using SliceReadersTest::RecordingSource;

namespace
{

bool holdsStreamBytes(std::vector<unsigned char> const& got, unsigned long long from)
{
    for (size_t i = 0; i < got.size(); ++i)
        if (got[i] != RecordingSource::byteAt(from + i))
            return false;
    return true;
}

} // namespace

TEST(BufferAlignDataSource, ConstructionChecksItsArguments)
{
    struct Row
    {
        unsigned int align;
        unsigned int bufferSize;
        wchar_t const* message; // null: accepted
    };
    Row const rows[] = {
        {0, 4096, L"align_ > 0: Alignment must be higher than zero"},
        {512, 0, L"align_ == 1: Alignment must be one if no buffer."},
        {512, 100, L"align_ - 1 <= bufferSize: Alignment size must be smaller than buffer size."},
        {512, 510, L"align_ - 1 <= bufferSize: Alignment size must be smaller than buffer size."},
        {512, 511, nullptr},
        {512, 512, nullptr},
        {1, 0, nullptr},
    };
    for (Row const& row : rows)
    {
        RecordingSource source(100);
        if (row.message == nullptr)
        {
            EXPECT_NO_THROW(DataIO::BufferAlignDataSource(source, row.align, row.bufferSize));
            EXPECT_EQ(source.takeLog(), "") << "construction must not touch the source";
            continue;
        }
        try
        {
            DataIO::BufferAlignDataSource s(source, row.align, row.bufferSize);
            ADD_FAILURE() << "accepted align " << row.align << " buffer " << row.bufferSize;
        }
        catch (Exceptions::InvalidValue const& e)
        {
            EXPECT_EQ(std::wstring(e.message()), row.message);
        }
    }
}

TEST(BufferAlignDataSource, WithoutBufferEverythingPassesStraightThrough)
{
    RecordingSource source(1000);
    DataIO::BufferAlignDataSource s(source, 1, 0);
    std::vector<unsigned char> got(7);
    EXPECT_EQ(s.seek(333), 333u);
    EXPECT_EQ(source.takeLog(), "seek 333");
    EXPECT_EQ(s.read(got.data(), 7), 7u);
    EXPECT_EQ(source.takeLog(), "read 7");
    EXPECT_TRUE(holdsStreamBytes(got, 333));
    EXPECT_EQ(s.absoluteOffset(), 340u);
    EXPECT_EQ(s.remaining(), 660u);
    EXPECT_EQ(s.skip(1000), 660u);
    EXPECT_TRUE(s.endOfStream());
    EXPECT_EQ(s.read(got.data(), 7), 0u);
}

TEST(BufferAlignDataSource, SeeksAlignedAndServesNearbyBytesFromTheBuffer)
{
    RecordingSource source(20000);
    DataIO::BufferAlignDataSource s(source, 512, 4096);

    EXPECT_EQ(s.seek(1000), 1000u);
    EXPECT_EQ(source.takeLog(), "seek 512, read 4096");
    EXPECT_EQ(s.absoluteOffset(), 1000u);

    std::vector<unsigned char> got(10);
    EXPECT_EQ(s.read(got.data(), 10), 10u);
    EXPECT_EQ(source.takeLog(), "");
    EXPECT_TRUE(holdsStreamBytes(got, 1000));

    EXPECT_EQ(s.seek(600), 600u);
    EXPECT_EQ(s.read(got.data(), 10), 10u);
    EXPECT_EQ(source.takeLog(), "");
    EXPECT_TRUE(holdsStreamBytes(got, 600));

    // Inside the buffer a skip moves no source either.
    EXPECT_EQ(s.skip(100), 100u);
    EXPECT_EQ(s.absoluteOffset(), 710u);
    EXPECT_EQ(source.takeLog(), "");
    EXPECT_EQ(s.remaining(), 20000u - 710u);

    // Seeking backwards out of the buffer goes to the aligned start again.
    EXPECT_EQ(s.seek(100), 100u);
    EXPECT_EQ(source.takeLog(), "seek 0, read 4096");
}

TEST(BufferAlignDataSource, LargeReadsGoStraightIntoTheCallersMemoryInAlignedRuns)
{
    RecordingSource source(30000);
    DataIO::BufferAlignDataSource s(source, 512, 4096);
    std::vector<unsigned char> got(10000);
    EXPECT_EQ(s.read(got.data(), got.size()), 10000u);
    EXPECT_EQ(source.takeLog(), "read 9728, read 4096");
    EXPECT_TRUE(holdsStreamBytes(got, 0));
    EXPECT_EQ(s.absoluteOffset(), 10000u);

    // The head of the next request comes from the buffer, the aligned middle
    // straight from the source, the tail through a refill.
    got.assign(10000, 0);
    EXPECT_EQ(s.read(got.data(), got.size()), 10000u);
    EXPECT_EQ(source.takeLog(), "read 6144, read 4096");
    EXPECT_TRUE(holdsStreamBytes(got, 10000));
    EXPECT_EQ(s.absoluteOffset(), 20000u);
}

TEST(BufferAlignDataSource, EveryAccessOfTheSourceIsAlignedOrAWholeBuffer)
{
    // A walk of mixed seeks and reads: the source sees only aligned seeks, and
    // reads of whole aligned runs or of a full buffer (less only at the end).
    unsigned long long const size = 50000;
    RecordingSource source(size);
    DataIO::BufferAlignDataSource s(source, 512, 2048);
    struct Step
    {
        unsigned long long seek;
        unsigned long long read;
    };
    Step const steps[] = {{7, 3}, {2047, 5000}, {49999, 10}, {12345, 1}, {12346, 600}, {300, 20000}, {511, 1}};
    for (Step const& step : steps)
    {
        EXPECT_EQ(s.seek(step.seek), step.seek);
        std::vector<unsigned char> got(step.read);
        unsigned long long const n = s.read(got.data(), step.read);
        EXPECT_EQ(n, std::min(step.read, size - step.seek));
        got.resize(n);
        EXPECT_TRUE(holdsStreamBytes(got, step.seek)) << "at " << step.seek;
        EXPECT_EQ(s.absoluteOffset(), step.seek + n);
    }
    // Replay the log and check each access against the source's position.
    std::string log = source.takeLog();
    unsigned long long pos = 0;
    size_t at = 0;
    while (at < log.size())
    {
        size_t const comma = log.find(", ", at);
        std::string const op = log.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        at = comma == std::string::npos ? log.size() : comma + 2;
        unsigned long long const n = std::stoull(op.substr(5));
        if (op.compare(0, 4, "seek") == 0)
        {
            EXPECT_EQ(n % 512, 0u) << op;
            pos = n;
        }
        else
        {
            EXPECT_EQ(op.compare(0, 4, "read"), 0) << op;
            EXPECT_EQ(pos % 512, 0u) << "read at unaligned " << pos;
            EXPECT_TRUE(n % 512 == 0 || n == size - pos) << op << " at " << pos;
            pos += std::min(n, size - pos);
        }
    }
}

TEST(BufferAlignDataSource, EndOfTheSource)
{
    RecordingSource source(5000);
    DataIO::BufferAlignDataSource s(source, 512, 4096);
    EXPECT_EQ(s.seek(9999), 5000u);
    EXPECT_TRUE(s.endOfStream());
    EXPECT_EQ(s.remaining(), 0u);
    unsigned char byte = 0;
    EXPECT_EQ(s.read(&byte, 1), 0u);

    EXPECT_EQ(s.seek(4990), 4990u);
    EXPECT_FALSE(s.endOfStream());
    EXPECT_EQ(s.skip(100), 10u);
    EXPECT_TRUE(s.endOfStream());

    EXPECT_EQ(s.seek(10), 10u);
    EXPECT_EQ(s.discard(), 4990u);
    EXPECT_EQ(s.absoluteOffset(), 5000u);
}

TEST(BufferAlignDataSource, StartsAtTheSourcesPosition)
{
    RecordingSource source(5000);
    source.seek(1024);
    source.takeLog();
    DataIO::BufferAlignDataSource s(source, 512, 1024);
    EXPECT_EQ(s.absoluteOffset(), 1024u);
    EXPECT_EQ(s.remaining(), 3976u);
    std::vector<unsigned char> got(3);
    EXPECT_EQ(s.read(got.data(), 3), 3u);
    EXPECT_TRUE(holdsStreamBytes(got, 1024));
}
