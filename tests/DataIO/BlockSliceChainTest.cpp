/*
 * Checks how blocks, slices and chains share memory. A block counts its references, a slice is a
 * window that holds one of them, and a chain is an ordered list of slices. The tests compare
 * reference counts and buffer addresses to tell sharing from copying, and list a chain slice by
 * slice to show where windows merge. Blocks come from a process-wide factory, which one test
 * destroys; a later call to instance makes a new one.
 */
#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/Exceptions/BadAlloc.h>

#include "BioTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Kavrel;
using namespace Kavrel::DataIO;
using Memory::MemoryBlockFactory;
using BioTest::blockOf;
using BioTest::bytes;
using BioTest::referenceCount;
using BioTest::window;

namespace
{

// Gives one string per slice instead of joining them, so the tests see the boundaries: a merged
// chain gives 01234, an unmerged one 012 and 34.
std::vector<std::string> contents(Chain const& chain)
{
    std::vector<std::string> result;
    for (Chain::const_iterator it = chain.begin(); it != chain.end(); ++it)
        result.push_back(bytes(*it));
    return result;
}

} // namespace

// ------------------------------------------------------------ memory blocks

TEST(MemoryBlockFactory, InstanceIsSharedUntilDestroyed)
{
    MemoryBlockFactory* first = MemoryBlockFactory::instance();
    EXPECT_EQ(first, MemoryBlockFactory::instance());
    BlockHolder holder = first->create(8);
    auto* block = static_cast<Memory::MemoryBlock*>(holder.block());
    EXPECT_EQ(first, block->factory());

    // The holder still has a block from this factory here. Destroying the factory must detach that
    // block, or its later release would reach a factory that is gone.
    MemoryBlockFactory::destroy();
    MemoryBlockFactory::destroy(); // no factory: nothing happens
    // The block outlived its factory: it no longer refers to it, clones from
    // the new process-wide one and frees itself when its holder goes.
    EXPECT_EQ(nullptr, block->factory());
    // Cloning needs a factory, and the block has lost its own, so the call falls back on the
    // shared instance.
    BlockHolder clone = block->clone(4);
    EXPECT_EQ(MemoryBlockFactory::instance(), static_cast<Memory::MemoryBlock*>(clone.block())->factory());
}

// A new block starts with one reference, the holder's. Both addRef and removeRef return the count
// after the change, hence 2 and then 1.
TEST(MemoryBlockFactory, CountsAndClones)
{
    BlockHolder holder = MemoryBlockFactory::instance()->create(100);
    Block* block = holder.block();
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(100u, block->size());
    EXPECT_EQ(2, block->addRef());
    EXPECT_EQ(1, block->removeRef());

    // A clone is a fresh block of the size asked for, with its own buffer and count; the size of
    // the original does not limit it.
    BlockHolder clone = block->clone(50);
    EXPECT_EQ(50u, clone.block()->size());
    EXPECT_EQ(1, referenceCount(clone.block()));
    EXPECT_NE(block->buffer(), clone.block()->buffer());
    EXPECT_EQ(MemoryBlockFactory::instance(), static_cast<Memory::MemoryBlock*>(clone.block())->factory());

    // The last reference destroys the block (AddressSanitizer sees a leak or
    // a double free otherwise).
    BlockHolder last = MemoryBlockFactory::instance()->create(10);
    Block* lastBlock = last.block();
    lastBlock->addRef();
    // Moving hands the reference over without counting, so the count stays 2: one for the holder
    // and one from addRef. The removeRef below takes back the latter, and the moved holder
    // releases the last.
    BlockHolder moved(std::move(last));
    EXPECT_EQ(nullptr, last.block());
    EXPECT_EQ(1, lastBlock->removeRef());
}

// Only a block with no references may go back to the factory. This one is still held, so its count
// is 1 and the call is refused; a null pointer is ignored.
TEST(MemoryBlockFactory, ReuseChecksTheCount)
{
    MemoryBlockFactory* factory = MemoryBlockFactory::instance();
    factory->reuse(nullptr);
    BlockHolder holder = factory->create(10);
    BioTest::expectMessage<Exceptions::Assertion>(
        [&] { factory->reuse(static_cast<Memory::MemoryBlock*>(holder.block())); }, L"refCount_ == 0");
}

