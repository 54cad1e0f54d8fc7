#ifndef KAVREL_PROTECTED_METADATA_METADATASETIMPL_H
#define KAVREL_PROTECTED_METADATA_METADATASETIMPL_H

// The state of a metadata set, shared by the set's own operations and by
// local-set loading.

#include <Kavrel/KLV/Key.h>
#include <Kavrel/MetaMetadata/MetaMetadataSet.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Platform/Allocation.h>

namespace Kavrel
{
namespace KLV
{
class Value;
}
namespace Metadata
{

class MetadataSet::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(MetadataSet* self, KLV::Key const& key, MetaMetadata::MetaMetadataSet const* metaMetadataSet,
         MetadataSetOwner* owner)
        : self_(self), key_(key), metaMetadataSet_(metaMetadataSet), owner_(owner)
    {
    }

    /// Deletes the valid elements in label order, then the invalid ones.
    void deleteElements();

    /// True when element's attribute is a MetaAttribute or a
    /// MisplacedAttribute of the InstanceUID property.
    static bool isInstanceUIDElement(Element const* element);

    /// The widths of an item's tag and length fields as written for the key:
    /// its own, or 2 and 2 for a class-14 key, whose byte 5 says nothing.
    struct ItemWidths
    {
        unsigned int tag;
        unsigned int length;
    };
    ItemWidths itemWidths() const;
    /// The value length: every non-empty element as one item (the invalid
    /// ones only when withInvalid). Refuses keys whose tag width would not
    /// match the 2-byte tags the items carry.
    unsigned long long valueLength(bool withInvalid) const;

    /// MetadataSet::load, once the key's widths are known to be readable:
    /// reads the whole value, checks that its items can be told apart, then
    /// takes berLength and loads the items.
    void load(KLV::Value& value, unsigned char berLength, PartitionDictionary const& dictionary,
              unsigned int lengthWidth, bool strict);

    MetadataSet* self_;
    KLV::Key key_;
    unsigned char berLength_ = 4;
    ElementMap elements_;
    InvalidElementList invalidElements_;
    MetaMetadata::MetaMetadataSet const* metaMetadataSet_;
    MetadataSetOwner* owner_;
};

} // namespace Metadata
} // namespace Kavrel

#endif
