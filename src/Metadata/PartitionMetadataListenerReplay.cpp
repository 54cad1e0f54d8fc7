/*
 * Replays the metadata's present content to one listener, as if each set and its filled elements
 * had just been added.
 */
#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/PartitionMetadataListenerHandler.h>

#include "Metadata/PartitionMetadataListenerHandlerImpl.h"

namespace Kavrel
{
namespace Metadata
{

void PartitionMetadataListenerHandler::generateAllEvents(PartitionMetadataListener* listener) const
{
    // A handler built without metadata has nothing to walk, so the request fails before any event
    // is sent.
    if (impl_->metadata_ == nullptr)
        throw Exceptions::Assertion("metadata_ != 0", __FILE__, __LINE__);
    for (PartitionMetadata::iterator it = impl_->metadata_->begin(); it != impl_->metadata_->end(); ++it)
    {
        MetadataSet* set = it->second;
        // The set is announced before its elements, so the listener knows it when they arrive.
        listener->createdMetadataSet(set);
        parseMetadataSetValidElements(set, listener);
        parseMetadataSetInvalidElements(set, listener);
    }
}

} // namespace Metadata
} // namespace Kavrel
