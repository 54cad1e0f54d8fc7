#ifndef KAVREL_TEMPLATES_INLINEPIMPL_H
#define KAVREL_TEMPLATES_INLINEPIMPL_H

#include <cstddef>
#include <new>
#include <utility>

namespace Kavrel
{
namespace Templates
{

/// Tag that asks InlinePimpl to build its Impl from the arguments that follow.
struct InPlace
{
};
constexpr InPlace inPlace{};

/// A class's private Impl kept inside the object, in Size bytes aligned to
/// Align, for values small enough that a heap block per object would cost
/// more than the value itself. It behaves as Pimpl does (copies are deep,
/// access through -> and *), but it is never empty and allocates nothing.
/// As with Pimpl, every member that needs the complete Impl is instantiated
/// only where it is used: the public class defines its constructors,
/// destructor and copy operations in its source file, where Impl is complete
/// and where a Size or Align too small for it fails to compile.
template <class T, std::size_t Size, std::size_t Align = alignof(void*)>
class InlinePimpl
{
public:
    /// A value-initialized Impl.
    InlinePimpl()
    {
        fits();
        ::new (static_cast<void*>(storage_)) T();
    }
    template <class... Args>
    explicit InlinePimpl(InPlace, Args&&... args)
    {
        fits();
        ::new (static_cast<void*>(storage_)) T(std::forward<Args>(args)...);
    }
    InlinePimpl(InlinePimpl const& other)
    {
        fits();
        ::new (static_cast<void*>(storage_)) T(*other);
    }
    InlinePimpl& operator=(InlinePimpl const& other)
    {
        **this = *other;
        return *this;
    }
    ~InlinePimpl() { get()->~T(); }

    T* get() const noexcept { return std::launder(reinterpret_cast<T*>(const_cast<unsigned char*>(storage_))); }
    T* operator->() const noexcept { return get(); }
    T& operator*() const noexcept { return *get(); }

private:
    static void fits()
    {
        static_assert(sizeof(T) <= Size, "the Impl is larger than its inline storage");
        static_assert(Align % alignof(T) == 0, "the Impl needs a stricter alignment than its inline storage");
    }

    alignas(Align) unsigned char storage_[Size];
};

} // namespace Templates
} // namespace Kavrel

#endif
