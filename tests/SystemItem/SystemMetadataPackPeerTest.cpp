// The system metadata packs of MXF files that ffmpeg writes, above 30
// frames a second: the library reads every content package's user time code
// back as the frame that follows the one before, the second frame of each
// pair with its field phase.

#include <Kavrel/GenericContainer/SystemMetadataPack.h>
#include <Kavrel/Utils/TimeCode.h>

#include "SystemItemFixtures.h"

#include <WrittenFiles.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Kavrel;
using namespace SystemItemFixtures;
using GenericContainer::SystemMetadataPack;

TEST(SystemMetadataPackPeer, EveryFrameOfAnFfmpegFileReadsAsTheNextOne)
{
    // Skipping ends the test here, so a machine without ffmpeg reports it as skipped, not as
    // failed.
    if (!ExternalTools::installed(WrittenFiles::FFMPEG))
        GTEST_SKIP() << "ffmpeg writes the files";
    struct Case
    {
        char const* rate;
        char const* start; // 10:00:00:00 as ffmpeg takes it, ';' for drop frame
        unsigned char frameRate;
        bool dropFrame;
    };
    Case const cases[] = {{"50", "10:00:00:00", 50, false},
                          {"60", "10:00:00:00", 60, false},
                          {"60000/1001", "10:00:00;00", 60, true}};
    // The packs are found by searching the raw file for this 16-byte key, so the test depends on
    // no other part of the library to walk the file.
    Bytes const key = hex("06 0e 2b 34 02 05 01 01 0d 01 03 01 04 01 01 00");
    unsigned int const frames = 8;
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.rate);
        WrittenFiles::Scratch const file("ffmpeg_system_item");
        ExternalTools::Ran const written = ExternalTools::run(
            {WrittenFiles::FFMPEG, "-nostdin", "-v", "error", "-f", "lavfi", "-i",
             std::string("testsrc=size=64x64:rate=") + c.rate, "-frames:v", std::to_string(frames), "-c:v",
             "mpeg2video", "-timecode", c.start, "-f", "mxf", "-y", file.path});
        ASSERT_EQ(0, written.status) << written.err;
        Bytes const bytes = WrittenFiles::fileBytes(file.path);
        // The label of the first frame, which is the first frame of pair 0, hence field phase
        // false.
        Utils::TimeCode const first(c.frameRate, 10, 0, 0, 0, c.dropFrame, false);
        std::vector<long long> counters, expected;
        std::vector<bool> phases, expectedPhases;
        for (auto at = std::search(bytes.begin(), bytes.end(), key.begin(), key.end()); at != bytes.end();
             at = std::search(at + 1, bytes.end(), key.begin(), key.end()))
        {
            // 16 bytes of key, 4 of length and 57 of value make 77. The check must come before the
            // slice from 20 to 77 is taken, as iterators past the end would be undefined
            // behaviour.
            ASSERT_GE(bytes.end() - at, 77);
            SystemMetadataPack const pack(*readerOver(Bytes(at + 20, at + 77)));
            Utils::TimeCode const tc = pack.userTimecode();
            ASSERT_TRUE(tc.isDefined());
            EXPECT_EQ(tc.frameRate(), c.frameRate);
            EXPECT_EQ(tc.dropFrame(), c.dropFrame);
            counters.push_back(tc.toFrameCounter());
            phases.push_back(tc.fieldPhase());
            // The size is read before the push, so pack n is expected at the first counter plus n.
            expected.push_back(first.toFrameCounter() + static_cast<long long>(expected.size()));
            // Packs 0, 2, 4 are first frames of a pair, packs 1, 3, 5 second ones.
            expectedPhases.push_back(expectedPhases.size() % 2 == 1);
        }
        // The expected lists grow along with the found packs, so with no pack found the
        // comparisons below would still hold. This count is what catches that.
        EXPECT_EQ(counters.size(), frames);
        EXPECT_EQ(counters, expected);
        EXPECT_EQ(phases, expectedPhases);
    }
}