#if !defined(__SANITIZE_ADDRESS__)
// Left out under AddressSanitizer, which by default stops the program on such a huge request
// before the failure can be turned into an exception.
TEST(MemoryBlockFactory, AllocationFailureIsBadAlloc)
{
    unsigned long long const huge = 1ULL << 62;
    BioTest::expectMessage<Exceptions::BadAlloc>(
        [&] { MemoryBlockFactory::instance()->create(huge); },
        L"data_ != 0: Error allocating memory for a BaseMemoryBlock_T of size" + std::to_wstring(huge));
}
#endif

// ------------------------------------------------------------ slices

TEST(Slice, DefaultIsEmptyWindowOnSharedBlock)
{
    // An empty slice has a null begin, so code that receives one must go by its size and not read
    // from the pointer.
    Slice empty;
    EXPECT_EQ(0u, empty.size());
    EXPECT_EQ(nullptr, empty.begin());
    EXPECT_EQ(empty.begin(), empty.end());
    Slice copy(empty);
    EXPECT_TRUE(copy == empty);
}

// The window must lie inside the block's 10 bytes: 8 + 3 ends at 11, and offset 11 is outside even
// with a size of 0.
TEST(Slice, ConstructionChecksBlockAndWindow)
{
    BioTest::expectMessage<Exceptions::Assertion>([] { Slice s(nullptr, 0, 0); }, L"data_ != 0");
    BlockHolder holder = blockOf("0123456789");
    EXPECT_THROW(Slice(holder.block(), 8, 3), Exceptions::Assertion);
    EXPECT_THROW(Slice(holder.block(), 11, 0), Exceptions::Assertion);
    EXPECT_EQ(1, referenceCount(holder.block())); // failed slices took nothing
}

// Copying a slice copies the window, not the bytes. Each slice adds one reference and returns it
// when destroyed, which is why the count is back to 1 after the inner scope.
TEST(Slice, CopiesShareTheBlockAndCountReferences)
{
    BlockHolder holder = blockOf("0123456789");
    {
        Slice a(holder.block(), 2, 5);
        EXPECT_EQ(2, referenceCount(holder.block()));
        Slice b(a);
        EXPECT_EQ(3, referenceCount(holder.block()));
        EXPECT_EQ(a.begin(), b.begin());
        EXPECT_EQ("23456", bytes(b));
        EXPECT_EQ(holder.block()->buffer() + 2, a.begin());
    }
    EXPECT_EQ(1, referenceCount(holder.block()));
}

// Chopping only narrows the window: 10 - 2 - 3 leaves 5 bytes. Asking for 6 is refused and changes
// nothing, while exactly 5 is allowed and empties the slice.
TEST(Slice, ChopBothEnds)
{
    BlockHolder holder = blockOf("0123456789");
    Slice s(holder.block(), 0, 10);
    s.chopBegin(2);
    s.chopEnd(3);
    EXPECT_EQ("23456", bytes(s));
    BioTest::expectMessage<Exceptions::Assertion>([&] { s.chopBegin(6); }, L"howMuch <= size_");
    BioTest::expectMessage<Exceptions::Assertion>([&] { s.chopEnd(6); }, L"howMuch <= size_");
    s.chopEnd(5);
    EXPECT_EQ(0u, s.size());
}

// Cuts the slice at a pointer: the original keeps what lies before it, and the returned slice
// takes the rest of the same block. The count of 3 is the holder and the two halves.
TEST(Slice, Splice)
{
    BlockHolder holder = blockOf("0123456789");
    Slice s(holder.block(), 1, 8);
    std::unique_ptr<Slice> tail = s.splice(s.begin() + 3);
    EXPECT_EQ("123", bytes(s));
    EXPECT_EQ("45678", bytes(*tail));
    EXPECT_EQ(3, referenceCount(holder.block()));

    // Both ends are valid cut points. At begin everything moves to the new slice, at end nothing
    // does; one step outside either end is refused.
    std::unique_ptr<Slice> whole = s.splice(s.begin());
    EXPECT_EQ(0u, s.size());
    EXPECT_EQ("123", bytes(*whole));
    std::unique_ptr<Slice> none = whole->splice(whole->end());
    EXPECT_EQ(0u, none->size());
    EXPECT_EQ("123", bytes(*whole));

    BioTest::expectMessage<Exceptions::Assertion>([&] { whole->splice(whole->begin() - 1); },
                                                  L"point >= this -> begin ()");
    BioTest::expectMessage<Exceptions::Assertion>([&] { whole->splice(whole->end() + 1); },
                                                  L"point <= this -> end ()");
}

