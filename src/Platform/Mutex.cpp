#include <Kavrel/Platform/Synchronization/Mutex.h>

#include "Exceptions/Raise.h"

#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <pthread.h>

namespace Kavrel
{
namespace Platform
{
namespace Synchronization
{

class Mutex::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl()
    {
        int res = ::pthread_mutexattr_init(&attributes_);
        KAVREL_ENFORCE(res == 0, Exceptions::BadAlloc, "res == 0", "Failed to initialize mutex attributes");
        res = ::pthread_mutexattr_settype(&attributes_, PTHREAD_MUTEX_RECURSIVE);
        if (res != 0)
        {
            ::pthread_mutexattr_destroy(&attributes_);
            KAVREL_ENFORCE(res == 0, Exceptions::BadAlloc, "res == 0", "Failed to set recursive attributes on mutex");
        }
        res = ::pthread_mutex_init(&mutex_, &attributes_);
        if (res != 0)
        {
            ::pthread_mutexattr_destroy(&attributes_);
            KAVREL_ENFORCE(res == 0, Exceptions::BadAlloc, "res == 0", "Failed to create a mutex");
        }
    }
    ~Impl()
    {
        ::pthread_mutex_destroy(&mutex_);
        ::pthread_mutexattr_destroy(&attributes_);
    }
    Impl(Impl const&) = delete;

    void lock()
    {
        int res = ::pthread_mutex_lock(&mutex_);
        if (res == EDEADLK)
            KAVREL_THROW(Exceptions::BadAlloc, "Failed to lock mutex");
        if (res != 0)
            std::abort();
    }
    void unlock()
    {
        int res = ::pthread_mutex_unlock(&mutex_);
        if (res == EPERM)
            KAVREL_THROW(Exceptions::BadAlloc, "Failed to lock mutex");
        if (res != 0)
            std::abort();
    }

private:
    pthread_mutexattr_t attributes_;
    pthread_mutex_t mutex_;
};

Mutex::Mutex() : impl_(new Impl) {}
Mutex::~Mutex() = default;

void Mutex::lock()
{
    impl_->lock();
}

void Mutex::unlock()
{
    impl_->unlock();
}

} // namespace Synchronization
} // namespace Platform
} // namespace Kavrel
