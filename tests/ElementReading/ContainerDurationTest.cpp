// The duration of a container: a finished file keeps its metadata duration
// however often it is refreshed; a file still being written (no footer yet)
// counts the bytes of its body at the constant edit-unit size, a partly
// arrived edit unit counting whole while the source still grows and not once
// it cannot (a cut file, a source that has stopped).

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/MXFIO/Reading/ContentStorageProfile.h>
#include <Kavrel/MXFIO/Reading/ContentStorageReader.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/EssenceContainerData.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>

#include "../Reading/ReadingFixtures.h"
#include "CorpusWalk.h"
#include "GrowingFile.h"
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Kavrel;
namespace S = Kavrel::Metadata::Structural;

namespace
{

typedef Templates::Rational<long long> Span;

// D-10 with three edit units of 212992 bytes, its body from byte 6656 (the
// header partition's pack, 5632 bytes of metadata and 512 of index) to the
// footer at 645632.
char const* const d10 = "ffmpeg_d10_s331m_8ch_3eu.mxf";
unsigned long long const bodyStart = 6656;
unsigned long long const editUnitBytes = 212992;

template <class Source>
struct OpenedOn
{
    explicit OpenedOn(CorpusWalk::Bytes b) : source(std::move(b)), reader(source, Kavrel::MetaMetadata::standardDictionary(), 65536)
    {
        metadata = reader.headerPartition()->metadata();
        if (metadata.get() == nullptr)
            throw std::runtime_error("no header metadata");
        storage = S::findPreface(*metadata)->contentStorage();
    }
    Source source;
    MXFIO::Reader2 reader;
    Templates::SharedPtr<Metadata::PartitionMetadata> metadata;
    S::ContentStorage* storage = nullptr;
};

typedef OpenedOn<ReadingFixtures::CountingSource> Opened;

bool bytesOf(std::string const& name, CorpusWalk::Bytes& bytes)
{
#ifdef KAVREL_CORPUS_DIR
    std::string text;
    if (!CorpusWalk::readFile(std::string(KAVREL_CORPUS_DIR) + "/" + name, text))
        return false;
    bytes.assign(text.begin(), text.end());
    return true;
#else
    (void)name;
    (void)bytes;
    return false;
#endif
}

} // namespace

TEST(ContainerDuration, FinishedFileKeepsItsMetadataDuration)
{
    CorpusWalk::Bytes bytes;
    if (!bytesOf(d10, bytes))
        GTEST_SKIP() << "corpus not available";
    Opened f(bytes);
    MXFIO::ContentStorageReader csr(f.reader, *f.storage->essenceContainerData(0), false, true,
                                    Templates::SharedPtr<MXFIO::ContentStorageProfile>());
    EXPECT_FALSE(csr.streamingMode());
    EXPECT_EQ(Span(3), csr.duration());
    for (int i = 0; i < 3; ++i)
        csr.refreshSource();
    EXPECT_EQ(Span(3), csr.duration());
}

// Cut before the footer, the file looks as if it were still being written.
TEST(ContainerDuration, GrowingFileCountsTheBytesOfItsBody)
{
    CorpusWalk::Bytes whole;
    if (!bytesOf(d10, whole))
        GTEST_SKIP() << "corpus not available";
    struct Case
    {
        unsigned long long bytes;
        long long editUnits;
    };
    // Only whole edit units count: one and a half count one, two whole two.
    Case const cases[] = {{bodyStart + editUnitBytes + editUnitBytes / 2, 1},
                          {bodyStart + 2 * editUnitBytes, 2},
                          {bodyStart + editUnitBytes + 1, 1},
                          {bodyStart + editUnitBytes, 1}};
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        Opened f(CorpusWalk::Bytes(whole.begin(), whole.begin() + static_cast<long>(c.bytes)));
        MXFIO::ContentStorageReader csr(f.reader, *f.storage->essenceContainerData(0), false, true,
                                        Templates::SharedPtr<MXFIO::ContentStorageProfile>());
        ASSERT_TRUE(csr.streamingMode());
        EXPECT_EQ(Span(c.editUnits), csr.duration());
        csr.refreshSource();
        EXPECT_EQ(Span(c.editUnits), csr.duration());
    }
}

// The same one and a half edit units from a source that can still grow: the
// edit unit being written counts, until the writer has stopped.
TEST(ContainerDuration, AnEditUnitStillArrivingCountsWhileTheSourceGrows)
{
    CorpusWalk::Bytes whole;
    if (!bytesOf(d10, whole))
        GTEST_SKIP() << "corpus not available";
    OpenedOn<Growing::GrowingFile> f(
        CorpusWalk::Bytes(whole.begin(), whole.begin() + static_cast<long>(bodyStart + editUnitBytes * 3 / 2)));
    MXFIO::ContentStorageReader csr(f.reader, *f.storage->essenceContainerData(0), false, true,
                                    Templates::SharedPtr<MXFIO::ContentStorageProfile>());
    ASSERT_TRUE(csr.streamingMode());
    EXPECT_EQ(Span(2), csr.duration());
    f.source.knowFinalSize(f.source.size());
    csr.refreshSource();
    EXPECT_EQ(Span(1), csr.duration());
}
