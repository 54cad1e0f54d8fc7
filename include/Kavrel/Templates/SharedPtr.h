#ifndef KAVREL_TEMPLATES_SHAREDPTR_H
#define KAVREL_TEMPLATES_SHAREDPTR_H

#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/Templates/LockedCounter.h>

namespace Kavrel
{
namespace Templates
{

/// Reference-counted pointer whose count lives in its own LockedCounter and
/// changes atomically. The non-owning form (SharedPtr(p, false)) never
/// deletes the object; it still counts its copies. An empty pointer (made by
/// default, moved from or cleaned up) holds no count at all, so that making
/// or copying one allocates nothing; it reports a use count of 1, as an
/// empty pointer always has, and its copies are not counted together.
template <class T, class Counter = LockedCounter>
class SharedPtr
{
public:
    typedef void (*CounterDeallocator)(void*, unsigned long);

    SharedPtr() noexcept : px_(nullptr), owner_(false), pn_(nullptr), dealloc_(&Counter::deallocate) {}

    explicit SharedPtr(T* p, bool owner = true) : px_(p), owner_(owner), pn_(nullptr), dealloc_(&Counter::deallocate)
    {
        try
        {
            pn_ = Counter::create(1);
        }
        catch (...)
        {
            if (owner)
                delete p;
            throw;
        }
    }

    /// Copies share the count; a count that is not positive throws
    /// Exceptions::Assertion (here and in operator=).
    SharedPtr(SharedPtr const& other) : px_(other.px_), owner_(other.owner_), pn_(other.pn_), dealloc_(other.dealloc_)
    {
        share(pn_);
    }

    template <class U>
    SharedPtr(SharedPtr<U, Counter> const& other)
        : px_(other.px_), owner_(other.owner_), pn_(other.pn_), dealloc_(other.dealloc_)
    {
        share(pn_);
    }

    /// Takes over the other's reference without touching the count; the
    /// other is left empty.
    SharedPtr(SharedPtr&& other) noexcept
        : px_(other.px_), owner_(other.owner_), pn_(other.pn_), dealloc_(other.dealloc_)
    {
        other.clear();
    }

    template <class U>
    SharedPtr(SharedPtr<U, Counter>&& other) noexcept
        : px_(other.px_), owner_(other.owner_), pn_(other.pn_), dealloc_(other.dealloc_)
    {
        other.clear();
    }

    SharedPtr& operator=(SharedPtr const& other)
    {
        share(other.pn_);
        T* oldPx = px_;
        bool oldOwner = owner_;
        Counter* oldPn = pn_;
        CounterDeallocator oldDealloc = dealloc_;
        px_ = other.px_;
        owner_ = other.owner_;
        pn_ = other.pn_;
        dealloc_ = other.dealloc_;
        release(oldPx, oldOwner, oldPn, oldDealloc);
        return *this;
    }

    /// Releases the old reference (after taking the other's, so that moving a
    /// pointer onto one of its own copies keeps the object) and leaves the
    /// other empty. A count found at 0 or below in the old reference is
    /// reported, as by the destructor, instead of thrown.
    SharedPtr& operator=(SharedPtr&& other) noexcept
    {
        if (this != &other)
        {
            T* oldPx = px_;
            bool oldOwner = owner_;
            Counter* oldPn = pn_;
            CounterDeallocator oldDealloc = dealloc_;
            px_ = other.px_;
            owner_ = other.owner_;
            pn_ = other.pn_;
            dealloc_ = other.dealloc_;
            other.clear();
            releaseNoThrow(oldPx, oldOwner, oldPn, oldDealloc, __LINE__);
        }
        return *this;
    }

    /// A count found at 0 or below here is an internal fault that a
    /// destructor cannot throw for: it is reported and nothing is deleted.
    ~SharedPtr() { releaseNoThrow(px_, owner_, pn_, dealloc_, __LINE__); }

