#ifndef KAVREL_METADATA_PARTITIONMETADATALISTENER_H
#define KAVREL_METADATA_PARTITIONMETADATALISTENER_H

#include <Kavrel/Export.h>

namespace Kavrel
{
namespace KLV
{
class Key;
}
namespace MetaMetadata
{
class MetaElement;
}
namespace Types
{
class BaseType;
class Collection;
class SimpleDataType;
} // namespace Types
namespace Metadata
{

class Element;
class MetadataSet;

/// What a client implements to hear of everything that happens to the header
/// metadata of one partition: a set key about to be used, a set created or
/// removed, an element given a value, changed or emptied. Registered with a
/// partition metadata as a Templates::SharedPtr, which the metadata shares.
///
/// Element events come before the change, so the old value still exists
/// while they run; an exception thrown from one stops the delivery at this
/// listener and cancels the change. The meta element is null for an element
/// without one (an item whose label the class does not know). A set that
/// loads or is created reports its element events first and
/// createdMetadataSet last; a replay to a listener that joins late reports
/// createdMetadataSet first and the set's values after: a listener must not
/// count on either order, nor on being told before or after another
/// listener.
class KAVREL_API PartitionMetadataListener
{
public:
    virtual ~PartitionMetadataListener();
    /// The key of a set about to be loaded or created; the listener may
    /// change it, and every listener after it sees the change.
    virtual void metadataSetKey(KLV::Key& key) = 0;
    virtual void createdMetadataSet(MetadataSet* set) = 0;
    /// Before the set is unfiled and destroyed; throwing refuses the removal.
    virtual void removedMetadataSet(MetadataSet* set) = 0;
    /// A value appears where there was none.
    virtual void addedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                              Types::BaseType const& value) = 0;
    /// A simple or reference value is replaced.
    virtual void updatedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                                Types::SimpleDataType const& oldValue, Types::SimpleDataType const& newValue) = 0;
    /// A whole collection is replaced.
    virtual void updatedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                                Types::Collection const& oldValue, Types::Collection const& newValue) = 0;
    /// One item is added or inserted at index (item given) or removed from it
    /// (item null); collection is as it stands before the change.
    virtual void updatedElementCollection(MetadataSet& set, MetaMetadata::MetaElement const* metaElement,
                                          Element& element, Types::Collection const& collection, unsigned int index,
                                          Types::BaseType const* item) = 0;
    /// The value goes and leaves the element empty (or is destroyed with it).
    virtual void removedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                                Types::BaseType const& value) = 0;
};

} // namespace Metadata
} // namespace Kavrel

#endif
