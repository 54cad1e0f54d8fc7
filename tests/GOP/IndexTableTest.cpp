#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/IndexTables/IndexTable.h>
#include <Kavrel/IndexTables/IndexTableSegment.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Kavrel::IndexTables::IndexTable;
using Kavrel::IndexTables::IndexTableSegment;

namespace
{

unsigned int const indexSID = 2;
unsigned int const bodySID = 1;

// A segment [start, start + duration) of the table's container. hasIndexSID
// false leaves IndexSID absent.
std::unique_ptr<IndexTableSegment> segment(long long start, long long duration, bool hasIndexSID = true,
                                           unsigned int sid = indexSID, unsigned int body = bodySID)
{
    std::unique_ptr<IndexTableSegment> s(new IndexTableSegment(4));
    s->indexStartPosition(Kavrel::Types::Position(start));
    s->indexDuration(Kavrel::Types::Length(duration));
    s->bodySID(Kavrel::Types::UInt32(body));
    if (hasIndexSID)
        s->indexSID(Kavrel::Types::UInt32(sid));
    return s;
}

// Adds the segment and returns it, still owned by the table.
IndexTableSegment const* add(IndexTable& table, std::unique_ptr<IndexTableSegment> s, bool addDuplicates = false)
{
    IndexTableSegment const* p = s.get();
    table.add(std::move(s), addDuplicates);
    return p;
}

// Counts deletions, to see that refused and duplicate segments are deleted.
int deleted = 0;
class CountedSegment : public IndexTableSegment
{
public:
    CountedSegment(long long start, long long duration, unsigned int body) : IndexTableSegment(4)
    {
        indexStartPosition(Kavrel::Types::Position(start));
        indexDuration(Kavrel::Types::Length(duration));
        bodySID(Kavrel::Types::UInt32(body));
    }
    ~CountedSegment() override { ++deleted; }
};

} // namespace

TEST(IndexTable, FindAcrossSegments)
{
    IndexTable table(indexSID, bodySID);
    EXPECT_EQ(indexSID, table.indexSID());
    EXPECT_EQ(bodySID, table.bodySID());
    EXPECT_EQ(nullptr, table.find(0));

    IndexTableSegment const* second = add(table, segment(100, 100));
    IndexTableSegment const* first = add(table, segment(0, 100));
    EXPECT_EQ(2u, table.size());

    struct Case
    {
        long long editUnit;
        IndexTableSegment const* expected;
    };
    for (Case const& c : std::vector<Case>{{-1, nullptr},
                                           {0, first},
                                           {99, first},
                                           {100, second},
                                           {199, second},
                                           {200, nullptr},
                                           {0x7FFFFFFFFFFFFFFFLL, nullptr},
                                           {-0x7FFFFFFFFFFFFFFFLL - 1, nullptr}})
        EXPECT_EQ(c.expected, table.find(c.editUnit)) << c.editUnit;

    // Iteration in start order, whatever the order of adding.
    std::vector<long long> starts;
    for (IndexTable::SegmentIterator it = table.segmentIteratorBegin(); it != table.segmentIteratorEnd(); ++it)
        starts.push_back(it->first);
    EXPECT_EQ((std::vector<long long>{0, 100}), starts);
}

TEST(IndexTable, OpenEndedSegmentCoversEverythingFromItsStart)
{
    IndexTable table(indexSID, bodySID);
    IndexTableSegment const* open = add(table, segment(0, 0));
    IndexTableSegment const* later = add(table, segment(100, 50));
    EXPECT_EQ(open, table.find(0));
    EXPECT_EQ(open, table.find(99));
    EXPECT_EQ(later, table.find(120));
    EXPECT_EQ(open, table.find(170)); // back past [100, 150) to the open-ended one
    EXPECT_EQ(nullptr, table.find(-1));

    // Start and duration from a file whose sum overflows: the distance from
    // the start decides, exactly.
    IndexTable far(indexSID, bodySID);
    IndexTableSegment const* huge = add(far, segment(1, 0x7FFFFFFFFFFFFFFFLL));
    EXPECT_EQ(huge, far.find(0x7FFFFFFFFFFFFFFFLL));
    EXPECT_EQ(nullptr, far.find(0));
    // A negative duration covers nothing.
    IndexTable negative(indexSID, bodySID);
    add(negative, segment(10, -5));
    EXPECT_EQ(nullptr, negative.find(10));
    EXPECT_EQ(nullptr, negative.find(4));
}

