#ifndef KAVREL_DATAIO_BLOCKHOLDER_H
#define KAVREL_DATAIO_BLOCKHOLDER_H

#include <Kavrel/Export.h>

namespace Kavrel
{
namespace DataIO
{

class Block;

/// Single-owner handle on a new block, as a factory returns it: it holds the
/// block's first reference and gives it back when it goes. Whoever makes
/// slices of the block lets each slice take its own reference and then lets
/// the holder go, so that the block lives exactly as long as its slices.
class KAVREL_API BlockHolder
{
public:
    /// An empty holder.
    BlockHolder() noexcept;
    /// Takes over the one reference that block was made with.
    explicit BlockHolder(Block* block) noexcept;
    BlockHolder(BlockHolder&& other) noexcept;
    BlockHolder& operator=(BlockHolder&& other) noexcept;
    BlockHolder(BlockHolder const&) = delete;
    BlockHolder& operator=(BlockHolder const&) = delete;
    /// removeRef() on the block, if there is one.
    ~BlockHolder();

    /// The block, or null for an empty holder.
    Block* block() const noexcept { return block_; }

private:
    Block* block_;
};

} // namespace DataIO
} // namespace Kavrel

#endif
