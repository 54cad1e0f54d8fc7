// The outputs of a demultiplexer: lazy filling through the owner, whole
// slices on read, skips that split a slice, the end of a track, leaving the
// owner's table, and several threads reading, querying and destroying the
// outputs of one owner at once.

#include "ClipSupport.h"

#include "GenericContainer/ItemOutput.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>

using namespace ClipWrapping;

namespace
{

namespace Sync = K::Platform::Synchronization;

/// An owner that runs a test's function for each demultiplex call.
class Owner : public GC::Demultiplexer_impl
{
public:
    void demultiplex(std::uint32_t trackNumber, unsigned long long size) override
    {
        // Counted before more runs, so more already sees the number of the call it is in, 1 for
        // the first.
        ++calls;
        lastSize = size;
        if (more)
            more(trackNumber, size);
    }
    bool endOfStream() const override { return atEnd; }

    // Left empty, it makes an owner that never delivers anything.
    std::function<void(std::uint32_t, unsigned long long)> more;
    unsigned int calls = 0;
    unsigned long long lastSize = 0;
    bool atEnd = false;
};

typedef K::Templates::SharedPtr<Owner> OwnerPtr;

// Makes an output and enters it in the owner's table as a plain pointer; the caller owns the
// output, and its destructor takes the entry out again. The lock covers both steps because other
// threads may be walking the table. A second output for the same track replaces the entry of the
// first.
std::unique_ptr<GC::ItemOutput> output(OwnerPtr const& owner, std::uint32_t track)
{
    Sync::ScopedLock lock(owner->mutex());
    std::unique_ptr<GC::ItemOutput> out(
        new GC::ItemOutput(K::Templates::SharedPtr<GC::Demultiplexer_impl>(owner), track, owner->mutex()));
    owner->outputs()[track] = out.get();
    return out;
}

// push_data has to take the slices over, which leaves the caller's chain empty.
void push(GC::ItemOutput& out, Essence const& e)
{
    K::DataIO::Chain chain;
    chain.push_back(e.slice());
    out.push_data(chain);
    EXPECT_TRUE(chain.empty());
}

// A null slice counts as no bytes, so a missing slice fails the comparison instead of crashing the
// test.
Bytes bytesOf(std::unique_ptr<K::DataIO::Slice> const& slice)
{
    return slice ? Bytes(slice->begin(), slice->end()) : Bytes();
}

TEST(ItemOutput, AnEmptyOwnerGivesAnEmptySlice)
{
    OwnerPtr owner(new Owner());
    auto out = output(owner, 1);
    // With nothing cached, read asks the owner once and passes the requested size on. The result
    // is an empty slice and not null, so callers can use its size directly.
    std::unique_ptr<K::DataIO::Slice> s = out->read(4096);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->size(), 0u);
    EXPECT_EQ(owner->calls, 1u);
    EXPECT_EQ(owner->lastSize, 4096u);
    EXPECT_EQ(out->absoluteOffset(), 0u);
    EXPECT_FALSE(out->endOfStream());
    // Either signal ends the track: the owner reaching its end, or signalEOS on this output alone.
    owner->atEnd = true;
    EXPECT_TRUE(out->endOfStream());
    owner->atEnd = false;
    out->signalEOS();
    EXPECT_TRUE(out->endOfStream());
}

TEST(ItemOutput, ReadHandsOutWholeSlicesWithoutAskingTheOwner)
{
    OwnerPtr owner(new Owner());
    auto out = output(owner, 1);
    Essence a(10, 0), b(20, 10), c(30, 30);
    push(*out, a);
    push(*out, b);
    push(*out, c);
    EXPECT_EQ(out->currentCachedSize(), 60u);
    // The requested size does not cut a slice: asking for 1 byte returns all 10 of the first,
    // leaving 60 - 10 = 50 cached.
    EXPECT_EQ(bytesOf(out->read(1)), a.bytes());
    EXPECT_EQ(owner->calls, 0u);
    EXPECT_EQ(out->absoluteOffset(), 10u);
    EXPECT_EQ(out->currentCachedSize(), 50u);
}

