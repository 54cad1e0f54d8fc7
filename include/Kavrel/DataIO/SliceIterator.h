/*
 * Walks the linked slices of a chain by following the link pointers stored in the slices
 * themselves, which Slice opens to this template by friendship. An iterator is one borrowed
 * pointer: it owns nothing, and it dangles once its slice is destroyed.
 */
#ifndef KAVREL_DATAIO_SLICEITERATOR_H
#define KAVREL_DATAIO_SLICEITERATOR_H

#include <Kavrel/DataIO/Slice.h>

#include <cstddef>
#include <iterator>
#include <type_traits>

namespace Kavrel
{
namespace DataIO
{

/// Bidirectional iterator over the slices of a chain: S is Slice for the
/// mutable form and Slice const for the read-only one.
template <class S>
class SliceIterator
{
public:
    typedef std::bidirectional_iterator_tag iterator_category;
    typedef Slice value_type;
    typedef std::ptrdiff_t difference_type;
    typedef S* pointer;
    typedef S& reference;

    SliceIterator() noexcept : current_(nullptr) {}
    explicit SliceIterator(S* slice) noexcept : current_(slice) {}
    /// The mutable form converts to the read-only one.
    template <class T, class = typename std::enable_if<std::is_const<S>::value && !std::is_const<T>::value>::type>
    SliceIterator(SliceIterator<T> const& other) noexcept : current_(other.get())
    {
    }

    reference operator*() const noexcept { return *current_; }
    pointer operator->() const noexcept { return current_; }
    // Public because SliceIterator of Slice and of Slice const are separate classes: conversion
    // and mixed comparison cannot reach each other's current_.
    pointer get() const noexcept { return current_; }

    // Reads the link from the current slice, so the iterator must be non-null and its slice still
    // alive.
    SliceIterator& operator++() noexcept
    {
        current_ = current_->next_;
        return *this;
    }
    SliceIterator operator++(int) noexcept
    {
        // Copied before the step, so the caller gets the slice just left.
        SliceIterator old(*this);
        current_ = current_->next_;
        return old;
    }
    SliceIterator& operator--() noexcept
    {
        current_ = current_->prev_;
        return *this;
    }
    SliceIterator operator--(int) noexcept
    {
        SliceIterator old(*this);
        current_ = current_->prev_;
        return old;
    }

    // Compares slice addresses, not windows: two slices showing the same bytes are unequal here.
    template <class T>
    bool operator==(SliceIterator<T> const& other) const noexcept
    {
        return current_ == other.get();
    }
    template <class T>
    bool operator!=(SliceIterator<T> const& other) const noexcept
    {
        return current_ != other.get();
    }

private:
    S* current_;
};

} // namespace DataIO
} // namespace Kavrel

#endif
