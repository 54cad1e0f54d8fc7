#ifndef KAVREL_DATAIO_SLICESOURCETEE_H
#define KAVREL_DATAIO_SLICESOURCETEE_H

#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/DataIO/SliceSink.h>
#include <Kavrel/DataIO/SliceSource.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/SharedPtr.h>

#include <memory>

namespace Kavrel
{
namespace DataIO
{

/// Passes a slice source through unchanged and shows every slice that goes
/// through, read or skipped, to a sink as well: a second window on the same
/// block, no bytes copied. Without a sink it behaves as a slice reader.
class KAVREL_API SliceSourceTee : public SliceSource
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// sink is borrowed (it must outlive the tee) and may be null.
    SliceSourceTee(Templates::SharedPtr<SliceSource> source, SliceSink* sink);
    ~SliceSourceTee() override;
    SliceSourceTee(SliceSourceTee const&) = delete;
    SliceSourceTee& operator=(SliceSourceTee const&) = delete;

    std::unique_ptr<Slice> read(unsigned long long size) override;
    unsigned long long absoluteOffset() const override;
    bool endOfStream() const override;
    /// With a sink, the skipped bytes are read and handed to it.
    unsigned long long skip(unsigned long long size) override;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace DataIO
} // namespace Kavrel

#endif