    /// Releases this pointer's reference and leaves it empty;
    /// Exceptions::Assertion when the count is not positive (the pointer is
    /// then unchanged).
    void cleanup()
    {
        if (pn_ != nullptr && !((*pn_)() > 0))
            throw Exceptions::Assertion("(*pn_) () > 0", __FILE__, __LINE__);
        T* oldPx = px_;
        bool oldOwner = owner_;
        Counter* oldPn = pn_;
        CounterDeallocator oldDealloc = dealloc_;
        clear();
        release(oldPx, oldOwner, oldPn, oldDealloc);
    }

    /// Takes p with ownership under a fresh count, then releases the old object.
    void reset(T* p = nullptr)
    {
        if (!(p == nullptr || p != px_))
            throw Exceptions::Assertion("p == 0 || p != px_", __FILE__, __LINE__);
        Counter* fresh;
        try
        {
            fresh = Counter::create(1);
        }
        catch (...)
        {
            delete p;
            throw;
        }
        T* oldPx = px_;
        bool oldOwner = owner_;
        Counter* oldPn = pn_;
        CounterDeallocator oldDealloc = dealloc_;
        px_ = p;
        owner_ = true;
        pn_ = fresh;
        dealloc_ = &Counter::deallocate;
        release(oldPx, oldOwner, oldPn, oldDealloc);
    }

    T* operator->() const
    {
        if (px_ == nullptr)
            throw Exceptions::Assertion("px_ != 0", __FILE__, __LINE__);
        return px_;
    }
    T& operator*() const
    {
        if (px_ == nullptr)
            throw Exceptions::Assertion("px_ != 0", __FILE__, __LINE__);
        return *px_;
    }

    T* get() const { return px_; }
    int useCount() const { return pn_ == nullptr ? 1 : (*pn_)(); }
    bool owner() const { return owner_; }

    friend bool operator<(SharedPtr const& a, SharedPtr const& b) { return a.px_ < b.px_; }
    friend bool operator==(SharedPtr const& a, SharedPtr const& b) { return a.px_ == b.px_; }
    friend bool operator!=(SharedPtr const& a, SharedPtr const& b) { return a.px_ != b.px_; }

private:
    template <class U, class C>
    friend class SharedPtr;

    /// A count at 0 or below belongs to an object already let go: sharing it
    /// would bring the object back from the dead.
    static void share(Counter* pn)
    {
        if (pn == nullptr)
            return;
        if (!((*pn)() > 0))
            throw Exceptions::Assertion("(*pn_) () > 0", __FILE__, __LINE__);
        pn->increment();
    }

    static void release(T* px, bool owner, Counter* pn, CounterDeallocator dealloc)
    {
        if (pn == nullptr)
            return;
        if (!((*pn)() > 0))
            throw Exceptions::Assertion("(*pn_) () > 0", __FILE__, __LINE__);
        if (pn->decrement() == 0)
        {
            if (owner && px != nullptr)
                delete px;
            if (dealloc != nullptr)
                dealloc(pn, sizeof(Counter));
        }
    }

    static void releaseNoThrow(T* px, bool owner, Counter* pn, CounterDeallocator dealloc, int line) noexcept
    {
        if (pn == nullptr)
            return;
        if ((*pn)() > 0)
        {
            if (pn->decrement() == 0)
            {
                if (owner && px != nullptr)
                    delete px;
                if (dealloc != nullptr)
                    dealloc(pn, sizeof(Counter));
            }
        }
        else
            reportCountFault(line);
    }

    void clear() noexcept
    {
        px_ = nullptr;
        owner_ = false;
        pn_ = nullptr;
        dealloc_ = &Counter::deallocate;
    }

    static void reportCountFault(int line) noexcept
    {
        try
        {
            Exceptions::reportUnthrown(Exceptions::Assertion("(*pn_) () > 0", __FILE__, line));
        }
        catch (...)
        {
        }
    }

    T* px_;
    bool owner_;
    Counter* pn_;
    CounterDeallocator dealloc_;
};

} // namespace Templates
} // namespace Kavrel

#endif
