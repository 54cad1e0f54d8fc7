#include <Kavrel/DataIO/Block.h>
#include <Kavrel/DataIO/BlockHolder.h>

#include <utility>

namespace Kavrel
{
namespace DataIO
{

BlockHolder::BlockHolder() noexcept : block_(nullptr) {}

BlockHolder::BlockHolder(Block* block) noexcept : block_(block) {}

BlockHolder::BlockHolder(BlockHolder&& other) noexcept : block_(other.block_)
{
    other.block_ = nullptr;
}

BlockHolder& BlockHolder::operator=(BlockHolder&& other) noexcept
{
    std::swap(block_, other.block_);
    return *this;
}

BlockHolder::~BlockHolder()
{
    if (block_ == nullptr)
        return;
    try
    {
        block_->removeRef();
    }
    catch (...)
    {
        // A client block that fails to give itself back cannot be reported
        // from here.
    }
}

} // namespace DataIO
} // namespace Kavrel
