/*
 * Exercises the framework's counters, random numbers, loggers and memory manager through their
 * static or free functions. Counters and loggers are looked up by name and the log sink is shared
 * by the whole process, so state outlives a single test. For that reason the counter tests reset
 * before they compare values, and the logger tests put back the sink they replaced.
 */
#include <Tovrin/Framework/Counter.h>
#include <Tovrin/Framework/Logger.h>
#include <Tovrin/Framework/MemoryManager.h>
#include <Tovrin/Framework/Random.h>

#include "PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <thread>
#include <vector>

// A failed allocation must come back as std::bad_alloc, not end the process.
extern "C" __attribute__((visibility("default"), used)) char const* __asan_default_options()
{
    // AddressSanitizer reads this at start-up. Without it, the oversized request in the last test
    // could end the process before anything is thrown.
    return "allocator_may_return_null=1";
}

using namespace Tovrin::Framework;

TEST(FrameworkCounter, SequenceAfterResetIsAlwaysTheSame)
{
    Counting::Counter& c = Counting::Counter::counter("Kavrel_Deterministic_Counter");
    EXPECT_EQ(&c, &Counting::Counter::counter("Kavrel_Deterministic_Counter"));
    // Two draws first, so that the 1 expected below comes from reset and not from a counter nobody
    // has used.
    c.next();
    c.next();
    c.reset();
    // A braced list is evaluated left to right, so the three draws land in order.
    std::vector<std::uint32_t> first{c.next(), c.next(), c.next()};
    EXPECT_EQ((std::vector<std::uint32_t>{1, 2, 3}), first);

    // Another counter does not disturb it.
    Counting::Counter& other = Counting::Counter::counter("framework_test_other");
    EXPECT_NE(&c, &other);
    other.reset();
    other.next();

    c.reset();
    std::vector<std::uint32_t> second{c.next(), c.next(), c.next()};
    EXPECT_EQ(first, second);
}

TEST(FrameworkCounter, ConcurrentNextGivesEveryValueOnce)
{
    Counting::Counter& c = Counting::Counter::counter("framework_test_threads");
    c.reset();
    // Sized before the threads start: each thread appends only to its own inner vector, which
    // leaves the counter as the only contended object.
    std::vector<std::vector<std::uint32_t>> drawn(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 5000; ++i)
                drawn[t].push_back(c.next());
        });
    for (std::thread& t : threads)
        t.join();
    // 4 threads times 5000 draws give 20000 values; slot 0 stays unused. With that many draws, all
    // in 1 to 20000 and none repeated, no value can be missing.
    std::vector<bool> seen(20001, false);
    for (auto const& values : drawn)
        for (std::uint32_t v : values)
        {
            // Fatal checks, because v indexes seen just below.
            ASSERT_GE(v, 1u);
            ASSERT_LE(v, 20000u);
            EXPECT_FALSE(seen[v]) << v;
            seen[v] = true;
        }
}

TEST(FrameworkRandom, LowByteIsUniform)
{
    int const draws = 256 * 400;
    std::vector<int> counts(256, 0);
    for (int i = 0; i < draws; ++i)
        ++counts[Framework::randomNumber() & 0xFF];
    // 400 per bucket. A bucket holding 420 adds 20 * 20 / 400 = 1 to the sum.
    double expected = draws / 256.0;
    double chiSquare = 0;
    for (int n : counts)
        chiSquare += (n - expected) * (n - expected) / expected;
    // 255 degrees of freedom: a sound source stays far below 400 (a chance
    // of about 1e-8 to exceed it); a biased low byte goes far above.
    EXPECT_LT(chiSquare, 400.0);
}

TEST(FrameworkLogger, LinesGoToTheReplaceableSink)
{
    GenericLogger::Logger* named = GenericLogger::Logger::getLogger("kavrel.test");
    EXPECT_EQ(named, GenericLogger::Logger::getLogger("kavrel.test"));
    EXPECT_EQ("kavrel.test", named->name());
    {
        PlatformTestSupport::LogCapture log;
        named->do_log(20, "Streaming mode.");
        GenericLogger::Logger::logger("other")->log(10, L"wide \u00e9");
        // Fatal, since the lines are indexed next.
        ASSERT_EQ(2u, log.lines.size());
        EXPECT_EQ("kavrel.test", log.lines[0].name);
        EXPECT_EQ(20, log.lines[0].level);
        EXPECT_EQ(L"Streaming mode.", log.lines[0].text);
        EXPECT_EQ("other", log.lines[1].name);
        EXPECT_EQ(10, log.lines[1].level);
        EXPECT_EQ(L"wide \u00e9", log.lines[1].text);
    }
    // The capture put the previous sink back; an empty one discards all.
    GenericLogger::Sink previous = GenericLogger::setSink(GenericLogger::Sink());
    EXPECT_TRUE(static_cast<bool>(previous));
    ::testing::internal::CaptureStderr();
    // Logged at a level the default sink would print, so silence here is due to the empty sink.
    named->do_log(GenericLogger::LEVEL_ERROR, "not shown");
    EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
    GenericLogger::setSink(previous);
}

TEST(FrameworkLogger, TheDefaultSinkShowsErrorsOnStderrAndNothingBelow)
{
    // Run with the sink a process starts with, whatever an earlier test set.
    GenericLogger::Sink const before = GenericLogger::setSink(GenericLogger::defaultSink());
    EXPECT_LT(GenericLogger::LEVEL_INFO, GenericLogger::LEVEL_ERROR);
    GenericLogger::Logger* named = GenericLogger::Logger::getLogger("kavrel.test");
    ::testing::internal::CaptureStderr();
    named->do_log(GenericLogger::LEVEL_INFO, "Created.");
    // One below the threshold is dropped while LEVEL_ERROR itself is shown: the limit is
    // inclusive.
    named->do_log(GenericLogger::LEVEL_ERROR - 1, "still below");
    named->do_log(GenericLogger::LEVEL_ERROR, "close failed");
    named->log(GenericLogger::LEVEL_ERROR + 10, L"worse");
    EXPECT_EQ("kavrel.test: close failed\nkavrel.test: worse\n", ::testing::internal::GetCapturedStderr());
    GenericLogger::setSink(before);
}

TEST(FrameworkMemoryManager, GivesUsableMemoryOrThrows)
{
    using Management::MemoryManager;
    // A request for zero bytes still yields a non-null pointer, which is given back like any
    // other.
    void* zero = MemoryManager::allocate(0);
    EXPECT_NE(nullptr, zero);
    MemoryManager::deallocate(zero);

    unsigned long const sizes[] = {1, 4, 24, 100, 4096, 1u << 20};
    for (unsigned long size : sizes)
    {
        void* p = MemoryManager::allocate(size);
        ASSERT_NE(nullptr, p);
        std::memset(p, 0x5A, size);
        p = MemoryManager::reallocate(p, size * 2);
        // Checks the last byte of the old size: for 100 grown to 200, byte 99 must have survived
        // the move.
        EXPECT_EQ(0x5A, static_cast<unsigned char*>(p)[size - 1]);
        MemoryManager::deallocate(p);
    }
    EXPECT_THROW(MemoryManager::allocate(~0ul), std::bad_alloc);
}
