#include <Kavrel/DataIO/File/FileSliceSource.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>

#include "DataIO/File/FileImpl.h"
#include "Exceptions/Raise.h"

#include <algorithm>

namespace Kavrel
{
namespace DataIO
{
namespace File
{

namespace
{

unsigned long long const DEFAULT_MINIMUM_BLOCK_SIZE = 65536;
unsigned long long const DEFAULT_MAXIMUM_BLOCK_SIZE = 2097152;

} // namespace

class FileSliceSource::Impl final : public FileImpl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(wchar_t const* path, Templates::SharedPtr<BlockFactory> const& factory, unsigned long long minimumBlockSize,
         unsigned long long maximumBlockSize)
        // No buffer of its own: every read goes straight into the block that
        // is handed over, whatever its size.
        : FileImpl(path, L"rb", 0), factory_(factory),
          minimumBlockSize_(minimumBlockSize == 0 ? DEFAULT_MINIMUM_BLOCK_SIZE : minimumBlockSize),
          maximumBlockSize_(maximumBlockSize == 0 ? DEFAULT_MAXIMUM_BLOCK_SIZE : maximumBlockSize)
    {
    }

    // Empty for the process-wide memory block factory.
    Templates::SharedPtr<BlockFactory> factory_;
    unsigned long long minimumBlockSize_;
    unsigned long long maximumBlockSize_;
};

FileSliceSource::FileSliceSource(wchar_t const* path, unsigned long long minimumBlockSize,
                                 unsigned long long maximumBlockSize)
    : impl_(new Impl(path, Templates::SharedPtr<BlockFactory>(), minimumBlockSize, maximumBlockSize))
{
}

FileSliceSource::FileSliceSource(wchar_t const* path, Templates::SharedPtr<BlockFactory> factory,
                                 unsigned long long minimumBlockSize, unsigned long long maximumBlockSize)
    : impl_(new Impl(path, factory, minimumBlockSize, maximumBlockSize))
{
}

FileSliceSource::~FileSliceSource() = default;

std::unique_ptr<Slice> FileSliceSource::read(unsigned long long size)
{
    // At the end there is nothing to read into: an empty slice needs no block.
    if (impl_->remaining() == 0)
        return std::unique_ptr<Slice>(new Slice());
    unsigned long long const blockSize =
        std::min(std::max(size, impl_->minimumBlockSize_), impl_->maximumBlockSize_);
    // Without a factory of its own the source asks for the process-wide one at
    // every read, so that it survives MemoryBlockFactory::destroy() and the
    // library's shut-down.
    BlockFactory* factory = impl_->factory_.get();
    if (factory == nullptr)
        factory = Memory::MemoryBlockFactory::instance();
    BlockHolder holder = factory->create(blockSize);
    KAVREL_ASSERT(holder.block() != nullptr, "holder.block () != 0");
    unsigned long long const got = impl_->read(holder.block()->buffer(), blockSize);
    return std::unique_ptr<Slice>(new Slice(holder.block(), 0, got));
}

unsigned long long FileSliceSource::absoluteOffset() const
{
    return impl_->absoluteOffset();
}

bool FileSliceSource::endOfStream() const
{
    return impl_->remaining() == 0;
}

unsigned long long FileSliceSource::skip(unsigned long long size)
{
    return impl_->skip(size);
}

unsigned long long FileSliceSource::remaining() const
{
    return impl_->remaining();
}

} // namespace File
} // namespace DataIO
} // namespace Kavrel
