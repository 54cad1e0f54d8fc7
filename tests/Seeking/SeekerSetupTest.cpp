// The seeker's choice of providers, the facts it takes from the first index
// segment, and the source position it restores.

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/MXFIO/Reading/ContentStorageProfile.h>
#include <Kavrel/MXFIO/Seeking/IndexTableParseOnRequestProvider.h>
#include <Kavrel/MXFIO/Seeking/IndexTablePositionEstimateProvider.h>
#include <Kavrel/MXFIO/Seeking/PartitionProvider.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/MXFIO/Seeking/Seeker.h>

#include <gtest/gtest.h>

#include "SeekingFixtures.h"

using namespace Kavrel;
using namespace ReadingFixtures;
using SeekingFixtures::ContainerFile;
using SeekingFixtures::Segment;
using SeekingFixtures::editUnits;

namespace
{

// An empty ProfilePtr() in the tests below means that the seeker works without a profile.
typedef Templates::SharedPtr<MXFIO::ContentStorageProfile> ProfilePtr;

// Tells which provider the seeker chose by asking for its dynamic type. T is named by the caller
// and P deduced; an empty pointer gives false.
template <class T, class P>
bool is(P const& p)
{
    return dynamic_cast<T*>(p.get()) != nullptr;
}

// Two bodies of four 100-byte edit units each. The footer's segment lists the stream offsets of
// all eight, so edit unit n starts at n * 100 and the second body at 400.
ContainerFile vbeFile()
{
    ContainerFile f;
    f.bodies = {editUnits(4, {100}), editUnits(4, {100})};
    f.footerIndex = {Segment::vbe(0, {0, 100, 200, 300, 400, 500, 600, 700})};
    return f;
}

TEST(SeekerSetup, AReader2WithRIPAndFooterIndexEstimatesPositionsAndPartitions)
{
    OpenedWith<MXFIO::Reader2> f(vbeFile().layout());
    // The footer's segment starts at 0 and spans eight edit units, which gives the estimate an
    // average above 0. The next three expectations are facts read from that same segment.
    MXFIO::Seeker seeker(f.reader, true, 1, 2, false, ProfilePtr());
    EXPECT_TRUE(is<MXFIO::IndexTablePositionEstimateProvider>(seeker.indexTableProvider()));
    EXPECT_TRUE(is<MXFIO::EstimatePartitionProvider>(seeker.partitionProvider()));
    EXPECT_TRUE(seeker.containsIndexInformation());
    EXPECT_TRUE(seeker.containsFramePredictionInformation());
    EXPECT_TRUE(Templates::Rational<int>(25, 1) == seeker.indexEditRate());
}

TEST(SeekerSetup, TheIndexPartitionBeforeAnIndexlessFooterServesAsWell)
{
    ContainerFile file = vbeFile();
    // The segment moves into a partition of its own and the footer is left without one, so the
    // seeker has to look one partition further back to choose the same provider.
    file.indexInOwnPartition = true;
    OpenedWith<MXFIO::Reader2> f(file.layout());
    MXFIO::Seeker seeker(f.reader, true, 1, 2, false, ProfilePtr());
    EXPECT_TRUE(is<MXFIO::IndexTablePositionEstimateProvider>(seeker.indexTableProvider()));
}

TEST(SeekerSetup, AFooterSegmentSpanningNoEditUnitGivesParseOnRequest)
{
    ContainerFile file;
    file.bodies = {editUnits(4, {1000})};
    // A start of 0 and a duration of 0 would give an average of 0, which the position estimate
    // refuses. Finding partitions does not depend on the index, so that provider still estimates
    // from the RIP.
    file.footerIndex = {Segment::cbe(0, 0, 1000)};
    OpenedWith<MXFIO::Reader2> f(file.layout());
    MXFIO::Seeker seeker(f.reader, true, 1, 2, false, ProfilePtr());
    EXPECT_TRUE(is<MXFIO::IndexTableParseOnRequestProvider>(seeker.indexTableProvider()));
    EXPECT_TRUE(is<MXFIO::EstimatePartitionProvider>(seeker.partitionProvider()));
    EXPECT_EQ(1000u, seeker.editUnitByteCount());
}

// A footer indexing only the tail (edit units 3 onwards of a file of six
// RIP entries: 3 / (7 records - 2) is 0) gives no average to estimate with:
// the seeker reads the index on request instead of failing.
TEST(SeekerSetup, AFooterIndexingOnlyTheTailOpensWithParseOnRequest)
{
    ContainerFile file;
    file.bodies = {editUnits(1, {100}), editUnits(1, {100}), editUnits(1, {100}), editUnits(1, {100})};
    file.headerIndex = {Segment::vbe(0, {0, 100, 200})};
    Segment tail = Segment::vbe(3, {300});
    tail.instance = 0x22;
    file.footerIndex = {tail};
    OpenedWith<MXFIO::Reader2> f(file.layout());
    MXFIO::Seeker seeker(f.reader, true, 1, 2, false, ProfilePtr());
    EXPECT_TRUE(is<MXFIO::IndexTableParseOnRequestProvider>(seeker.indexTableProvider()));
    unsigned long long offset = 0;
    // The header's segment covers only edit units 0 to 2. The offset of 3 comes from the footer's
    // segment, so the provider has to read on to the end of the file.
    EXPECT_TRUE(seeker.byteOffsetForEditUnit(3, offset));
    EXPECT_EQ(300u, offset);
}

TEST(SeekerSetup, WithoutRIPTheChainIsWalked)
{
    ContainerFile file = vbeFile();
    file.withRIP = false;
    OpenedWith<MXFIO::Reader2> f(file.layout());
    // With no RIP to estimate from, both choices fall back to following the partitions, although
    // the footer index is the same as in the first test.
    MXFIO::Seeker seeker(f.reader, false, 1, 2, false, ProfilePtr());
    EXPECT_TRUE(is<MXFIO::IndexTableParseOnRequestProvider>(seeker.indexTableProvider()));
    EXPECT_TRUE(is<MXFIO::BasicPartitionProvider>(seeker.partitionProvider()));
    // A plain reader walks the chain even with a RIP loaded.
    OpenedWith<MXFIO::Reader> plain(vbeFile().layout());
    MXFIO::Seeker plainSeeker(plain.reader, true, 1, 2, false, ProfilePtr());
    EXPECT_TRUE(is<MXFIO::IndexTableParseOnRequestProvider>(plainSeeker.indexTableProvider()));
    EXPECT_TRUE(is<MXFIO::BasicPartitionProvider>(plainSeeker.partitionProvider()));
}

TEST(SeekerSetup, TheConstantByteCountCountsOnlyWhenItCoversTheWholeContainer)
{
    for (long long duration : {0LL, 100LL})
    {
        ContainerFile file;
        file.bodies = {editUnits(4, {4096})};
        file.footerIndex = {Segment::cbe(0, duration, 4096)};
        OpenedWith<MXFIO::Reader2> f(file.layout());
        MXFIO::Seeker seeker(f.reader, true, 1, 2, false, ProfilePtr());
        // Duration 0 leaves the segment open-ended, so 4096 holds for every edit unit. A stated
        // duration gives 0, even 100 in a container of four edit units.
        EXPECT_EQ(duration == 0 ? 4096u : 0u, seeker.editUnitByteCount()) << duration;
        EXPECT_FALSE(seeker.containsFramePredictionInformation());
    }
}

TEST(SeekerSetup, AFileWithoutIndex)
{
    ContainerFile file;
    file.bodies = {editUnits(4, {100})};
    OpenedWith<MXFIO::Reader2> f(file.layout());
    // IndexSID 2 is asked for but no partition carries an index. Construction must still succeed,
    // and each fact then has its own value for "not known": 0, 0/1, -1/1 or -1.
    MXFIO::Seeker seeker(f.reader, true, 1, 2, false, ProfilePtr());
    EXPECT_EQ(0u, seeker.editUnitByteCount());
    EXPECT_TRUE(Templates::Rational<int>(0, 1) == seeker.indexEditRate());
    EXPECT_TRUE(Templates::Rational<long long>(-1, 1) == seeker.averageEditUnitByteCount());
    EXPECT_FALSE(seeker.containsIndexInformation());
    EXPECT_EQ(-1, seeker.getDurationFromIndexTable());
}

// Counts how often it is asked. It writes 4, the edit units per body in vbeFile, even with
// UNKNOWN, so a seeker that ignored the status would wrongly switch to the fixed count.
class CountingProfile : public MXFIO::ContentStorageProfile
{
public:
    explicit CountingProfile(KnowledgeStatus status) : status_(status) {}
    KnowledgeStatus editUnitsPerPartition(unsigned long long* editUnits) const override
    {
        ++asked;
        *editUnits = 4;
        return status_;
    }
    KnowledgeStatus reservedQuery(unsigned long long*) const override { return KNOWLEDGESTATUS_UNKNOWN; }
    KnowledgeStatus lastPartitionSearchRange(unsigned long long*) const override { return KNOWLEDGESTATUS_UNKNOWN; }
    KnowledgeStatus rescanInterval(unsigned int*) const override { return KNOWLEDGESTATUS_UNKNOWN; }
    mutable int asked = 0;

private:
    KnowledgeStatus status_;
};

TEST(SeekerSetup, AProfileStatingEditUnitsPerPartitionSwitchesToTheFixedCount)
{
    // An ABSOLUTE answer settles the matter at the first question, while the other two lead the
    // seeker to ask a second time. With UNKNOWN no fixed-count provider is built, so the extra
    // question is missing.
    struct Case
    {
        MXFIO::ContentStorageProfile::KnowledgeStatus status;
        int asked;
        bool fixed;
    } const cases[] = {// the fixed-count provider asks once more for itself
                       {MXFIO::ContentStorageProfile::KNOWLEDGESTATUS_ABSOLUTE, 1 + 1, true},
                       {MXFIO::ContentStorageProfile::KNOWLEDGESTATUS_ESTIMATE, 2 + 1, true},
                       {MXFIO::ContentStorageProfile::KNOWLEDGESTATUS_UNKNOWN, 2, false}};
    for (Case const& c : cases)
    {
        OpenedWith<MXFIO::Reader2> f(vbeFile().layout());
        // The plain pointer is kept to read the counter afterwards; the shared pointer owns the
        // object and keeps it alive past the seeker.
        CountingProfile* profile = new CountingProfile(c.status);
        ProfilePtr shared(profile);
        MXFIO::Seeker seeker(f.reader, true, 1, 2, false, shared);
        EXPECT_EQ(c.asked, profile->asked) << c.status;
        EXPECT_EQ(c.fixed, is<MXFIO::FixedEditUnitCountPartitionProvider>(seeker.partitionProvider())) << c.status;
    }
    OpenedWith<MXFIO::Reader2> f(vbeFile().layout());
    MXFIO::Seeker seeker(f.reader, true, 1, 2, false, ProfilePtr());
    Templates::SharedPtr<MXFIO::PartitionProvider> before = seeker.partitionProvider();
    // Setting an empty profile must keep the very same provider object, not build an equal one.
    seeker.setContentStorageProfile(ProfilePtr());
    EXPECT_EQ(before.get(), seeker.partitionProvider().get());
    seeker.setContentStorageProfile(ProfilePtr(new CountingProfile(MXFIO::ContentStorageProfile::KNOWLEDGESTATUS_ABSOLUTE)));
    EXPECT_TRUE(is<MXFIO::FixedEditUnitCountPartitionProvider>(seeker.partitionProvider()));
    // 5 / 4 = 1 predicts the second body, which covers the offsets 400 to 799 and so holds 500.
    MXFIO::Partition* p = seeker.partitionContainingRelativeOffset(500, 5);
    ASSERT_NE(nullptr, p);
}

TEST(SeekerSetup, EveryQueryPutsTheSourceBack)
{
    ContainerFile file = vbeFile();
    // Without a RIP the queries have to follow the partitions through the file, which moves the
    // source while they work.
    file.withRIP = false;
    OpenedWith<MXFIO::Reader2> f(file.layout());
    MXFIO::Seeker seeker(f.reader, false, 1, 2, false, ProfilePtr());
    // 77 is an arbitrary position inside the file. A query that failed to restore the source would
    // hardly leave it there by chance, so the same value is checked after each call.
    f.source.seek(77);
    unsigned long long offset = 0;
    long long position = 0;
    EXPECT_TRUE(seeker.byteOffsetForEditUnit(5, offset));
    EXPECT_EQ(500u, offset);
    EXPECT_EQ(77u, f.source.absoluteOffset());
    EXPECT_NE(nullptr, seeker.partitionContainingRelativeOffset(offset, 5));
    EXPECT_EQ(77u, f.source.absoluteOffset());
    EXPECT_TRUE(seeker.seekToRandomAccessPosition(5, position));
    EXPECT_EQ(77u, f.source.absoluteOffset());
    seeker.fillTrackNumbers(f.reader.nextPartition(f.reader.headerPartition()), 4096, false, false);
    EXPECT_EQ(77u, f.source.absoluteOffset());
    // The lookup of element 9 fails, and the position must be restored on that path as well.
    EXPECT_FALSE(seeker.byteOffsetForElement(0, 9, offset));
    EXPECT_EQ(77u, f.source.absoluteOffset());
}

} // namespace
