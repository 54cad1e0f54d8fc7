/*
 * The tests drive the runtime behind Initializer, which keeps deallocators by library id and runs
 * them when a library is unloaded or the runtime is shut down. The deallocators write letters to a
 * shared log, so the order of the teardown can be compared as a list. The Runtime fixture shuts
 * down before and after a test, which keeps registrations from leaking into the next one. Later
 * tests look at singletons and memory blocks across a shutdown, at the teardown on process exit,
 * and at the version and configuration values.
 */
#include <Kavrel/ConfigurationSingleton.h>
#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/Initializer.h>
#include <Kavrel/Lifetime.h>
#include <Kavrel/Templates/Singleton.h>
#include <Kavrel/Version.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Kavrel;

namespace
{

std::vector<std::string> g_log;

// The registry takes bare function pointers without a context argument, so the deallocators can
// report only through the global log.
void deallocateA()
{
    g_log.push_back("A");
}
void deallocateB()
{
    g_log.push_back("B");
}
void deallocateC()
{
    g_log.push_back("C");
}

Initializer::KAVREL_LIBRARY_ID const LIBRARY_1 = static_cast<Initializer::KAVREL_LIBRARY_ID>(1);
Initializer::KAVREL_LIBRARY_ID const LIBRARY_2 = static_cast<Initializer::KAVREL_LIBRARY_ID>(2);

// Registers a deallocator while holding the runtime's singleton mutex, which is released on
// return.
void registerUnderLock(void (*deallocator)(), Initializer::KAVREL_LIBRARY_ID id)
{
    Initializer* runtime = Initializer::instance();
    Platform::Synchronization::ScopedLock lock(runtime->singletonMutex());
    runtime->registerSingleton(deallocator, id);
}

// Gives a test a fresh runtime and an empty log.
class Runtime : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Initializer::shutdown();
        // Cleared after the shutdown, because deallocators left by earlier code may write to the
        // log while it runs.
        g_log.clear();
    }
    void TearDown() override { Initializer::shutdown(); }
};

// Counts its living objects and can be told to fail one construction.
struct Counted
{
    Counted()
    {
        if (failNext)
        {
            // Reset before the throw, so just one construction fails and a retry succeeds. The
            // count is raised after this point, because no destructor runs for an object whose
            // constructor threw.
            failNext = false;
            throw Exceptions::Assertion("construction failed", __FILE__, __LINE__);
        }
        ++alive;
    }
    virtual ~Counted() { --alive; }
    static int alive;
    static bool failNext;
};
int Counted::alive = 0;
bool Counted::failNext = false;

// A singleton whose destruction registers another one.
void registerAgain()
{
    // This runs in the middle of a teardown and goes straight to the registry, without the lock
    // that registerUnderLock takes.
    Initializer::instance()->registerSingleton(&deallocateC, Initializer::KAVREL_LIBRARY);
}

} // namespace

TEST_F(Runtime, InstanceIsOneRuntimeUntilShutdown)
{
    // A second call returns the same runtime. After the shutdown the log holds one A, and neither
    // the second shutdown nor the new runtime may add another.
    Initializer* first = Initializer::instance();
    EXPECT_EQ(first, Initializer::instance());
    registerUnderLock(&deallocateA, Initializer::KAVREL_LIBRARY);
    Initializer::shutdown();
    EXPECT_EQ(std::vector<std::string>({"A"}), g_log);
    Initializer::shutdown(); // nothing left: nothing happens

    // The new runtime starts with an empty registry.
    Initializer::instance()->libraryUnloaded(Initializer::KAVREL_LIBRARY);
    Initializer::shutdown();
    EXPECT_EQ(std::vector<std::string>({"A"}), g_log);
}

TEST_F(Runtime, TeardownOrder)
{
    // Within an id newest first; ids last registered first. Id 1 comes back
    // after it was unloaded, so it is recorded again behind id 2.
    registerUnderLock(&deallocateA, LIBRARY_1);
    registerUnderLock(&deallocateB, LIBRARY_2);
    Initializer::instance()->libraryUnloaded(LIBRARY_1);
    EXPECT_EQ(std::vector<std::string>({"A"}), g_log);
    Initializer::instance()->libraryUnloaded(LIBRARY_1); // gone: nothing
    registerUnderLock(&deallocateA, LIBRARY_1);
    registerUnderLock(&deallocateC, LIBRARY_1);
    registerUnderLock(&deallocateA, Initializer::KAVREL_LIBRARY);
    registerUnderLock(&deallocateB, Initializer::KAVREL_LIBRARY);
    // Drops the A from the first unload, so that the list below holds the final shutdown alone.
    g_log.clear();
    Initializer::shutdown();
    // KAVREL_LIBRARY was recorded last and goes first with B, A. Id 1, recorded again after its
    // unload, follows with C, A, and id 2 ends with B.
    EXPECT_EQ(std::vector<std::string>({"B", "A", "C", "A", "B"}), g_log);
}

TEST_F(Runtime, LibraryUnloadedRunsDeallocatorsOnce)
{
    registerUnderLock(&deallocateA, Initializer::KAVREL_LIBRARY);
    registerUnderLock(&deallocateB, Initializer::KAVREL_LIBRARY);
    Initializer::instance()->libraryUnloaded(Initializer::KAVREL_LIBRARY);
    Initializer::instance()->libraryUnloaded(Initializer::KAVREL_LIBRARY);
    Initializer::shutdown();
    // Running a library's deallocators removes them, so the second unload and the shutdown add
    // nothing.
    EXPECT_EQ(std::vector<std::string>({"B", "A"}), g_log);
}