TEST(IndexTable, DuplicatesAndSegmentsOfEqualStart)
{
    IndexTable table(indexSID, bodySID);
    IndexTableSegment const* a = add(table, segment(0, 100));

    deleted = 0;
    table.add(std::unique_ptr<IndexTableSegment>(new CountedSegment(0, 100, bodySID)), false);
    EXPECT_EQ(1, deleted);
    EXPECT_EQ(1u, table.size());
    EXPECT_EQ(a, table.find(50));

    // With duplicates both are held; the walk meets the one added later first.
    IndexTableSegment const* b = add(table, segment(0, 100), true);
    EXPECT_EQ(2u, table.size());
    EXPECT_EQ(b, table.find(50));

    // Another duration is stored whatever addDuplicates is.
    IndexTableSegment const* c = add(table, segment(0, 10), false);
    EXPECT_EQ(3u, table.size());
    EXPECT_EQ(c, table.find(5));
    EXPECT_EQ(b, table.find(50)); // [0, 10) does not cover 50: on to the earlier ones
    IndexTableSegment const* d = add(table, segment(0, 20), true);
    EXPECT_EQ(4u, table.size());
    EXPECT_EQ(d, table.find(15));

    // Equal starts iterate in the order of adding.
    std::vector<IndexTableSegment const*> order;
    for (IndexTable::SegmentIterator it = table.segmentIteratorBegin(); it != table.segmentIteratorEnd(); ++it)
        order.push_back(it->second);
    EXPECT_EQ((std::vector<IndexTableSegment const*>{a, b, c, d}), order);

    // The table deletes what it holds.
    deleted = 0;
    {
        IndexTable owner(indexSID, bodySID);
        owner.add(std::unique_ptr<IndexTableSegment>(new CountedSegment(0, 1, bodySID)), false);
        owner.add(std::unique_ptr<IndexTableSegment>(new CountedSegment(0, 1, bodySID)), true);
        EXPECT_EQ(0, deleted);
    }
    EXPECT_EQ(2, deleted);
}

TEST(IndexTable, SegmentsOfAnotherIndexAreRefused)
{
    IndexTable table(indexSID, bodySID);
    add(table, segment(0, 10));

    auto message = [&](std::unique_ptr<IndexTableSegment> s) -> std::wstring {
        try
        {
            table.add(std::move(s), true);
        }
        catch (Kavrel::Exceptions::InvalidID const& e)
        {
            return e.message();
        }
        return L"accepted";
    };
    EXPECT_EQ(L"Trying to load a IndexTable segment into a IndexTable with different bodySIDs",
              message(segment(10, 10, true, indexSID, bodySID + 1)));
    EXPECT_EQ(L"Trying to load a IndexTable segment into a IndexTable with different bodySIDs",
              message(segment(10, 10, false, indexSID, bodySID + 1)));
    EXPECT_EQ(L"Trying to load a IndexTable segment into a IndexTable with different indexSIDs",
              message(segment(10, 10, true, indexSID + 1)));
    EXPECT_EQ(1u, table.size());
    EXPECT_EQ(nullptr, table.find(15));

    // The refused segment is deleted.
    deleted = 0;
    EXPECT_THROW(table.add(std::unique_ptr<IndexTableSegment>(new CountedSegment(10, 10, bodySID + 1)), true),
                 Kavrel::Exceptions::InvalidID);
    EXPECT_EQ(1, deleted);

    // Without IndexSID a segment of the right container is accepted by a
    // table of any IndexSID.
    IndexTable other(77, bodySID);
    EXPECT_EQ(L"accepted", [&] {
        try
        {
            other.add(segment(0, 10, false), false);
        }
        catch (Kavrel::Exceptions::BaseException const& e)
        {
            return std::wstring(e.message());
        }
        return std::wstring(L"accepted");
    }());
    EXPECT_EQ(1u, other.size());
    EXPECT_NE(nullptr, other.find(9));
}
