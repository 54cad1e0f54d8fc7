#ifndef KAVREL_METADATA_METADATASETOWNER_H
#define KAVREL_METADATA_METADATASETOWNER_H

#include <Kavrel/Export.h>

#include <vector>

namespace Kavrel
{
namespace MetaMetadata
{
class MetaElement;
}
namespace Types
{
class BaseType;
class Collection;
class SimpleDataType;
class UniversalLabel;
} // namespace Types
namespace Metadata
{

class Element;
class MetadataSet;
class PartitionDictionary;

/// Whatever holds metadata sets (the partition metadata) and hears of every
/// change of their elements. The element events come before the change, so
/// the old value still exists while they run; an exception thrown from one
/// cancels the change and reaches the caller that asked for it (except
/// while an element is destroyed, which cannot be refused). The meta
/// element is null for an element without one.
class KAVREL_API MetadataSetOwner
{
public:
    virtual ~MetadataSetOwner();
    /// A value appears where there was none.
    virtual void addedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                              Types::BaseType& value) = 0;
    /// A simple or reference value is replaced.
    virtual void updatedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                                Types::SimpleDataType const& oldValue, Types::SimpleDataType& newValue) = 0;
    /// A whole collection is replaced.
    virtual void updatedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                                Types::Collection const& oldValue, Types::Collection& newValue) = 0;
    /// One item is added or inserted at index (item given) or removed from
    /// it (item null); collection is as it stands before the change.
    virtual void updatedElementCollection(MetadataSet& set, MetaMetadata::MetaElement const* metaElement,
                                          Element& element, Types::Collection const& collection, unsigned int index,
                                          Types::BaseType* item) = 0;
    /// The value goes and leaves the element empty (or is destroyed with it).
    virtual void removedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                                Types::BaseType const& value) = 0;
    /// clone was made from source, before its elements are copied.
    virtual void metadataSetCloned(MetadataSet const& source, MetadataSet& clone, bool deep) = 0;
    /// Every set whose property of that label holds that value.
    virtual std::vector<MetadataSet*> find(Types::UniversalLabel const& label,
                                           Types::SimpleDataType const& value) const = 0;
    virtual PartitionDictionary& partitionDictionary() = 0;
    virtual PartitionDictionary const& partitionDictionary() const = 0;
};

} // namespace Metadata
} // namespace Kavrel

#endif
