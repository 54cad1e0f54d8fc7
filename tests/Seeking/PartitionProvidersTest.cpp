// Partition providers: the chain walk, and the RIP-driven estimate and
// fixed-count providers with their guesses and corrections.

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/MXFIO/Reading/ContentStorageProfile.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/MXFIO/Seeking/PartitionProvider.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/Packs/RandomIndexPack.h>

#include <gtest/gtest.h>

#include "SeekingFixtures.h"

using namespace Kavrel;
using namespace ReadingFixtures;

namespace
{

/// A header, body partitions of BodySID 1 with the given body sizes, a
/// footer and a RIP.
std::vector<PartitionShape> bodies(std::vector<std::size_t> const& sizes)
{
    std::vector<PartitionShape> parts(1);
    parts[0].kind = HEADER;
    unsigned long long bodyOffset = 0;
    for (std::size_t size : sizes)
    {
        PartitionShape p;
        p.bodySID = 1;
        p.bodyOffset = bodyOffset;
        // An empty body still gets a partition of BodySID 1, and the next one repeats its offset:
        // sizes 1000, 1000, 0, 1000 give the offsets 0, 1000, 2000, 2000.
        if (size != 0)
            p.body = essence(size);
        bodyOffset += size;
        parts.push_back(p);
    }
    PartitionShape footer;
    footer.kind = FOOTER;
    parts.push_back(footer);
    return parts;
}

// Opens a file that ends in a RIP and loads it at once, so that rip() has a pack to dereference.
// The reference belongs to the reader and is valid only as long as this object.
struct RipFile : OpenedWith<MXFIO::Reader2>
{
    explicit RipFile(std::vector<PartitionShape> const& parts) : OpenedWith<MXFIO::Reader2>(build(parts, true))
    {
        reader.loadRIP();
    }
    Packs::RandomIndexPack const& rip() const { return *reader.rip(); }
};

// Null becomes the largest 64-bit value, which no test expects as an offset. A partition that was
// not found thus fails the comparison and does not crash the test.
unsigned long long bodyOffsetOf(MXFIO::Partition* p)
{
    return p == nullptr ? ~0ull : p->partitionPack().bodyOffset();
}

// A profile with a fixed answer. With UNKNOWN it leaves the caller's variable untouched, so a
// provider must look at the status before it uses the number.
class Profile : public MXFIO::ContentStorageProfile
{
public:
    Profile(KnowledgeStatus status, unsigned long long count) : status_(status), count_(count) {}
    KnowledgeStatus editUnitsPerPartition(unsigned long long* editUnits) const override
    {
        ++asked;
        if (status_ != KNOWLEDGESTATUS_UNKNOWN)
            *editUnits = count_;
        return status_;
    }
    KnowledgeStatus reservedQuery(unsigned long long*) const override { return KNOWLEDGESTATUS_UNKNOWN; }
    KnowledgeStatus lastPartitionSearchRange(unsigned long long*) const override { return KNOWLEDGESTATUS_UNKNOWN; }
    KnowledgeStatus rescanInterval(unsigned int*) const override { return KNOWLEDGESTATUS_UNKNOWN; }
    mutable int asked = 0;

private:
    KnowledgeStatus status_;
    unsigned long long count_;
};

Templates::SharedPtr<MXFIO::ContentStorageProfile> profile(MXFIO::ContentStorageProfile::KnowledgeStatus s,
                                                           unsigned long long count)
{
    return Templates::SharedPtr<MXFIO::ContentStorageProfile>(new Profile(s, count));
}

TEST(BasicPartitionProvider, WalksTheChainOfEitherReader)
{
    RipFile f(bodies({100, 200}));
    MXFIO::BasicPartitionProvider backward(f.reader, 1, false);
    // The bodies cover the offsets 0 to 99 and 100 to 299, so 250 lies in the second one.
    EXPECT_EQ(100u, bodyOffsetOf(backward.partition(250, 0)));
    OpenedWith<MXFIO::Reader> plain(build(bodies({100, 200}), false));
    MXFIO::BasicPartitionProvider forward(plain.reader, 1, false);
    EXPECT_EQ(100u, bodyOffsetOf(forward.partition(250, 0)));
    // The search for 250 has already gone past the first body. Offset 0 must still be found, so
    // each call has to be able to start again from the beginning of the chain.
    EXPECT_EQ(0u, bodyOffsetOf(forward.partition(0, 0)));
}

TEST(EstimatePartitionProvider, EqualBodiesAreFoundAtOnce)
{
    RipFile f(bodies({1000, 1000, 1000, 1000}));
    MXFIO::EstimatePartitionProvider provider(f.reader, f.rip(), 1);
    EXPECT_EQ(1000u, provider.averageBytesPerPartition());
    unsigned long long const reads = f.source.reads;
    // 2500 / 1000 = 2 points straight at the third body, which covers 2000 to 2999, so no
    // correction is needed.
    MXFIO::Partition* p = provider.partition(2500, 0);
    EXPECT_EQ(2000u, bodyOffsetOf(p));
    // The pack of the partition and of the one after it, for its size.
    EXPECT_LE(f.source.reads - reads, 4u);
    // Four bodies of 1000 bytes end at 3999. Offset 4000 is the first without a partition, and one
    // as far off as 1 << 40 must also end in null and not in an index outside the list.
    EXPECT_EQ(3000u, bodyOffsetOf(provider.partition(3999, 0)));
    EXPECT_EQ(nullptr, provider.partition(4000, 0));
    EXPECT_EQ(nullptr, provider.partition(1ull << 40, 0));
}

TEST(EstimatePartitionProvider, LearnsFromEveryNewPartitionOnce)
{
    RipFile f(bodies({3000, 1000, 1000}));
    MXFIO::EstimatePartitionProvider provider(f.reader, f.rip(), 1);
    // The first average comes from a single body near the end of the file, 1000 bytes long, so the
    // large first body has no part in it yet.
    EXPECT_EQ(1000u, provider.averageBytesPerPartition());
    EXPECT_EQ(0u, bodyOffsetOf(provider.partition(500, 0)));
    // 500 leads to the first body, whose 3000 bytes join the 1000 already known: (1000 + 3000) / 2
    // = 2000.
    EXPECT_EQ(2000u, provider.averageBytesPerPartition());
    // 600 lies in the same body. Counting its size again would shift the average to 7000 / 3, so a
    // partition may enter it only once.
    EXPECT_EQ(0u, bodyOffsetOf(provider.partition(600, 0)));
    EXPECT_EQ(2000u, provider.averageBytesPerPartition());
}

TEST(EstimatePartitionProvider, AnEmptySecondToLastBodyWalksBackToOneWithBytes)
{
    RipFile f(bodies({1000, 1000, 0, 1000}));
    MXFIO::EstimatePartitionProvider provider(f.reader, f.rip(), 1);
    // The empty body would give an average of 0, so the sample is taken from the body before it.
    EXPECT_EQ(1000u, provider.averageBytesPerPartition());
    // The empty body and the last one both start at offset 2000; byte 2500 lies in the last one.
    EXPECT_EQ(2000u, bodyOffsetOf(provider.partition(2500, 0)));
}

TEST(EstimatePartitionProvider, RefusesARIPWithoutTheContainerOrWithoutBodies)
{
    RipFile f(bodies({1000}));
    READING_EXPECT_THROW_MESSAGE(MXFIO::EstimatePartitionProvider(f.reader, f.rip(), 9), Exceptions::NotFound,
                                 "BodySid not found: 9");
    // Both bodies are empty, so walking back finds no size to start from and the average stays 0.
    RipFile empty(bodies({0, 0}));
    READING_EXPECT_THROW_MESSAGE(MXFIO::EstimatePartitionProvider(empty.reader, empty.rip(), 1),
                                 Exceptions::Assertion, "averageBytesPerPartition_ > 0");
    std::vector<PartitionShape> noFooter = bodies({1000});
    // The size of a body is measured up to the partition that follows it. With the footer removed,
    // the only body is the last entry of the RIP and has no such partition.
    noFooter.pop_back();
    RipFile last(noFooter);
    READING_EXPECT_THROW_MESSAGE(MXFIO::EstimatePartitionProvider(last.reader, last.rip(), 1),
                                 Exceptions::InvalidFormat,
                                 "partitionAfter != 0: File has no footer. No partition found after the last body "
                                 "partition for this bodySID.");
}

TEST(EstimatePartitionProvider, ABrokenRIPIsAFormatError)
{
    RipFile f(bodies({1000, 1000, 1000}));
    Packs::RandomIndexPack wrongOffset;
    // Only the first entry is wrong, pointing 7 bytes past the start of its partition. The
    // constructor takes its sample from later entries and succeeds; the error appears when 500 /
    // 1000 = 0 selects the first entry.
    wrongOffset.add(1, f.layout.offsets[1] + 7);
    wrongOffset.add(1, f.layout.offsets[2]);
    wrongOffset.add(1, f.layout.offsets[3]);
    MXFIO::EstimatePartitionProvider provider(f.reader, wrongOffset, 1);
    READING_EXPECT_THROW_MESSAGE(provider.partition(500, 0), Exceptions::InvalidFormat,
                                 "partition != 0: Unable to find a partition in an offset indicated in RIP.");

    // A partition of BodySID 3 listed as one of BodySID 1 in the middle.
    std::vector<PartitionShape> parts = bodies({1000, 1000, 1000});
    PartitionShape other;
    other.bodySID = 3;
    other.body = essence(1000);
    // The foreign partition goes between the first and second bodies. The offsets 0, 1000 and 2000
    // were set before, so the stream of BodySID 1 has no gap.
    parts.insert(parts.begin() + 2, other);
    RipFile g(parts);
    Packs::RandomIndexPack wrongSID;
    for (std::size_t i = 1; i <= 4; ++i)
        wrongSID.add(1, g.layout.offsets[i]);
    // The average is 1000, so 1500 selects entry 1, the foreign partition. It lies between entries
    // of the right BodySID and is therefore an error. Its offset is the sum of the sizes given
    // below: 108 + 108 + 1000 = 1216, or 0x4c0.
    MXFIO::EstimatePartitionProvider middle(g.reader, wrongSID, 1);
    // Header 108 bytes, then the first body partition: 108 + 1000 bytes.
    READING_EXPECT_THROW_MESSAGE(middle.partition(1500, 0), Exceptions::InvalidFormat,
                                 "partition -> partitionPack ().bodySID () == bodySID_: Partition offset (0x4c0) in "
                                 "RIP points to PartitionPack of unexpected bodySID (3 instead of 1).");
}

TEST(EstimatePartitionProvider, AnotherContainerAtAnEndOfTheRangeOnlyNarrowsIt)
{
    RipFile f(bodies({1000, 1000, 1000}));
    Packs::RandomIndexPack rip;
    for (std::size_t i = 1; i <= 3; ++i)
        rip.add(1, f.layout.offsets[i]);
    rip.add(1, f.layout.offsets[4]); // the footer, of BodySID 0
    MXFIO::EstimatePartitionProvider provider(f.reader, rip, 1);
    EXPECT_EQ(2000u, bodyOffsetOf(provider.partition(2500, 0)));
    // The bodies end at 2999, so the search for 9000 is driven to the last entry, the footer. Its
    // BodySID of 0 only takes it out of the range, and the result is null where the same mismatch
    // in the middle would throw.
    EXPECT_EQ(nullptr, provider.partition(9000, 0));
}

TEST(FixedEditUnitCountPartitionProvider, PredictsFromTheEditUnitAlone)
{
    RipFile f(bodies({1000, 1000, 1000, 1000, 1000}));
    MXFIO::FixedEditUnitCountPartitionProvider provider(
        f.reader, f.rip(), 1, profile(MXFIO::ContentStorageProfile::KNOWLEDGESTATUS_ESTIMATE, 250));
    EXPECT_EQ(250u, provider.editUnitsPerPartition());
    // 999 / 250 = 3 selects the fourth body, which covers 3000 to 3999 and so holds offset 3100.
    // The offset only confirms the guess.
    EXPECT_EQ(3000u, bodyOffsetOf(provider.partition(3100, 999)));
    // A guess beyond the list is clamped to its last entry.
    EXPECT_EQ(4000u, bodyOffsetOf(provider.partition(4500, 1u << 20)));
    // A wrong guess is corrected.
    EXPECT_EQ(1000u, bodyOffsetOf(provider.partition(1500, 999)));
}

TEST(FixedEditUnitCountPartitionProvider, ProfileAnswers)
{
    RipFile f(bodies({1000, 1000}));
    EXPECT_NO_THROW(MXFIO::FixedEditUnitCountPartitionProvider(
        f.reader, f.rip(), 1, profile(MXFIO::ContentStorageProfile::KNOWLEDGESTATUS_ABSOLUTE, 250)));
    // A count of 0 is refused whatever the status, since the edit unit is divided by it.
    READING_EXPECT_THROW_MESSAGE(
        MXFIO::FixedEditUnitCountPartitionProvider(f.reader, f.rip(), 1,
                                                   profile(MXFIO::ContentStorageProfile::KNOWLEDGESTATUS_ESTIMATE, 0)),
        Exceptions::InvalidValue,
        "editUnitsPerPartition_ != 0: ContentStorageProfile indicates '0' as the editUnitsPerPartition value.");
    // The status is checked as well: UNKNOWN is refused by an assertion, not by the InvalidValue
    // that a count of 0 raises.
    READING_EXPECT_THROW_MESSAGE(
        MXFIO::FixedEditUnitCountPartitionProvider(f.reader, f.rip(), 1,
                                                   profile(MXFIO::ContentStorageProfile::KNOWLEDGESTATUS_UNKNOWN, 0)),
        Exceptions::Assertion,
        "knowledgeStatus == ContentStorageProfile::KNOWLEDGESTATUS_ABSOLUTE || knowledgeStatus == "
        "ContentStorageProfile::KNOWLEDGESTATUS_ESTIMATE");
    // An empty pointer fails when it is dereferenced to ask for the count, so this provider cannot
    // do without a profile.
    READING_EXPECT_THROW_MESSAGE(MXFIO::FixedEditUnitCountPartitionProvider(
                                     f.reader, f.rip(), 1, Templates::SharedPtr<MXFIO::ContentStorageProfile>()),
                                 Exceptions::Assertion, "px_ != 0");
}

} // namespace
