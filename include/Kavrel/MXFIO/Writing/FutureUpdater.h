#ifndef KAVREL_MXFIO_WRITING_FUTUREUPDATER_H
#define KAVREL_MXFIO_WRITING_FUTUREUPDATER_H

#include <Kavrel/Export.h>

namespace Kavrel
{
namespace DataIO
{
class Chain;
}

namespace MXFIO
{

/// A patch of bytes already written, known only once later essence has been
/// seen (the length of a clip-wrapped element). A source hands it out with
/// the bytes it belongs to, as a Templates::SharedPtr: the source keeps a
/// reference until it has completed the patch, the file writer keeps one
/// until it has applied it. The interface holds no data.
class KAVREL_API FutureUpdater
{
public:
    virtual ~FutureUpdater();

    /// Given the absolute file offset at which the bytes that carried this
    /// updater began, sets position to the absolute file offset to overwrite
    /// and appends the replacement bytes to out. Called at most once, after
    /// ready() has become true.
    virtual void update(unsigned long long offset, unsigned long long& position, DataIO::Chain& out) = 0;
    /// True once the patch is complete and may be applied.
    virtual bool ready() const = 0;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
