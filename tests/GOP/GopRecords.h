#ifndef KAVREL_TESTS_GOP_GOPRECORDS_H
#define KAVREL_TESTS_GOP_GOPRECORDS_H

// Reading GOP records back, and the display offset a reader's seeker derives
// from them.

#include <Kavrel/IndexTables/IndexTableSegmentWithGOPInfo.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace GopTest
{

int const U = INT_MIN; // unknown GOP number

// (gopPosition, displayGOPPosition, gopIndex, displayGOPIndex)
struct Record
{
    int gopPosition;
    int displayGOPPosition;
    int gopIndex;
    int displayGOPIndex;
    bool operator==(Record const& o) const
    {
        return gopPosition == o.gopPosition && displayGOPPosition == o.displayGOPPosition &&
               gopIndex == o.gopIndex && displayGOPIndex == o.displayGOPIndex;
    }
};

inline std::ostream& operator<<(std::ostream& os, Record const& r)
{
    auto gop = [](int g) { return g == U ? std::string("?") : std::to_string(g); };
    return os << "(" << r.gopPosition << ", " << r.displayGOPPosition << ", " << gop(r.gopIndex) << ", "
              << gop(r.displayGOPIndex) << ")";
}

inline std::vector<Record> records(Kavrel::IndexTables::IndexTableSegmentWithGOPInfo const& segment)
{
    std::vector<Record> out;
    for (unsigned int i = 0; i < segment.indexEntryCount(); ++i)
    {
        Kavrel::Templates::SharedPtr<Kavrel::IndexTables::GOPInfo const> info = segment.gopInfo(i);
        out.push_back({info->gopPosition, info->displayGOPPosition, info->gopIndex, info->displayGOPIndex});
    }
    return out;
}

struct Gop
{
    int number;
    unsigned int length;
    bool closed;
    bool operator==(Gop const& o) const { return number == o.number && length == o.length && closed == o.closed; }
};

inline std::ostream& operator<<(std::ostream& os, Gop const& g)
{
    return os << g.number << " -> (" << g.length << ", " << (g.closed ? "closed" : "open") << ")";
}

inline std::vector<Gop> gops(Kavrel::IndexTables::IndexTableSegmentWithGOPInfo const& segment)
{
    std::vector<Gop> out;
    for (auto const& entry : segment.gopIndex2SizeMap())
        out.push_back({entry.first, entry.second.length, entry.second.closed});
    return out;
}

// Display minus stored position of entry i as the seeker computes it: the
// distance between the first entries of the two GOPs from the map's lengths
// (0 when either number is unknown or missing), plus the two positions.
// False when a position is still unknown.
inline bool displayOffset(Kavrel::IndexTables::IndexTableSegmentWithGOPInfo const& segment, unsigned int i,
                          long long& offset)
{
    Kavrel::Templates::SharedPtr<Kavrel::IndexTables::GOPInfo const> info = segment.gopInfo(i);
    if (info->gopPosition < 0 || info->displayGOPPosition < 0)
        return false;
    auto const& map = segment.gopIndex2SizeMap();
    long long distance = 0;
    int const from = info->gopIndex;
    int const to = info->displayGOPIndex;
    if (from != to && from != U && to != U && map.count(from) != 0 && map.count(to) != 0)
    {
        for (int g = std::min(from, to); g < std::max(from, to); ++g)
        {
            auto const it = map.find(g);
            if (it != map.end())
                distance += it->second.length;
        }
        if (to < from)
            distance = -distance;
    }
    offset = distance + info->displayGOPPosition - info->gopPosition;
    return true;
}

} // namespace GopTest

#endif