TEST(ItemOutput, SkipSplitsASliceAndLeavesTheOffset)
{
    OwnerPtr owner(new Owner());
    auto out = output(owner, 1);
    Essence a(10, 0), b(20, 10), c(30, 30);
    push(*out, a);
    push(*out, b);
    push(*out, c);
    // Takes all 10 bytes of a and 15 of the 20 in b, which leaves 5 + 30 = 35.
    EXPECT_EQ(out->skip(25), 25u);
    EXPECT_EQ(out->currentCachedSize(), 35u);
    EXPECT_EQ(out->absoluteOffset(), 0u);
    Bytes const whole = b.bytes();
    Bytes const rest(whole.begin() + 15, whole.end());
    EXPECT_EQ(bytesOf(out->read(100)), rest);
    // Only the 5 bytes handed out by read count towards the offset, not the 25 skipped.
    EXPECT_EQ(out->absoluteOffset(), 5u);
    EXPECT_EQ(owner->calls, 0u);
}

TEST(ItemOutput, SkipBeyondTheCacheStopsWhenTheOwnerHasNothing)
{
    OwnerPtr owner(new Owner());
    auto out = output(owner, 1);
    Essence a(60, 0);
    push(*out, a);
    // The cache covers 60 bytes and the owner is asked for the other 40. As that call adds
    // nothing, skip gives up and returns what it managed.
    EXPECT_EQ(out->skip(100), 60u);
    EXPECT_EQ(out->currentCachedSize(), 0u);
    EXPECT_EQ(owner->calls, 1u);
    EXPECT_EQ(owner->lastSize, 40u);
    // Skipping nothing must not reach the owner, even with an empty cache.
    EXPECT_EQ(out->skip(0), 0u);
    EXPECT_EQ(owner->calls, 1u);
}

TEST(ItemOutput, SkipAsksTheOwnerAsOftenAsNeeded)
{
    OwnerPtr owner(new Owner());
    auto out = output(owner, 1);
    Essence a(30, 0);
    // Delivers 30 bytes in each of the first three calls: 90 in all, of which 75 are skipped and
    // 15 stay cached.
    owner->more = [&](std::uint32_t, unsigned long long) {
        if (owner->calls <= 3)
            push(*out, a);
    };
    EXPECT_EQ(out->skip(75), 75u);
    EXPECT_EQ(out->currentCachedSize(), 15u);
    EXPECT_EQ(owner->calls, 3u);
}

TEST(ItemOutput, CachedBytesComeBeforeTheEnd)
{
    OwnerPtr owner(new Owner());
    auto out = output(owner, 1);
    Essence a(4, 0);
    push(*out, a);
    out->signalEOS();
    owner->atEnd = true;
    // Both end signals are set, but the cached slice has to be read first; a loop that runs until
    // endOfStream would otherwise lose it.
    EXPECT_FALSE(out->endOfStream());
    out->read(1);
    EXPECT_TRUE(out->endOfStream());
}

TEST(ItemOutput, TheOwnerFillsOtherOutputsOnTheSameThread)
{
    OwnerPtr owner(new Owner());
    auto one = output(owner, 1);
    auto two = output(owner, 2);
    Essence a(8, 1), b(9, 2);
    // Runs inside the read of one, on the same thread, so push_data must not block on a lock that
    // this read holds.
    owner->more = [&](std::uint32_t, unsigned long long) {
        push(*owner->outputs().at(2), b);
        push(*owner->outputs().at(1), a);
    };
    EXPECT_EQ(bytesOf(one->read(4096)), a.bytes());
    EXPECT_EQ(two->currentCachedSize(), 9u);
    EXPECT_EQ(bytesOf(two->read(4096)), b.bytes());
    // The second read was served from the cache that the first one filled.
    EXPECT_EQ(owner->calls, 1u);
}

