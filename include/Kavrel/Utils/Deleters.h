#ifndef KAVREL_UTILS_DELETERS_H
#define KAVREL_UTILS_DELETERS_H

namespace Kavrel
{
namespace Utils
{

/// For std::for_each over a sequence of owned pointers to T: deletes each.
template <class T>
struct deleter
{
    void operator()(T* p) const { delete p; }
};

/// For std::for_each over a map whose mapped values are owned pointers to
/// T: deletes the mapped pointer of each entry.
template <class T>
struct secondDeleter
{
    template <class Entry>
    void operator()(Entry const& entry) const
    {
        T* p = entry.second;
        delete p;
    }
};

} // namespace Utils
} // namespace Kavrel

#endif
