#ifndef KAVREL_MXFIO_WRITING_CREATORLISTENER_H
#define KAVREL_MXFIO_WRITING_CREATORLISTENER_H

#include <Kavrel/Export.h>
#include <Kavrel/MXFIO/Writing/FutureUpdater.h>
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/Templates/LockedCounter.h>
#include <Kavrel/Templates/SharedPtr.h>

namespace Kavrel
{
namespace MXFIO
{

/// Observer of a pull creator, implemented by the client: told of every
/// partition written and of every patch handed out with essence. The
/// creator borrows the listener (it never deletes it); the listener must
/// outlive its registration and must not add or remove listeners from
/// inside a call. An exception thrown here leaves the creator's nextUnit.
/// The interface holds no data.
class KAVREL_API CreatorListener
{
public:
    typedef Templates::SharedPtr<Packs::PartitionPack, Templates::LockedCounter> PartitionPackPtr;
    typedef Templates::SharedPtr<FutureUpdater, Templates::LockedCounter> FutureUpdaterPtr;

    virtual ~CreatorListener();

    /// A header, body, index or footer partition was appended at offset
    /// (counted from the first byte of the header partition pack, a run-in
    /// not counted). packLength: the bytes of the pack and its KAG fill.
    virtual void handlePartition(unsigned long long offset, PartitionPackPtr pack, unsigned long long packLength) = 0;
    /// Essence written at offset comes with a patch to be applied once its
    /// final bytes are known.
    virtual void handleFutureUpdater(unsigned long long offset, FutureUpdaterPtr updater) = 0;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
