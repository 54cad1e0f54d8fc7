/*
 * Appends values to a batch element; there is no insertion at an index.
 */
#include <Kavrel/Metadata/BatchElement.h>

#include "Metadata/CollectionElementForwarders.h"

namespace Kavrel
{
namespace Metadata
{

KAVREL_DEFINE_COLLECTION_ELEMENT(BatchElement, CollectionElement, ValueHolder, Types::Batch, Types::Identifiers::BATCH)

void BatchElement::append(std::unique_ptr<Types::SimpleDataType> item)
{
    // Tested while the item is still held here, because the next call gives it away.
    if (item)
        checkIfValueIsInEnumeration(*item);
    impl_->add(std::move(item), 0, true);
}

} // namespace Metadata
} // namespace Kavrel
