#ifndef KAVREL_DATAIO_FILE_FILESLICESOURCE_H
#define KAVREL_DATAIO_FILE_FILESLICESOURCE_H

#include <Kavrel/DataIO/BlockFactory.h>
#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/DataIO/SliceSource.h>
#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/SharedPtr.h>

#include <memory>

namespace Kavrel
{
namespace DataIO
{
namespace File
{

/// Reads a file as slices of fresh blocks: each read fills one new block
/// straight from the stream, so every byte is copied once on its way to the
/// caller. A read of n bytes uses a block of min(max(n, minimum), maximum)
/// bytes (the maximum wins when the minimum exceeds it), so it may deliver
/// more than n bytes and never more than the maximum.
class KAVREL_API FileSliceSource : public SliceSource
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Blocks from the process-wide memory block factory. A minimum of 0
    /// means 65,536 bytes, a maximum of 0 means 2,097,152 bytes.
    FileSliceSource(wchar_t const* path, unsigned long long minimumBlockSize,
                    unsigned long long maximumBlockSize);
    /// Blocks from factory, whose ownership this source shares.
    FileSliceSource(wchar_t const* path, Templates::SharedPtr<BlockFactory> factory,
                    unsigned long long minimumBlockSize, unsigned long long maximumBlockSize);
    /// Closes the file and lets go of the factory.
    ~FileSliceSource() override;
    FileSliceSource(FileSliceSource const&) = delete;
    FileSliceSource& operator=(FileSliceSource const&) = delete;

    /// The next bytes of the file in a new slice; empty at the end.
    std::unique_ptr<Slice> read(unsigned long long size) override;
    unsigned long long absoluteOffset() const override;
    bool endOfStream() const override;
    unsigned long long skip(unsigned long long size) override;
    /// The bytes between the position and the known end of the file.
    virtual unsigned long long remaining() const;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace File
} // namespace DataIO
} // namespace Kavrel

#endif
