#ifndef KAVREL_INDEXTABLES_GOPINFO_H
#define KAVREL_INDEXTABLES_GOPINFO_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>

#include <climits>

namespace Kavrel
{
namespace IndexTables
{

/// Where one index entry stands in the GOP structure of its segment. All four
/// fields start unknown: -1 for the positions, INT_MIN for the GOP numbers.
/// Positions are 8-bit, so a GOP describes at most 128 entries; a position
/// that would not fit stays unknown.
struct KAVREL_API GOPInfo
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Position of the entry in its GOP, in stored order (0 for the GOP start).
    signed char gopPosition = -1;
    /// Display position of the entry's edit unit, counted from the first
    /// entry of GOP displayGOPIndex.
    signed char displayGOPPosition = -1;
    /// Number of the GOP that holds the entry (-1: the previous segment's
    /// last GOP).
    int gopIndex = INT_MIN;
    /// Number of the GOP from whose first entry displayGOPPosition counts.
    int displayGOPIndex = INT_MIN;
};

} // namespace IndexTables
} // namespace Kavrel

#endif
