#ifndef KAVREL_PROTECTED_TYPES_COLLECTIONIMPL_H
#define KAVREL_PROTECTED_TYPES_COLLECTIONIMPL_H

#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Types/Collection.h>
#include <Kavrel/Types/SimpleDataType.h>

#include <vector>

namespace Kavrel
{
namespace Types
{

/// The elements (owned, deleted last to first) and their common wire size.
/// The count is the number of elements held.
class Collection::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    explicit Impl(unsigned int elementSize) : elementSize_(elementSize) {}
    /// A clone of every element of other.
    Impl(Impl const& other);
    ~Impl();
    Impl& operator=(Impl const&) = delete;

    /// Deletes every element; the element size stays.
    void clear();

    std::vector<SimpleDataType*> elements_;
    unsigned int elementSize_;
};

} // namespace Types
} // namespace Kavrel

#endif
