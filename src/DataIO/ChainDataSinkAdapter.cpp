#include <Kavrel/DataIO/ChainDataSinkAdapter.h>

#include <Kavrel/DataIO/Block.h>
#include <Kavrel/DataIO/BlockFactory.h>
#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/Slice.h>

#include "Exceptions/Raise.h"

#include <algorithm>
#include <cstring>

namespace Kavrel
{
namespace DataIO
{

class ChainDataSinkAdapter::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(Chain& target, unsigned long long absoluteOffset, unsigned long long blockSize, BlockFactory* factory)
        : factory_(factory), target_(target), absoluteOffset_(absoluteOffset),
          blockSize_(blockSize == 0 ? 1 : blockSize), currentBlockPos_(blockSize_)
    {
    }

    BlockFactory* factory_;
    Chain& target_;
    unsigned long long absoluteOffset_;
    unsigned long long blockSize_;
    unsigned long long currentBlockPos_;
    BlockHolder blockholder_;
};

ChainDataSinkAdapter::ChainDataSinkAdapter(Chain& target, unsigned long long absoluteOffset,
                                           unsigned long long blockSize, BlockFactory* factory)
{
    KAVREL_ASSERT(factory != 0, "factory_ != 0");
    impl_.reset(new Impl(target, absoluteOffset, blockSize, factory));
}

ChainDataSinkAdapter::~ChainDataSinkAdapter() {}

void ChainDataSinkAdapter::write(unsigned char const* data, unsigned long long size)
{
    if (size == 0)
        return;
    Impl& d = *impl_;
    // A block larger than blockSize_ (one write's own) is full once written.
    if (d.currentBlockPos_ >= d.blockSize_ || size > d.blockSize_ - d.currentBlockPos_)
    {
        BlockHolder fresh = d.factory_->create(std::max(d.blockSize_, size));
        d.blockholder_ = std::move(fresh);
        d.currentBlockPos_ = 0;
    }
    KAVREL_ASSERT(d.blockholder_.block() != 0 && (d.currentBlockPos_ == 0 || !d.target_.empty()),
                  "!target_.empty () && currentBlockPos_ != 0 && blockholder_.get () != 0");
    Block* block = d.blockholder_.block();
    std::memcpy(block->buffer() + d.currentBlockPos_, data, size);
    // The bytes continue the adapter's last slice of this block; if the
    // caller has put slices of its own behind it meanwhile, or the block is
    // new, they get a slice of their own.
    if (!d.target_.extendLast(block, d.currentBlockPos_, size))
        d.target_.push_back(std::unique_ptr<Slice>(new Slice(block, d.currentBlockPos_, size)));
    d.absoluteOffset_ += size;
    d.currentBlockPos_ += size;
}

unsigned long long ChainDataSinkAdapter::absoluteOffset() const
{
    return impl_->absoluteOffset_;
}

} // namespace DataIO
} // namespace Kavrel
