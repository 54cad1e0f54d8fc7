#ifndef KAVREL_DATAIO_CHAIN_H
#define KAVREL_DATAIO_CHAIN_H

#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/DataIO/SliceIterator.h>
#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>

#include <memory>
#include <utility>

namespace Kavrel
{
namespace DataIO
{

/// An ordered list of slices addressed by byte offset: the unit in which
/// essence and file output travel. The chain owns the slices linked into it.
/// Moving slices in, out and between chains touches only links and windows;
/// bytes are copied only by makeSlice over a range that spans several slices.
///
/// The list runs through the slices' own links and is closed by a sentinel
/// slice inside the chain, so linking needs no allocation; the chain itself
/// is therefore neither copyable nor movable. data_size() walks the list.
class KAVREL_API Chain
{
    KAVREL_ALLOCATION_OPERATORS
public:
    typedef SliceIterator<Slice> iterator;
    typedef SliceIterator<Slice const> const_iterator;
    /// A chain position: a slice and an offset inside it.
    typedef std::pair<const_iterator, unsigned long long> Position;

    Chain() noexcept;
    /// Deletes every slice.
    ~Chain();
    Chain(Chain const&) = delete;
    Chain& operator=(Chain const&) = delete;

    /// Takes slice over and links it at the end. An empty slice is dropped; a
    /// slice that continues the last one's window in the same block makes the
    /// last slice grow instead.
    void push_back(std::unique_ptr<Slice> slice);
    /// When the last slice is a window of block that ends at offset, it grows
    /// by size bytes and the answer is true; otherwise nothing changes. Lets a
    /// writer that fills a block piece by piece extend its slice without
    /// making one per piece. The caller vouches that the block holds the
    /// bytes.
    bool extendLast(Block const* block, unsigned long long offset, unsigned long long size) noexcept;
    /// Links slice before the first one, without merging.
    void push_front(std::unique_ptr<Slice> slice);
    /// Unlinks the first slice and hands it over. Exceptions::Assertion on
    /// an empty chain.
    std::unique_ptr<Slice> pop_front();
    /// Unlinks the last slice and hands it over. Exceptions::Assertion on
    /// an empty chain.
    std::unique_ptr<Slice> pop_back();
    /// Moves all slices of other, in order, behind the last one; no merging.
    /// other is left empty.
    void append(Chain& other) noexcept;
    /// Moves all slices of other, in order, before the first one; no merging.
    /// other is left empty.
    void prepend(Chain& other) noexcept;
    /// Deletes every slice.
    void clear() noexcept;

    bool empty() const noexcept { return chain_.next_ == &chain_; }
    /// The sum of the slice sizes.
    unsigned long long data_size() const noexcept;

    iterator begin() noexcept { return iterator(chain_.next_); }
    iterator end() noexcept { return iterator(&chain_); }
    const_iterator begin() const noexcept { return const_iterator(chain_.next_); }
    const_iterator end() const noexcept { return const_iterator(&chain_); }

    /// The slice that holds offset and the offset inside it. An offset on the
    /// boundary of two slices maps to the end of the earlier one; beyond the
    /// data (or on an empty chain) the answer is end() with 0.
    Position findBase(unsigned long long offset) const;
    /// The bytes [offset, offset + size) as one slice: a window on the same
    /// block when they lie in one slice, else a copy into one new block of
    /// size bytes (cloned from the first slice's block). Past the end of the
    /// chain the slice holds only the bytes there; an offset beyond the data
    /// gives an empty slice.
    std::unique_ptr<Slice> makeSlice(unsigned long long offset, unsigned long long size) const;

    /// Moves the first size bytes to the end of out (with out's push_back, so
    /// they merge with its last slice where contiguous). More than the chain
    /// holds moves everything.
    void chopBegin(unsigned long long size, Chain& out);
    /// Moves the last size bytes, in order, to the front of out, without
    /// merging. More than the chain holds moves everything.
    void chopEnd(unsigned long long size, Chain& out);

protected:
    /// The copying part of makeSlice, between two positions from findBase.
    std::unique_ptr<Slice> makeSliceFromSeveralSlices(Position const& start, Position const& end,
                                                      unsigned long long size) const;

private:
    static void link(Slice* slice, Slice* before) noexcept;
    static void unlink(Slice* slice) noexcept;

    Slice chain_;
};

} // namespace DataIO
} // namespace Kavrel

#endif
