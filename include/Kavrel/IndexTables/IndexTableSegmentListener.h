#ifndef KAVREL_INDEXTABLES_INDEXTABLESEGMENTLISTENER_H
#define KAVREL_INDEXTABLES_INDEXTABLESEGMENTLISTENER_H

#include <Kavrel/Export.h>

namespace Kavrel
{
namespace KLV
{
class Value;
}
namespace Types
{
class LocalTag;
}

namespace IndexTables
{

/// Implemented by callers that want to see every item of an index table
/// segment as it is read. The segment does not own its listener.
class KAVREL_API IndexTableSegmentListener
{
public:
    virtual ~IndexTableSegmentListener();

    /// Called once per item, in file order, before the item is decoded;
    /// value stands at the item's first value byte. Bytes read here are no
    /// longer there for the segment to decode.
    virtual void foundItem(Types::LocalTag const& localTag, KLV::Value& value) = 0;
};

} // namespace IndexTables
} // namespace Kavrel

#endif