// Equality needs the same window, so a differing offset or size is enough to break it.
TEST(Slice, EqualityAndTheOrOrder)
{
    BlockHolder holder = blockOf("0123456789");
    Slice a(holder.block(), 2, 6);
    Slice copy(a);
    Slice b(holder.block(), 3, 2); // larger offset, smaller size
    Slice c(holder.block(), 2, 5);
    EXPECT_TRUE(a == copy);
    EXPECT_FALSE(a < copy);
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(a == c);
    // Any one lower field makes a slice "less": both directions hold here.
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b < a);
    EXPECT_TRUE(c < a);
    EXPECT_FALSE(a < c);
}

// ------------------------------------------------------------ chains

TEST(Chain, PushBackMergesOnlyContinuationsOfTheSameBlock)
{
    BlockHolder one = blockOf("0123456789");
    BlockHolder other = blockOf("abcdefghij");
    Chain chain;
    // An empty window is dropped and never stored, so it cannot separate two windows that would
    // merge.
    chain.push_back(window(one, 0, 0));
    EXPECT_TRUE(chain.empty());
    chain.push_back(window(one, 0, 3));
    chain.push_back(window(one, 3, 2)); // continues: merged
    EXPECT_EQ(std::vector<std::string>({"01234"}), contents(chain));
    chain.push_back(window(one, 6, 1));   // gap
    chain.push_back(window(one, 6, 2));   // overlap
    chain.push_back(window(other, 8, 2)); // another block
    EXPECT_EQ(std::vector<std::string>({"01234", "6", "67", "ij"}), contents(chain));
    // The overlapping byte counts twice: 5 + 1 + 2 + 2 makes 10, as the size is the sum of the
    // slices and not of distinct bytes.
    EXPECT_EQ(10u, chain.data_size());
    EXPECT_EQ(4, referenceCount(one.block())); // the holder and three slices
    chain.clear();
    EXPECT_TRUE(chain.empty());
    EXPECT_EQ(1, referenceCount(one.block()));
    EXPECT_EQ(1, referenceCount(other.block()));
}

// Grows the last window in place when the new bytes start exactly where it ends, at 4 here, in the
// same block. Otherwise it returns false and leaves the chain as it was, so the caller has to add
// a slice itself.
TEST(Chain, ExtendLastGrowsOnlyAWindowThatEndsThereInTheSameBlock)
{
    BlockHolder one = blockOf("0123456789");
    BlockHolder other = blockOf("abcdefghij");
    Chain chain;
    EXPECT_FALSE(chain.extendLast(one.block(), 0, 2)); // nothing to extend
    chain.push_back(window(one, 2, 2));
    EXPECT_FALSE(chain.extendLast(one.block(), 3, 2)); // overlaps
    EXPECT_FALSE(chain.extendLast(one.block(), 5, 2)); // leaves a gap
    EXPECT_FALSE(chain.extendLast(other.block(), 4, 2)); // another block
    EXPECT_TRUE(chain.extendLast(one.block(), 4, 3));
    EXPECT_EQ(std::vector<std::string>({"23456"}), contents(chain));
    EXPECT_EQ(2, referenceCount(one.block())); // still one slice
}

