#ifndef KAVREL_MXFIO_WRITING_KLVSOURCE_H
#define KAVREL_MXFIO_WRITING_KLVSOURCE_H

#include <Kavrel/Export.h>
#include <Kavrel/MXFIO/Writing/FutureUpdater.h>
#include <Kavrel/Templates/LockedCounter.h>
#include <Kavrel/Templates/Rational.h>
#include <Kavrel/Templates/SharedPtr.h>

namespace Kavrel
{
namespace DataIO
{
class Chain;
}

namespace MXFIO
{

/// A pull source of KLV data: the file writer asks it for the next bytes of
/// a body stream until it says it is done. The interface holds no data.
///
/// The writer's calling contract, on which implementations rely: it reads
/// kagSize() once when it takes the source; for each piece it calls next()
/// with a chain, a complete flag, an updater handle and a duration of its own
/// (the duration set to 0/1 first) and adds the duration to its running
/// essence position; a true result with no bytes appended is followed at
/// once by another call, a false result with no bytes means the source is
/// exhausted; it asks done() to learn whether the stream is finished and
/// then takes nothing more. An updater handed out is recorded with the
/// absolute file offset of the first byte of that call's output and applied
/// once the whole file is written.
class KAVREL_API KLVSource
{
public:
    typedef Templates::SharedPtr<FutureUpdater, Templates::LockedCounter> FutureUpdaterPtr;

    virtual ~KLVSource();

    /// Appends the next bytes of the stream to the end of out. complete:
    /// true when the bytes end where the writer may close the partition (a
    /// content package boundary, the end of an element). updater: the patch
    /// that belongs to these bytes, or emptied when they need none.
    /// duration: the essence time in seconds the bytes cover (0/1 for none).
    /// False when the stream has no more bytes to give.
    virtual bool next(DataIO::Chain& out, bool& complete, FutureUpdaterPtr& updater,
                      Templates::Rational<long long>& duration) = 0;
    /// True once the source will deliver nothing more.
    virtual bool done() const = 0;
    /// The KLV alignment grid of the stream in bytes (1 when there is none).
    virtual unsigned int kagSize() const = 0;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
