#include <Kavrel/Initializer.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/Platform/Random.h>

#include "Exceptions/Raise.h"

#include <atomic>
#include <exception>
#include <map>
#include <vector>

// The objects of this source are constructed before those of every other
// source of the library (init_priority) and therefore destroyed after them:
// at process exit the memory block factory and every other static object go
// first, then the runtime state runs the teardown for whatever singletons are
// still registered, and the lock of the runtime goes last.

namespace Kavrel
{

class Initializer::Impl
{
public:
    typedef void (*Deallocator)();
    typedef std::vector<Deallocator> Deallocators;

    Impl() = default;
    Impl(Impl const&) = delete;

    Deallocators& libraryGobblers(KAVREL_LIBRARY_ID id)
    {
        std::map<KAVREL_LIBRARY_ID, Deallocators>::iterator it = gobblers_.find(id);
        if (it == gobblers_.end())
        {
            it = gobblers_.insert(std::make_pair(id, Deallocators())).first;
            loadOrder_.push_back(id);
        }
        KAVREL_ASSERT(it != gobblers_.end(), "it != gobblers_.end ()");
        return it->second;
    }

    // The entry goes before its deallocators run, so that none of them can be
    // run twice, even when one of them fails or registers under the same id
    // again. Every deallocator runs; the first failure is passed on after.
    void libraryUnloaded(KAVREL_LIBRARY_ID id)
    {
        std::map<KAVREL_LIBRARY_ID, Deallocators>::iterator it = gobblers_.find(id);
        if (it == gobblers_.end())
            return;
        Deallocators const deallocators(it->second);
        gobblers_.erase(it);
        std::exception_ptr failure;
        for (Deallocators::const_reverse_iterator d = deallocators.rbegin(); d != deallocators.rend(); ++d)
        {
            try
            {
                (*d)();
            }
            catch (...)
            {
                if (!failure)
                    failure = std::current_exception();
            }
        }
        if (failure)
            std::rethrow_exception(failure);
    }

    // Unloads the ids, last loaded first; an id recorded twice is unloaded at
    // its later place, its earlier one finds nothing.
    void unloadAll()
    {
        std::vector<KAVREL_LIBRARY_ID> const order(loadOrder_);
        std::exception_ptr failure;
        for (std::vector<KAVREL_LIBRARY_ID>::const_reverse_iterator id = order.rbegin(); id != order.rend(); ++id)
        {
            try
            {
                libraryUnloaded(*id);
            }
            catch (...)
            {
                if (!failure)
                    failure = std::current_exception();
            }
        }
        if (failure)
            std::rethrow_exception(failure);
    }

    std::map<KAVREL_LIBRARY_ID, Deallocators> gobblers_;
    std::vector<KAVREL_LIBRARY_ID> loadOrder_;
    Platform::Synchronization::Mutex singletonMutex_;
};

struct InitializerAccess
{
    static Initializer* create() { return new Initializer; }
    static void destroy(Initializer* initializer) { delete initializer; }
};

namespace
{

// Teardown of a runtime state. A deallocator must not register a new one:
// then the state is kept (with what was registered anew) and the check
// fails. A deallocator that throws does not stop the others; its failure is
// passed on once the state is gone.
void teardown(std::atomic<Initializer::Impl*>& holder)
{
    Initializer::Impl* impl = holder.load(std::memory_order_acquire);
    if (impl == nullptr)
        return;
    std::exception_ptr failure;
    try
    {
        impl->unloadAll();
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    KAVREL_ASSERT(impl->gobblers_.size() == 0, "gobblers_.size () == 0");
    holder.store(nullptr, std::memory_order_release);
    delete impl;
    if (failure)
        std::rethrow_exception(failure);
}

struct InstanceHolder
{
    constexpr InstanceHolder() : initializer(nullptr) {}
    ~InstanceHolder() { InitializerAccess::destroy(initializer.exchange(nullptr)); }
    std::atomic<Initializer*> initializer;
};

// At exit nothing can be reported: whatever a deallocator throws is dropped,
// and singletons that deallocators registered anew are unloaded as well.
struct ImplHolder
{
    constexpr ImplHolder() : impl(nullptr) {}
    ~ImplHolder()
    {
        Initializer::Impl* state = impl.exchange(nullptr);
        if (state == nullptr)
            return;
        for (int pass = 0; pass < 8 && !state->gobblers_.empty(); ++pass)
        {
            try
            {
                state->unloadAll();
            }
            catch (...)
            {
            }
        }
        delete state;
    }
    std::atomic<Initializer::Impl*> impl;
};

Platform::Synchronization::Mutex g_kavrelInitializerMutex __attribute__((init_priority(101)));
InstanceHolder theInstance __attribute__((init_priority(101)));
ImplHolder theImpl __attribute__((init_priority(101)));

} // namespace

Initializer::Initializer() {}

Initializer::~Initializer() {}

Initializer* Initializer::instance()
{
    Initializer* initializer = theInstance.initializer.load(std::memory_order_acquire);
    if (initializer != nullptr)
        return initializer;
    {
        Platform::Synchronization::ScopedLock lock(g_kavrelInitializerMutex);
        if (theInstance.initializer.load(std::memory_order_acquire) == nullptr)
        {
            Impl* impl = new Impl;
            try
            {
                initializer = InitializerAccess::create();
            }
            catch (...)
            {
                delete impl;
                throw;
            }
            theImpl.impl.store(impl, std::memory_order_release);
            theInstance.initializer.store(initializer, std::memory_order_release);
            Platform::srand();
        }
        initializer = theInstance.initializer.load(std::memory_order_acquire);
    }
    KAVREL_ASSERT(initializer != nullptr, "theInstance.get () != 0");
    return initializer;
}

void Initializer::shutdown()
{
    if (theInstance.initializer.load(std::memory_order_acquire) == nullptr)
        return;
    Platform::Synchronization::ScopedLock lock(g_kavrelInitializerMutex);
    if (theInstance.initializer.load(std::memory_order_acquire) == nullptr)
        return;
    DataIO::Memory::MemoryBlockFactory::destroy();
    std::exception_ptr failure;
    try
    {
        teardown(theImpl.impl);
    }
    catch (...)
    {
        // The runtime stays when its registry could not be emptied.
        if (theImpl.impl.load(std::memory_order_acquire) != nullptr)
            throw;
        failure = std::current_exception();
    }
    InitializerAccess::destroy(theInstance.initializer.exchange(nullptr));
    if (failure)
        std::rethrow_exception(failure);
}

Platform::Synchronization::Mutex& Initializer::singletonMutex()
{
    Impl* impl = theImpl.impl.load(std::memory_order_acquire);
    KAVREL_ASSERT(impl != nullptr, "theImpl.get () != 0");
    return impl->singletonMutex_;
}

void Initializer::registerSingleton(void (*deallocator)(), KAVREL_LIBRARY_ID id)
{
    Impl* impl = theImpl.impl.load(std::memory_order_acquire);
    KAVREL_ASSERT(impl != nullptr, "theImpl.get () != 0");
    impl->libraryGobblers(id).push_back(deallocator);
}

void Initializer::libraryUnloaded(KAVREL_LIBRARY_ID id)
{
    Impl* impl = theImpl.impl.load(std::memory_order_acquire);
    KAVREL_ASSERT(impl != nullptr, "theImpl.get () != 0");
    impl->libraryUnloaded(id);
}

} // namespace Kavrel
