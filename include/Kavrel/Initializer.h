#ifndef KAVREL_INITIALIZER_H
#define KAVREL_INITIALIZER_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Synchronization/Mutex.h>

namespace Kavrel
{

/// The library's runtime: the one global recursive lock and the registry of
/// deallocators through which lazily created singletons are destroyed at
/// shut-down. It starts on first use; shutdown() (or process exit) destroys
/// the memory block factory, then the registered singletons (library ids in
/// reverse order of first registration, each id's deallocators newest first),
/// then the runtime.
class KAVREL_API Initializer
{
public:
    /// Library ids; everything the library registers itself is under
    /// KAVREL_LIBRARY (0). Other values may be used by code built on it.
    enum KAVREL_LIBRARY_ID : int
    {
        KAVREL_LIBRARY = 0
    };

    /// The runtime, created on first call.
    static Initializer* instance();
    /// Destroys the memory block factory, every registered singleton and the
    /// runtime; does nothing when there is none. A later instance() starts a
    /// new runtime. It must not run while other threads use the library.
    static void shutdown();

    /// The global recursive lock.
    Platform::Synchronization::Mutex& singletonMutex();
    /// Appends deallocator to the list of id. Takes no lock: the caller holds
    /// singletonMutex().
    void registerSingleton(void (*deallocator)(), KAVREL_LIBRARY_ID id);
    /// Runs the deallocators of id, newest first, and forgets them; an id
    /// without any is ignored.
    void libraryUnloaded(KAVREL_LIBRARY_ID id);

    Initializer(Initializer const&) = delete;
    Initializer& operator=(Initializer const&) = delete;

    class Impl;

private:
    friend struct InitializerAccess;
    Initializer();
    ~Initializer();
};

} // namespace Kavrel

#endif
