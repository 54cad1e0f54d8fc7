#ifndef KAVREL_TEMPLATES_PIMPL_H
#define KAVREL_TEMPLATES_PIMPL_H

#include <utility>

namespace Kavrel
{
namespace Templates
{

/// Owning pointer to a class's private Impl. Copies are deep (the Impl's copy
/// constructor), so no two objects share state. Every member that needs the
/// complete Impl is instantiated only where it is used, so a public class
/// declares its destructor and copy operations in its header and defines
/// them in its source file, where Impl is complete.
template <class T>
class Pimpl
{
public:
    explicit Pimpl(T* p = nullptr) noexcept : p_(p) {}
    ~Pimpl() { delete p_; }

    Pimpl(Pimpl const& other) : p_(other.p_ ? new T(*other.p_) : nullptr) {}
    Pimpl(Pimpl&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }

    Pimpl& operator=(Pimpl const& other)
    {
        if (this != &other)
        {
            T* copy = other.p_ ? new T(*other.p_) : nullptr;
            delete p_;
            p_ = copy;
        }
        return *this;
    }
    Pimpl& operator=(Pimpl&& other) noexcept
    {
        std::swap(p_, other.p_);
        return *this;
    }

    void reset(T* p = nullptr)
    {
        if (p != p_)
        {
            delete p_;
            p_ = p;
        }
    }
    T* release() noexcept
    {
        T* p = p_;
        p_ = nullptr;
        return p;
    }

    T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }

private:
    T* p_;
};

} // namespace Templates
} // namespace Kavrel

#endif
