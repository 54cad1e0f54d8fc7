#ifndef KAVREL_TEMPLATES_SINGLETON_H
#define KAVREL_TEMPLATES_SINGLETON_H

#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/Initializer.h>
#include <Kavrel/Platform/Synchronization/Mutex.h>

#include <atomic>

namespace Kavrel
{
namespace Templates
{

/// Holder of the one lazily created process-wide object of class T. The
/// object is created under the global lock on the first instance() and its
/// deallocate() is registered with the runtime, which destroys it at
/// shut-down; the next instance() after that creates it anew.
///
/// T needs a default constructor and, when it is used through a base class,
/// a virtual destructor.
template <class T>
class Singleton
{
public:
    /// The object, created on first call (double-checked under
    /// Initializer::singletonMutex()). A constructor that throws leaves it
    /// uncreated; the next call tries again.
    static T* instance()
    {
        T* object = instance_.load(std::memory_order_acquire);
        if (object != nullptr)
            return object;
        Initializer* runtime = Initializer::instance();
        Platform::Synchronization::ScopedLock lock(runtime->singletonMutex());
        if (instance_.load(std::memory_order_acquire) == nullptr)
        {
            allocate();
            try
            {
                runtime->registerSingleton(&Singleton::deallocate, Initializer::KAVREL_LIBRARY);
            }
            catch (...)
            {
                deallocate();
                throw;
            }
        }
        object = instance_.load(std::memory_order_acquire);
        if (object == nullptr)
            throw Exceptions::Assertion("instance_ != 0", "Templates/Singleton.h", __LINE__);
        return object;
    }

    /// Creates the object; it is stored only once its constructor returned.
    static void allocate()
    {
        T* object = new T();
        instance_.store(object, std::memory_order_release);
    }

    /// Deletes the object and forgets it.
    static void deallocate()
    {
        T* object = instance_.exchange(nullptr, std::memory_order_acq_rel);
        delete object;
    }

private:
    static std::atomic<T*> instance_;
};

template <class T>
std::atomic<T*> Singleton<T>::instance_(nullptr);

} // namespace Templates
} // namespace Kavrel

#endif