// The last slice leaves the chain and belongs to the caller, with its reference to the block. An
// empty chain is an error, so callers check empty first.
TEST(Chain, PopBackHandsOverTheLastSlice)
{
    BlockHolder one = blockOf("0123456789");
    Chain chain;
    EXPECT_THROW(chain.pop_back(), Exceptions::Assertion);
    chain.push_back(window(one, 0, 2));
    chain.push_back(window(one, 5, 3));
    std::unique_ptr<Slice> last = chain.pop_back();
    EXPECT_EQ("567", bytes(*last));
    EXPECT_EQ(std::vector<std::string>({"01"}), contents(chain));
    EXPECT_EQ("01", bytes(*chain.pop_back()));
    EXPECT_TRUE(chain.empty());
}

// Only push_back merges. Windows that adjoin, such as 01 and 23, stay apart when they meet through
// push_front, append or prepend.
TEST(Chain, FrontOperationsAndMovesDoNotMerge)
{
    BlockHolder one = blockOf("0123456789");
    Chain chain;
    chain.push_back(window(one, 2, 2));
    chain.push_front(window(one, 0, 2));
    EXPECT_EQ(std::vector<std::string>({"01", "23"}), contents(chain));

    Chain tail;
    tail.push_back(window(one, 4, 2));
    // Moves the slices over, so the source chain ends up empty; prepend does the same at the front
    // and keeps the order.
    chain.append(tail);
    EXPECT_TRUE(tail.empty());
    Chain head;
    head.push_back(window(one, 8, 2));
    chain.prepend(head);
    EXPECT_TRUE(head.empty());
    EXPECT_EQ(std::vector<std::string>({"89", "01", "23", "45"}), contents(chain));

    std::unique_ptr<Slice> first = chain.pop_front();
    EXPECT_EQ("89", bytes(*first));
    EXPECT_EQ(3u, contents(chain).size());
    Chain empty;
    BioTest::expectMessage<Exceptions::Assertion>([&] { empty.pop_front(); }, L"it != chain_.end ()");

    // Iteration runs both ways.
    Chain::iterator last = chain.end();
    --last;
    EXPECT_EQ("45", bytes(*last));
}

// Finds the slice that holds an offset counted from the start of the chain, and the position
// within that slice.
TEST(Chain, FindBase)
{
    BlockHolder one = blockOf("0123456789");
    BlockHolder two = blockOf("abcdefghij");
    Chain chain;
    EXPECT_TRUE(chain.findBase(0).first == chain.end());
    chain.push_back(window(one, 0, 10));
    chain.push_back(window(two, 0, 10));
    Chain::const_iterator first = chain.begin();
    Chain::const_iterator second = first;
    ++second;
    // On a boundary the earlier slice wins: offset 10 is position 10 in the first slice, one past
    // its last byte. Offset 20, the end of the data, is still found, and 21 gives end.
    struct Case
    {
        unsigned long long offset;
        Chain::const_iterator slice;
        unsigned long long inSlice;
    } const cases[] = {{0, first, 0},   {9, first, 9},   {10, first, 10},     {11, second, 1},
                       {20, second, 10}, {21, chain.end(), 0}};
    for (Case const& c : cases)
    {
        Chain::Position p = chain.findBase(c.offset);
        EXPECT_TRUE(p.first == c.slice) << c.offset;
        EXPECT_EQ(c.inSlice, p.second) << c.offset;
    }
}

// A range within one slice comes back as a window on the same block. A range over several slices
// needs contiguous memory, so its bytes are copied into a new block.
TEST(Chain, MakeSliceSharesInsideOneSliceAndCopiesOnceAcross)
{
    BlockHolder one = blockOf("0123456789");
    BlockHolder two = blockOf("abcdefghij");
    Chain chain;
    std::unique_ptr<Slice> none = chain.makeSlice(0, 4);
    EXPECT_EQ(0u, none->size());

    chain.push_back(window(one, 0, 10));
    chain.push_back(window(two, 0, 10));

    std::unique_ptr<Slice> inside = chain.makeSlice(2, 5);
    EXPECT_EQ("23456", bytes(*inside));
    EXPECT_EQ(one.block()->buffer() + 2, inside->begin());

    // A start on the boundary belongs to the next slice: still shared.
    std::unique_ptr<Slice> next = chain.makeSlice(10, 3);
    EXPECT_EQ("abc", bytes(*next));
    EXPECT_EQ(two.block()->buffer(), next->begin());

    // Bytes 8 and 9 come from the first block, a and b from the second.
    std::unique_ptr<Slice> across = chain.makeSlice(8, 4);
    EXPECT_EQ("89ab", bytes(*across));
    EXPECT_NE(one.block()->buffer() + 8, across->begin());

    // Past the end only the bytes present come, in a block of that size.
    std::unique_ptr<Slice> past = chain.makeSlice(8, 1ULL << 50);
    EXPECT_EQ("89abcdefghij", bytes(*past));
    std::unique_ptr<Slice> beyond = chain.makeSlice(21, 2);
    EXPECT_EQ(0u, beyond->size());
    std::unique_ptr<Slice> emptyWindow = chain.makeSlice(3, 0);
    EXPECT_EQ(0u, emptyWindow->size());

    EXPECT_EQ(20u, chain.data_size()); // nothing was taken out
}

