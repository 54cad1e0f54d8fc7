/*
 * Adds values to an array element, at the end or at an index, through the shared collection
 * implementation.
 */
#include <Kavrel/Metadata/ArrayElement.h>

#include "Metadata/CollectionElementForwarders.h"

namespace Kavrel
{
namespace Metadata
{

KAVREL_DEFINE_COLLECTION_ELEMENT(ArrayElement, CollectionElement, ValueHolder, Types::Array, Types::Identifiers::ARRAY)

void ArrayElement::append(std::unique_ptr<Types::SimpleDataType> item)
{
    // A null item skips this test, which would dereference it, and is caught by the assertion in
    // add.
    if (item)
        checkIfValueIsInEnumeration(*item);
    impl_->add(std::move(item), 0, true);
}

void ArrayElement::insertAt(unsigned int index, std::unique_ptr<Types::SimpleDataType> item)
{
    impl_->add(std::move(item), index, false);
}

} // namespace Metadata
} // namespace Kavrel
