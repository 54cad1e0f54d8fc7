#ifndef KAVREL_DATAIO_SLICE_H
#define KAVREL_DATAIO_SLICE_H

#include <Kavrel/DataIO/Block.h>
#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>

#include <memory>

namespace Kavrel
{
namespace DataIO
{

class Chain;
template <class S>
class SliceIterator;

/// A window (offset and size) onto one block. The slice holds one reference
/// on the block for as long as it lives, so copies, splits and trims share the
/// bytes instead of copying them. A slice has exactly one owner at a time: a
/// caller, or the chain that links it.
///
/// Slices are made and dropped for every piece of data that moves through the
/// library, so a slice keeps its few fields itself rather than behind an
/// Impl: one allocation per slice.
class KAVREL_API Slice
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// An empty window on the shared empty block (no buffer address).
    Slice() noexcept;
    /// The window [offset, offset + size) of block, which gets one more
    /// reference. Throws Exceptions::Assertion for a null block and for a
    /// window that does not lie inside the block.
    Slice(Block* block, unsigned long long offset, unsigned long long size);
    /// The same window of the same block; the copy belongs to no chain.
    Slice(Slice const& other) noexcept;
    Slice& operator=(Slice const&) = delete;
    /// Gives the reference back.
    ~Slice();

    unsigned char const* begin() const noexcept { return blockBuffer_ + offset_; }
    unsigned char const* end() const noexcept { return blockBuffer_ + offset_ + size_; }
    unsigned long long size() const noexcept { return size_; }

    /// Drops the first howMuch bytes; Exceptions::Assertion when the window
    /// is smaller.
    void chopBegin(unsigned long long howMuch);
    /// Drops the last howMuch bytes; same check.
    void chopEnd(unsigned long long howMuch);
    /// Cuts the window at point (inside [begin(), end()]): this slice keeps
    /// the bytes before point, the returned one (same block, its own
    /// reference) shows the rest. Either part may be empty.
    std::unique_ptr<Slice> splice(unsigned char const* point);

private:
    friend class Chain;
    template <class S>
    friend class SliceIterator;
    friend KAVREL_API bool operator<(Slice const& a, Slice const& b);

    Block* data_;
    unsigned long long offset_;
    unsigned long long size_;
    unsigned char const* blockBuffer_;
    Slice* next_;
    Slice* prev_;
};

/// True when any one of buffer address, offset or size of a is lower than
/// b's. The three tests are joined by or, so this is no ordering to sort
/// by: a < b and b < a can both hold.
KAVREL_API bool operator<(Slice const& a, Slice const& b);
/// Neither a < b nor b < a: the same bytes of the same buffer.
KAVREL_API bool operator==(Slice const& a, Slice const& b);

} // namespace DataIO
} // namespace Kavrel

#endif
