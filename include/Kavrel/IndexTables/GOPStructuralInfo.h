#ifndef KAVREL_INDEXTABLES_GOPSTRUCTURALINFO_H
#define KAVREL_INDEXTABLES_GOPSTRUCTURALINFO_H

#include <Kavrel/Export.h>

namespace Kavrel
{
namespace IndexTables
{

/// Length and closedness of one GOP of a segment.
struct KAVREL_API GOPStructuralInfo
{
    /// Number of the GOP's entries in the segment.
    unsigned int length = 0;
    /// No entry of the GOP depends on a key frame before the GOP's first entry.
    bool closed = true;
};

} // namespace IndexTables
} // namespace Kavrel

#endif
