// The push writer over a real file: a run-in, every partition head
// rewritten closed and complete through the file sink's own seeks, a patch
// applied after the run-in; the library's reader then finds the run-in, the
// footer the header names and the closed header metadata, and mediainfo
// reports the header closed and complete.

#include <Kavrel/DataIO/File/FileDataSink.h>
#include <Kavrel/DataIO/File/FileDataSource.h>
#include <Kavrel/MXFIO/Writing/Creator.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/Platform/Environment.h>

#include "CreatorTestSupport.h"

#include <ExternalTools.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <unistd.h>

using namespace CreatorTestSupport;

namespace
{

// The process id in the name keeps test processes running side by side off each other's files.
// Within one process the name alone must differ. /tmp serves when tempDir fails or gives an empty
// path.
std::string scratch(char const* name)
{
    std::wstring dir;
    std::string path = "/tmp";
    if (K::Platform::tempDir(dir) && !dir.empty())
        path.assign(dir.begin(), dir.end());
    return path + "/" + name + "." + std::to_string(::getpid()) + ".mxf";
}

// A file that cannot be opened gives an empty result, not an exception, so the failure shows in
// the comparisons that follow.
Bytes readFile(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Deletes the file when the scope ends, also when an ASSERT returns early. Declare it before
// whatever opens the path: locals are destroyed in reverse order, so the file is then closed
// before it is removed.
struct Removal
{
    std::string path;
    ~Removal() { std::remove(path.c_str()); }
};

/// Writes the file: 100 bytes of run-in, three frames, one per partition
/// (the header's, then two body partitions), the footer; the first frame's
/// key patched to 0xee 0xee at the end, every head rewritten closed.
struct WrittenFile
{
    std::string path;
    std::vector<unsigned long long> offsets;
    unsigned long long patchOffset = 0;
    unsigned long long footer = 0;

    explicit WrittenFile(std::string const& p) : path(p)
    {
        K::DataIO::File::FileDataSink sink(std::wstring(path.begin(), path.end()).c_str(), false, 1 << 16);
        Bytes const runIn(100, 0xaa);
        // The run-in must be in the sink before PushFile is built. Partition offsets then count
        // from the end of these 100 bytes.
        sink.write(runIn.data(), runIn.size());
        PushFile f(sink, 0, true);
        PatchingEssence* essence = f.add(3);
        essence->patches[1] = UpdaterPtr(new Patch(hex("ee ee"), 0));
        f.creator->masterEditUnitsPerPartition(1);
        struct Offsets : K::MXFIO::CreatorListener
        {
            unsigned long long patch = 0;
            void handlePartition(unsigned long long, PartitionPackPtr, unsigned long long) override {}
            // Keeps the last offset reported, which is enough because a single patch is
            // registered.
            void handleFutureUpdater(unsigned long long offset, FutureUpdaterPtr) override { patch = offset; }
        } listener;
        f.creator->addListener(&listener);
        f.writeAll(false);
        unsigned long long const end = sink.absoluteOffset();
        // The packs come in offset order, so the last offset pushed is the footer's.
        for (auto const& entry : f.creator->partitionPacks())
        {
            offsets.push_back(entry.first);
            EXPECT_TRUE(f.creator->updatePartition(entry.first, true)) << entry.first;
            // Has to be checked before finishWork, which leaves the sink behind the patch it wrote
            // and not at the end.
            EXPECT_EQ(end, sink.absoluteOffset());
        }
        f.creator->finishWork(sink);
        patchOffset = listener.patch;
        footer = offsets.back();
        // The tests open the same path again through other readers, so the bytes must have left
        // the sink by then.
        sink.flush();
    }
};

} // namespace

TEST(CreatorFile, EveryHeadIsRewrittenInPlaceAndTheReaderFindsTheClosedFile)
{
    std::string const path = scratch("kavrel_creator_file");
    Removal removal{path};
    WrittenFile const written(path);
    // The header, two body partitions and the footer.
    ASSERT_EQ(4u, written.offsets.size());

    Bytes const file = readFile(path);
    EXPECT_EQ(Bytes(100, 0xaa), range(file, 0, 100));
    for (unsigned long long offset : written.offsets)
    {
        // A pack stores its offset without the run-in: the header says 0 and stands at byte 100 of
        // the file.
        PackAt const pack(file, 100 + offset);
        EXPECT_EQ(4u, pack.status) << offset;
        EXPECT_EQ(offset, pack.thisPartition);
        EXPECT_EQ(written.footer, pack.footerPartition) << offset;
    }
    // The patch has shift 0, so it replaces the first two bytes of the element's key.
    EXPECT_EQ(hex("ee ee"), range(file, 100 + written.patchOffset, 2));

    K::DataIO::File::FileDataSource source(std::wstring(path.begin(), path.end()).c_str(), 1 << 16);
    K::MXFIO::Reader2 reader(source, optionalDictionary(), 1 << 16);
    K::MXFIO::Partition* header = reader.headerPartition();
    ASSERT_NE(nullptr, header);
    // The reader's absolute offsets include the run-in, unlike the offsets the creator hands out.
    EXPECT_EQ(100u, header->partitionAbsoluteOffset());
    EXPECT_EQ(PP::PARTITION_CLOSED_COMPLETE, header->partitionPack().key()[14]);
    K::MXFIO::Partition* footer = reader.lastPartitionFromHeaderFooterOffset();
    ASSERT_NE(nullptr, footer);
    EXPECT_EQ(100 + written.footer, footer->partitionAbsoluteOffset());
    // The backward search must end at the same Partition object that headerPartition returned,
    // hence the comparison of pointers.
    EXPECT_EQ(header, reader.backwardFirstPartitionWithFinalMetadata());
    EXPECT_NE(nullptr, header->metadata().get());
}

TEST(CreatorFile, MediaInfoReportsTheRewrittenHeaderClosedAndComplete)
{
    // Skipped before anything is written, so a machine without the tool gets no scratch file.
    if (!ExternalTools::installed("/usr/bin/mediainfo"))
        GTEST_SKIP() << "mediainfo is not installed";
    std::string const path = scratch("kavrel_creator_mediainfo");
    Removal removal{path};
    WrittenFile const written(path);
    ExternalTools::Ran const ran = ExternalTools::run({"/usr/bin/mediainfo", "--Output=JSON", path});
    ASSERT_EQ(0, ran.status) << ran.err;
    EXPECT_NE(std::string::npos, ran.out.find("Closed / Complete")) << ran.out;
}