// Moves bytes from the front of one chain to the back of another. Of the 5 bytes asked for, 3 are
// the whole first slice and 2 are cut from the second, which keeps 67.
TEST(Chain, ChopBeginMovesFrontBytesAndMerges)
{
    BlockHolder one = blockOf("0123456789");
    Chain chain;
    chain.push_back(window(one, 0, 3));
    chain.push_back(window(one, 4, 4)); // gap: two slices of 3 and 4
    Chain out;
    chain.chopBegin(5, out);
    EXPECT_EQ(std::vector<std::string>({"012", "45"}), contents(out));
    EXPECT_EQ(std::vector<std::string>({"67"}), contents(chain));

    // Contiguous in one block: what moves merges into out's last slice.
    Chain contiguous;
    // Built with push_front because push_back would merge the two windows, and the test needs them
    // separate at the start.
    contiguous.push_front(window(one, 3, 4));
    contiguous.push_front(window(one, 0, 3));
    Chain merged;
    contiguous.chopBegin(5, merged);
    EXPECT_EQ(std::vector<std::string>({"01234"}), contents(merged));
    EXPECT_EQ(std::vector<std::string>({"56"}), contents(contiguous));

    // More than the chain holds means all of it: the 2 bytes left move over, and they merge as
    // well.
    contiguous.chopBegin(100, merged);
    EXPECT_TRUE(contiguous.empty());
    EXPECT_EQ(std::vector<std::string>({"0123456"}), contents(merged));
    contiguous.chopBegin(1, merged); // empty chain: nothing happens
    chain.chopBegin(0, merged);
    EXPECT_EQ(std::vector<std::string>({"67"}), contents(chain));
}

// The counterpart at the other end: bytes leave the back of the chain and go in front of what out
// already holds, in their original order.
TEST(Chain, ChopEndMovesBackBytesInOrderToTheFront)
{
    BlockHolder one = blockOf("0123456789");
    BlockHolder two = blockOf("abcdefghij");
    Chain chain;
    chain.push_front(window(one, 3, 4));
    chain.push_front(window(one, 0, 3));
    Chain out;
    out.push_back(window(two, 0, 2));
    // Of the 5 bytes, 4 are the whole last slice and 1 is cut from the slice before it. 2 and 3456
    // adjoin in the same block but stay separate, unlike the windows chopBegin moves.
    chain.chopEnd(5, out);
    EXPECT_EQ(std::vector<std::string>({"01"}), contents(chain));
    EXPECT_EQ(std::vector<std::string>({"2", "3456", "ab"}), contents(out));

    chain.chopEnd(100, out);
    EXPECT_TRUE(chain.empty());
    EXPECT_EQ(std::vector<std::string>({"01", "2", "3456", "ab"}), contents(out));
}

// The holder's reference ends with the inner scope, so the slice in the chain has the only one
// left, and the bytes must still be readable.
TEST(Chain, SlicesKeepTheirBlockAliveAfterTheHolder)
{
    Chain chain;
    {
        BlockHolder holder = blockOf("xyz");
        chain.push_back(window(holder, 0, 3));
    }
    EXPECT_EQ("xyz", bytes(*chain.begin()));
}
