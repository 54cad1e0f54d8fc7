/*
 * Keeps a byte sequence as a doubly linked ring of slices, each a range within a block, closed by
 * the sentinel chain_. The chain owns its linked slices, and moving data between chains relinks or
 * splits them without copying bytes. Bytes are copied only when makeSlice must return one
 * contiguous range that spans several slices or runs past the end. Apart from push_back and
 * extendLast, operations do not merge neighbours, so the division into slices carries no meaning.
 */
#include <Kavrel/DataIO/Chain.h>

#include "Exceptions/Raise.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Kavrel
{
namespace DataIO
{

Chain::Chain() noexcept
{
    // An empty ring points at itself, which spares link and unlink any special case for the first
    // or last slice.
    chain_.next_ = &chain_;
    chain_.prev_ = &chain_;
}

Chain::~Chain()
{
    clear();
}

// Inserts in front of before; passing the sentinel appends at the end. The slice must not be
// linked anywhere else, as its old neighbours are not updated.
void Chain::link(Slice* slice, Slice* before) noexcept
{
    slice->next_ = before;
    slice->prev_ = before->prev_;
    before->prev_->next_ = slice;
    before->prev_ = slice;
}

void Chain::unlink(Slice* slice) noexcept
{
    slice->prev_->next_ = slice->next_;
    slice->next_->prev_ = slice->prev_;
    slice->next_ = nullptr;
    slice->prev_ = nullptr;
}

void Chain::push_back(std::unique_ptr<Slice> slice)
{
    if (!slice || slice->size_ == 0)
        return;
    if (!empty())
    {
        Slice* last = chain_.prev_;
        if (last->data_ == slice->data_ && last->offset_ + last->size_ == slice->offset_)
        {
            // Ranges 0 to 100 and 100 to 150 of one block become a single slice of 150 bytes; the
            // slice passed in is destroyed on return.
            last->size_ += slice->size_;
            return;
        }
    }
    link(slice.release(), &chain_);
}

// Only lengthens the last slice: the caller has already put the bytes into the block. On false
// nothing has changed and the caller must add a slice itself.
bool Chain::extendLast(Block const* block, unsigned long long offset, unsigned long long size) noexcept
{
    if (empty())
        return false;
    Slice* last = chain_.prev_;
    if (last->data_ != block || last->offset_ + last->size_ != offset)
        return false;
    last->size_ += size;
    return true;
}

// Unlike push_back, this keeps empty slices and does not merge, so code walking the chain must
// cope with slices of size 0.
void Chain::push_front(std::unique_ptr<Slice> slice)
{
    if (slice)
        link(slice.release(), chain_.next_);
}

std::unique_ptr<Slice> Chain::pop_front()
{
    KAVREL_ASSERT(!empty(), "it != chain_.end ()");
    Slice* first = chain_.next_;
    unlink(first);
    return std::unique_ptr<Slice>(first);
}

std::unique_ptr<Slice> Chain::pop_back()
{
    KAVREL_ASSERT(!empty(), "it != chain_.end ()");
    Slice* last = chain_.prev_;
    unlink(last);
    return std::unique_ptr<Slice>(last);
}

// Relinks the whole ring of other in constant time and leaves other empty; with no allocation it
// cannot fail halfway.
void Chain::append(Chain& other) noexcept
{
    if (&other == this || other.empty())
        return;
    Slice* first = other.chain_.next_;
    Slice* last = other.chain_.prev_;
    first->prev_ = chain_.prev_;
    chain_.prev_->next_ = first;
    last->next_ = &chain_;
    chain_.prev_ = last;
    other.chain_.next_ = &other.chain_;
    other.chain_.prev_ = &other.chain_;
}

void Chain::prepend(Chain& other) noexcept
{
    if (&other == this || other.empty())
        return;
    Slice* first = other.chain_.next_;
    Slice* last = other.chain_.prev_;
    last->next_ = chain_.next_;
    chain_.next_->prev_ = last;
    first->prev_ = &chain_;
    chain_.next_ = first;
    other.chain_.next_ = &other.chain_;
    other.chain_.prev_ = &other.chain_;
}

void Chain::clear() noexcept
{
    Slice* current = chain_.next_;
    while (current != &chain_)
    {
        // Fetched before the delete, which takes the link with it.
        Slice* next = current->next_;
        delete current;
        current = next;
    }
    chain_.next_ = &chain_;
    chain_.prev_ = &chain_;
}

// Walks all slices on each call, as no running total is kept.
unsigned long long Chain::data_size() const noexcept
{
    unsigned long long total = 0;
    for (Slice const* current = chain_.next_; current != &chain_; current = current->next_)
        total += current->size_;
    return total;
}

Chain::Position Chain::findBase(unsigned long long offset) const
{
    unsigned long long base = 0;
    for (Slice const* current = chain_.next_; current != &chain_; current = current->next_)
    {
        KAVREL_ASSERT(offset >= base, "offset >= base");
        // An offset on a boundary belongs to the earlier slice: with sizes 10 and 5, offset 10
        // gives the first slice at 10, offset 12 the second at 2, and offset 16 gives end().
        if (offset - base <= current->size_)
            return Position(const_iterator(current), offset - base);
        base += current->size_;
    }
    return Position(end(), 0);
}

std::unique_ptr<Slice> Chain::makeSlice(unsigned long long offset, unsigned long long size) const
{
    // Keeps offset + size below from wrapping around.
    size = std::min(size, std::numeric_limits<unsigned long long>::max() - offset);
    Position start = findBase(offset);
    if (start.first == end())
        return std::unique_ptr<Slice>(new Slice());
    // A start on the end of a slice is the start of the next non-empty one:
    // the range may then lie in that slice alone and can share its block.
    if (size > 0)
    {
        while (start.second == start.first->size_ && start.first->next_ != &chain_)
            start = Position(const_iterator(start.first->next_), 0);
    }
    Position const stop = findBase(offset + size);
    if (stop.first == start.first)
    {
        // The copy refers to the same block, so no bytes move. With sizes 10 and 5, offset 10 and
        // size 3 give the first 3 bytes of the second slice.
        std::unique_ptr<Slice> result(new Slice(*start.first));
        result->offset_ += start.second;
        result->size_ = stop.second - start.second;
        return result;
    }
    return makeSliceFromSeveralSlices(start, stop, size);
}

std::unique_ptr<Slice> Chain::makeSliceFromSeveralSlices(Position const& start, Position const& stop,
                                                         unsigned long long size) const
{
    KAVREL_ASSERT(start.first != end(), "start.first != chain_.end ()");

    // The new block holds the bytes that are there, not the size asked for: a
    // size from a damaged file must not turn into a huge allocation.
    unsigned long long available = 0;
    // With slices of 10, 5 and 8 bytes, offset 7 and size 10 count 3 + 5 + 2. If stop is end(),
    // the count simply runs to the last slice and the result is shorter than asked.
    for (const_iterator current = start.first; current != end() && available < size; ++current)
    {
        unsigned long long const base = current == start.first ? start.second : 0;
        unsigned long long const top = current == stop.first ? stop.second : current->size_;
        KAVREL_ASSERT(current->size_ >= base, "current.size () >= base");
        KAVREL_ASSERT(top >= base, "top >= base");
        available += top - base;
        if (current == stop.first)
            break;
    }
    available = std::min(available, size);
    if (available == 0)
        return std::unique_ptr<Slice>(new Slice());

    BlockHolder holder = start.first->data_->clone(available);
    KAVREL_ASSERT(holder.block() != nullptr, "data_ != 0");
    unsigned char* target = holder.block()->buffer();

    unsigned long long copied = 0;
    for (const_iterator current = start.first; current != end() && copied < available; ++current)
    {
        unsigned long long const base = current == start.first ? start.second : 0;
        unsigned long long const top = current == stop.first ? stop.second : current->size_;
        unsigned long long const toCopy = std::min(top - base, available - copied);
        KAVREL_ASSERT(available - copied >= toCopy, "size >= toCopy");
        if (toCopy > 0)
            std::memcpy(target + copied, current->begin() + base, toCopy);
        copied += toCopy;
        if (current == stop.first)
            break;
    }
    return std::unique_ptr<Slice>(new Slice(holder.block(), 0, copied));
}

// Moves up to size bytes from the front to the end of out; a shorter chain gives all it has,
// without an error.
void Chain::chopBegin(unsigned long long size, Chain& out)
{
    if (&out == this)
        return;
    while (size > 0 && !empty())
    {
        Slice* first = chain_.next_;
        if (first->size_ <= size)
        {
            unlink(first);
            // Must precede push_back, which may merge the slice into its predecessor and delete
            // it.
            size -= first->size_;
            out.push_back(std::unique_ptr<Slice>(first));
        }
        else
        {
            // Both parts refer to the same block. Allocating before the original is changed leaves
            // it intact if memory runs out.
            std::unique_ptr<Slice> head(new Slice(*first));
            head->size_ = size;
            first->offset_ += size;
            first->size_ -= size;
            size = 0;
            out.push_back(std::move(head));
        }
    }
}

// Works from the back and links each piece at the front of out, so the bytes keep their order and
// end up before whatever out already held.
void Chain::chopEnd(unsigned long long size, Chain& out)
{
    if (&out == this)
        return;
    while (size > 0 && !empty())
    {
        Slice* last = chain_.prev_;
        if (last->size_ <= size)
        {
            unlink(last);
            size -= last->size_;
            link(last, out.chain_.next_);
        }
        else
        {
            Slice* tail = new Slice(*last);
            // Uses the old size of last, so it comes before the shortening: taking 2 bytes off a
            // slice of 10 starts the tail 8 bytes further on.
            tail->offset_ += last->size_ - size;
            tail->size_ = size;
            last->size_ -= size;
            size = 0;
            link(tail, out.chain_.next_);
        }
    }
}

} // namespace DataIO
} // namespace Kavrel