TEST(ItemOutput, OwnerFailuresPassThroughAndKeepTheCache)
{
    OwnerPtr owner(new Owner());
    auto out = output(owner, 1);
    Essence a(8, 1);
    // Pushes before it throws, so the failing read has something in the cache that it must not
    // lose.
    owner->more = [&](std::uint32_t, unsigned long long) {
        push(*out, a);
        throw std::runtime_error("input failed");
    };
    EXPECT_THROW(out->read(1), std::runtime_error);
    EXPECT_EQ(out->currentCachedSize(), 8u);
    // The lock is free again: another thread gets it.
    std::thread other([&] { EXPECT_EQ(bytesOf(out->read(1)), a.bytes()); });
    other.join();
}

TEST(ItemOutput, DestructionLeavesTheOwnersTable)
{
    OwnerPtr owner(new Owner());
    auto one = output(owner, 1);
    auto two = output(owner, 2);
    EXPECT_EQ(owner->outputs().size(), 2u);
    one.reset();
    EXPECT_EQ(owner->outputs().count(1), 0u);
    EXPECT_EQ(owner->outputs().count(2), 1u);
    // A newer output of the same track stays in the table.
    auto older = output(owner, 3);
    auto newer = output(owner, 3);
    // The entry for track 3 now points to newer, so the destructor has to compare the pointer and
    // not just the track number.
    older.reset();
    ASSERT_EQ(owner->outputs().count(3), 1u);
    EXPECT_EQ(owner->outputs().at(3), newer.get());
}

TEST(ItemOutput, KeepsItsOwnerAlive)
{
    OwnerPtr owner(new Owner());
    Owner* const raw = owner.get();
    auto out = output(owner, 1);
    // Drops the test's own reference. raw stays valid only because the output holds another.
    owner = OwnerPtr();
    EXPECT_EQ(raw->outputs().size(), 1u);
    // The last reference goes with the output, whose destructor still needs the owner's table to
    // remove its entry.
    out.reset();
}

/// Two readers of one owner's tracks, a third thread that makes and
/// destroys outputs the owner pushes into, and queries from the threads
/// that do not hold the lock.
TEST(ItemOutput, SeveralThreadsShareOneOwner)
{
    unsigned int const CHUNKS = 20000;
    OwnerPtr owner(new Owner());
    auto one = output(owner, 1);
    auto two = output(owner, 2);
    Essence chunk(64, 5);
    unsigned int produced = 0;
    // Uses produced and the table without taking a lock, so it relies on demultiplex being called
    // with the owner's mutex held.
    owner->more = [&](std::uint32_t, unsigned long long) {
        if (produced == CHUNKS)
        {
            owner->atEnd = true;
            return;
        }
        ++produced;
        // Every output in the table gets each chunk, so both totals come to 20000 * 64 = 1280000
        // whichever thread asks.
        for (auto& entry : owner->outputs())
        {
            K::DataIO::Chain chain;
            chain.push_back(chunk.slice());
            entry.second->push_data(chain);
        }
    };

    std::atomic<bool> stop(false);
    std::atomic<unsigned long long> queried(0);
    auto reader = [&](GC::ItemOutput& mine, GC::ItemOutput& other, unsigned long long& total) {
        while (!mine.endOfStream())
        {
            // The end may come between the check and the read; read then returns an empty slice,
            // which adds 0.
            total += mine.read(4096)->size();
            queried += other.absoluteOffset() + other.currentCachedSize();
        }
    };
    unsigned long long total1 = 0, total2 = 0;
    std::thread t1([&] { reader(*one, *two, total1); });
    std::thread t2([&] { reader(*two, *one, total2); });
    std::thread churn([&] {
        while (!stop)
        {
            // Lives for one pass of the loop, so entries come and go while the readers make the
            // owner walk the table.
            auto passing = output(owner, 3);
            passing->signalEOS();
            passing->currentCachedSize();
        }
    });
    t1.join();
    t2.join();
    // Set only after both readers are done, so outputs keep coming and going during the whole run.
    stop = true;
    churn.join();
    EXPECT_EQ(total1, CHUNKS * 64ull);
    EXPECT_EQ(total2, CHUNKS * 64ull);
    EXPECT_EQ(one->absoluteOffset(), CHUNKS * 64ull);
    EXPECT_EQ(owner->outputs().count(3), 0u);
}

} // namespace