TEST_F(Runtime, DeallocatorMustNotRegisterANewOne)
{
    registerUnderLock(&registerAgain, Initializer::KAVREL_LIBRARY);
    try
    {
        // The teardown runs registerAgain, finds that the registry is not empty afterwards and
        // throws. The message is the text of that condition.
        Initializer::shutdown();
        ADD_FAILURE() << "nothing thrown";
    }
    catch (Exceptions::Assertion const& e)
    {
        EXPECT_STREQ(L"gobblers_.size () == 0", e.message());
    }
    // The runtime is kept with what was registered anew; the next shutdown
    // runs that too.
    Initializer::shutdown();
    EXPECT_EQ(std::vector<std::string>({"C"}), g_log);
}

TEST_F(Runtime, SingletonIsCreatedOnceAndAgainAfterShutdown)
{
    Counted* first = Templates::Singleton<Counted>::instance();
    EXPECT_EQ(first, Templates::Singleton<Counted>::instance());
    EXPECT_EQ(1, Counted::alive);
    Initializer::shutdown();
    EXPECT_EQ(0, Counted::alive);
    // The pointer kept for the singleton must have been reset by the shutdown, or this would
    // return the destroyed object.
    Templates::Singleton<Counted>::instance();
    EXPECT_EQ(1, Counted::alive);
    Initializer::shutdown();
    EXPECT_EQ(0, Counted::alive);

    // A failing constructor leaves nothing created or registered.
    Counted::failNext = true;
    EXPECT_THROW(Templates::Singleton<Counted>::instance(), Exceptions::Assertion);
    EXPECT_EQ(0, Counted::alive);
    // The failed attempt must not block a later one. This object is destroyed by the shutdown in
    // TearDown.
    EXPECT_NE(nullptr, Templates::Singleton<Counted>::instance());
    EXPECT_EQ(1, Counted::alive);
}

TEST_F(Runtime, ShutdownDestroysTheBlockFactoryButNotLiveBlocks)
{
    Initializer::instance();
    DataIO::Memory::MemoryBlockFactory* factory = DataIO::Memory::MemoryBlockFactory::instance();
    DataIO::Chain chain;
    {
        // The holder ends with this scope, so from here on the slice in the chain is what keeps
        // the block alive.
        DataIO::BlockHolder holder = factory->create(16);
        chain.push_back(std::unique_ptr<DataIO::Slice>(new DataIO::Slice(holder.block(), 0, 16)));
    }
    Initializer::shutdown();
    // The chain's block gives itself back without its factory; under
    // AddressSanitizer any use of the destroyed factory would be reported.
    std::unique_ptr<DataIO::Slice> joined = chain.makeSlice(0, 16);
    EXPECT_EQ(16u, joined->size());
    // Releases the original block while its factory no longer exists, which is the case under
    // test.
    chain.clear();
}

// At exit the teardown runs for what is still registered, after the static
// objects of the other sources (the block factory among them) are gone.
TEST(LifetimeAtExit, TeardownRunsAtProcessExit)
{
    // The statement runs in a child process, so its exit and registrations do not touch the other
    // tests. The lambdas capture nothing, which lets the plus sign turn them into function
    // pointers; for the same reason chain is static. It is registered last and so deleted first,
    // and the expected output shows the newest-first order. The exit code 3 must survive the
    // teardown.
    EXPECT_EXIT(
        {
            registerUnderLock(+[] { std::fputs("first\n", stderr); }, Initializer::KAVREL_LIBRARY);
            registerUnderLock(+[] { std::fputs("second\n", stderr); }, Initializer::KAVREL_LIBRARY);
            static DataIO::Chain* chain = new DataIO::Chain;
            DataIO::BlockHolder holder = DataIO::Memory::MemoryBlockFactory::instance()->create(8);
            chain->push_back(std::unique_ptr<DataIO::Slice>(new DataIO::Slice(holder.block(), 0, 8)));
            registerUnderLock(+[] { delete chain; std::fputs("chain\n", stderr); }, Initializer::KAVREL_LIBRARY);
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "chain\nsecond\nfirst\n");
}

TEST(Version, Numbers)
{
    // These numbers and the string, which joins the first four with dots, have to be updated
    // together when the version changes.
    EXPECT_EQ(4, Version::major());
    EXPECT_EQ(5, Version::minor());
    EXPECT_EQ(18, Version::patch());
    EXPECT_EQ(0, Version::build());
    EXPECT_EQ(3, Version::releaseVersion());
    EXPECT_STREQ(L"4.5.18.0", Version::versionString());
}

TEST(ConfigurationSingleton, PrechargeHandlingIsZeroUntilSet)
{
    ConfigurationSingleton* configuration = ConfigurationSingleton::instance();
    EXPECT_EQ(configuration, ConfigurationSingleton::instance());
    // Holds only as long as nothing earlier in the process has set the mode.
    EXPECT_EQ(0, configuration->prechargeHandling());
    configuration->prechargeHandling(static_cast<ConfigurationSingleton::PrechargeHandlingMode>(2));
    EXPECT_EQ(2, ConfigurationSingleton::instance()->prechargeHandling());
    // The object outlives this test, so the default is put back for whatever runs later.
    configuration->prechargeHandling(ConfigurationSingleton::PRECHARGE_HANDLING_DEFAULT);
    // Taking the address makes the program link only if this object is defined.
    EXPECT_NE(nullptr, &Kavrel_Lifetime_);
}
