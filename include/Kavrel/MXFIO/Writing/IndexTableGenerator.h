#ifndef KAVREL_MXFIO_WRITING_INDEXTABLEGENERATOR_H
#define KAVREL_MXFIO_WRITING_INDEXTABLEGENERATOR_H

#include <Kavrel/Export.h>
#include <Kavrel/MXFIO/Writing/IndexTableGeneration.h>

namespace Kavrel
{
namespace DataIO
{
class DataSink;
}
namespace OPBuilders
{
struct WrappingContext;
}

namespace MXFIO
{

/// The producer of the index table segments of one essence container, as
/// the file writer's partition writer drives it: the SIDs and strategies
/// when it takes the stream's source; for every partition updateIndex()
/// first, then, when the partition carries index, rawIndexByteCount(last)
/// and, when that is not 0, writeIndexSegments(last, sink); last is true for
/// the file's last partition. The interface holds no data; the source that
/// owns a generator destroys it.
class KAVREL_API IndexTableGenerator
{
public:
    virtual ~IndexTableGenerator();

    /// A partition is being written: the segment under way is closed and the
    /// next one begins.
    virtual void updateIndex() = 0;
    /// The bytes the segments due for such a partition occupy; 0 for none.
    virtual unsigned long long rawIndexByteCount(bool last) const = 0;
    /// Writes the segments rawIndexByteCount(last) counted.
    virtual void writeIndexSegments(bool last, DataIO::DataSink& sink) = 0;
    virtual void indexSID(unsigned int sid) = 0;
    virtual void bodySID(unsigned int sid) = 0;
    /// notLast for partitions before the file's last, last for the last one.
    virtual void indexStrategies(IndexTableGeneration notLast, IndexTableGeneration last,
                                 IndexTableSegmentType type) = 0;
    virtual IndexTableSegmentType indexSegmentType() const = 0;
    /// Whether the stream's index must follow its essence.
    virtual bool indexesAfterEndOfEssence() const = 0;
    /// Lets the generator read the index-segment flags of a wrapping context
    /// it does not own; this default ignores it.
    virtual void setWrappingContext(OPBuilders::WrappingContext* context);
};

} // namespace MXFIO
} // namespace Kavrel

#endif
