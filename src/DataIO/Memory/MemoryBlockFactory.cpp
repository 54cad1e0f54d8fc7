#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Platform/Synchronization/Interlocked.h>
#include <Kavrel/Platform/Synchronization/Mutex.h>

#include "Exceptions/Raise.h"

#include <atomic>
#include <memory>
#include <new>
#include <string>

namespace Kavrel
{
namespace DataIO
{
namespace Memory
{

// Shared by a factory and every block it made. The factory clears the pointer
// when it goes, so that blocks which outlive it free themselves instead of
// calling into a destroyed object; the last of them frees the link.
struct MemoryFactoryLink
{
    explicit MemoryFactoryLink(MemoryBlockFactory* f) : factory(f), refs(1) {}
    std::atomic<MemoryBlockFactory*> factory;
    int refs;
};

namespace
{

void releaseLink(MemoryFactoryLink* link) noexcept
{
    if (Platform::Synchronization::interlockedDecrement(link->refs) == 0)
        delete link;
}

// The process-wide factory. Constant-initialised, so that a static initialiser
// of any source may ask for blocks; it deletes a factory still there at exit.
struct InstanceHolder
{
    constexpr InstanceHolder() : factory(nullptr) {}
    ~InstanceHolder() { delete factory.exchange(nullptr); }
    std::atomic<MemoryBlockFactory*> factory;
};

InstanceHolder instance_;

// The lock of instance() and destroy(). It is made on first use and never
// destroyed, so that a block cloned by another source's static destructor
// after the holder went can still make a new factory safely.
Platform::Synchronization::Mutex& instanceMutex()
{
    alignas(Platform::Synchronization::Mutex) static unsigned char storage[sizeof(Platform::Synchronization::Mutex)];
    static Platform::Synchronization::Mutex* const mutex = new (storage) Platform::Synchronization::Mutex;
    return *mutex;
}

} // namespace

template <class Config>
BaseMemoryBlock_T<Config>::BaseMemoryBlock_T(MemoryFactoryLink* link, unsigned long long size)
    : link_(link), refCount_(1), size_(size), data_(nullptr)
{
    Platform::Synchronization::interlockedIncrement(link_->refs);
}

template <class Config>
BaseMemoryBlock_T<Config>::~BaseMemoryBlock_T()
{
    if (data_ != nullptr)
        Platform::malloc_alloc::deallocate(data_, static_cast<unsigned long>(size_));
    releaseLink(link_);
}

template <class Config>
unsigned char* BaseMemoryBlock_T<Config>::buffer()
{
    return data_;
}

template <class Config>
unsigned char const* BaseMemoryBlock_T<Config>::buffer() const
{
    return data_;
}

template <class Config>
unsigned long long BaseMemoryBlock_T<Config>::size() const
{
    return size_;
}

template <class Config>
int BaseMemoryBlock_T<Config>::addRef()
{
    return Platform::Synchronization::interlockedIncrement(refCount_);
}

template <class Config>
int BaseMemoryBlock_T<Config>::removeRef()
{
    int const count = Platform::Synchronization::interlockedDecrement(refCount_);
    if (count == 0)
    {
        Factory* factory = link_->factory.load(std::memory_order_acquire);
        if (factory != nullptr)
            factory->reuse(this);
        else
            delete this;
    }
    return count;
}

template <class Config>
BlockHolder BaseMemoryBlock_T<Config>::clone(unsigned long long size) const
{
    Factory* factory = link_->factory.load(std::memory_order_acquire);
    if (factory == nullptr)
        factory = Factory::instance();
    return factory->create(size);
}

template <class Config>
typename BaseMemoryBlock_T<Config>::Factory* BaseMemoryBlock_T<Config>::factory() const
{
    return link_->factory.load(std::memory_order_acquire);
}

template class BaseMemoryBlock_T<MemoryBlockConfig>;

MemoryBlock::MemoryBlock(MemoryFactoryLink* link, unsigned long long size)
    : BaseMemoryBlock_T<MemoryBlockConfig>(link, size)
{
}

MemoryBlock::~MemoryBlock() = default;

MemoryBlockFactory::MemoryBlockFactory() : link_(new MemoryFactoryLink(this)) {}

MemoryBlockFactory::~MemoryBlockFactory()
{
    link_->factory.store(nullptr, std::memory_order_release);
    releaseLink(link_);
}

BlockHolder MemoryBlockFactory::create(unsigned long long size)
{
    std::unique_ptr<MemoryBlock> block(new MemoryBlock(link_, size));
    if (size <= static_cast<unsigned long long>(static_cast<unsigned long>(-1)))
    {
        try
        {
            block->data_ = static_cast<unsigned char*>(Platform::malloc_alloc::allocate(static_cast<unsigned long>(size)));
        }
        catch (Exceptions::BadAlloc const&)
        {
            block->data_ = nullptr;
        }
    }
    if (block->data_ == nullptr)
    {
        std::string const explanation = "Error allocating memory for a BaseMemoryBlock_T of size" + std::to_string(size);
        Templates::enforcementFailed<Exceptions::BadAlloc>("data_ != 0", explanation, __FILE__, __LINE__);
    }
    return BlockHolder(block.release());
}

void MemoryBlockFactory::reuse(BaseMemoryBlock_T<MemoryBlockConfig>* block)
{
    if (block == nullptr)
        return;
    KAVREL_ASSERT(__atomic_load_n(&block->refCount_, __ATOMIC_SEQ_CST) == 0, "refCount_ == 0");
    delete block;
}

MemoryBlockFactory* MemoryBlockFactory::instance()
{
    MemoryBlockFactory* factory = instance_.factory.load(std::memory_order_acquire);
    if (factory == nullptr)
    {
        Platform::Synchronization::ScopedLock lock(instanceMutex());
        factory = instance_.factory.load(std::memory_order_acquire);
        if (factory == nullptr)
        {
            factory = new MemoryBlockFactory;
            instance_.factory.store(factory, std::memory_order_release);
        }
    }
    KAVREL_ASSERT(factory != nullptr, "instance_.get () != 0");
    return factory;
}

void MemoryBlockFactory::destroy()
{
    if (instance_.factory.load(std::memory_order_acquire) != nullptr)
    {
        Platform::Synchronization::ScopedLock lock(instanceMutex());
        delete instance_.factory.exchange(nullptr);
    }
    KAVREL_ASSERT(instance_.factory.load(std::memory_order_acquire) == nullptr, "instance_.get () == 0");
}

} // namespace Memory
} // namespace DataIO
} // namespace Kavrel
