#ifndef KAVREL_PROTECTED_METADATA_METADATASETIMPL_H
#define KAVREL_PROTECTED_METADATA_METADATASETIMPL_H

// The state of a metadata set, shared by the set's own operations and by
// local-set loading.

#include <Kavrel/KLV/Key.h>
#include <Kavrel/MetaMetadata/MetaMetadataSet.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Platform/Allocation.h>

#include <map>
#include <memory>

namespace Kavrel
{
namespace KLV
{
class Value;
}
namespace MetaMetadata
{
class MetaAttribute;
}
namespace Types
{
class Reference;
}
namespace Metadata
{

class CollectionReferenceElement;
class PartitionMetadata;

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

    /// The valid element of label, made (empty) on the first ask when the
    /// class has the label; elements_.end() when it has not. A set made
    /// with its class holds the elements asked for so far: loading makes
    /// those of the items it reads, and the others wait until someone asks.
    ElementMap::iterator slotOf(Types::UniversalLabel const& label);
    /// Every valid element, one per attribute of the class, those not asked
    /// for before made empty now.
    ElementMap& allElements();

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
    /// match the 2-byte tags the items carry. Kept between calls for a set
    /// of a partition metadata, which tells the set of every change
    /// (forgetLength): a writer asks for it before it writes, and the walk
    /// over every element would otherwise be made twice.
    unsigned long long valueLength(bool withInvalid) const;
    unsigned long long countValueLength(bool withInvalid) const;
    void forgetLength() { lengthKnown_[0] = lengthKnown_[1] = false; }

    /// MetadataSet::load, once the key's widths are known to be readable:
    /// reads the whole value, checks that its items can be told apart, then
    /// takes berLength and loads the items.
    void load(KLV::Value& value, unsigned char berLength, PartitionDictionary const& dictionary,
              unsigned int lengthWidth, bool strict);

    /// Cloning (MetadataSet::clone). The strong-reference target of
    /// reference among the sets of this set's owner: the first one found,
    /// null when there is no owner or no such set.
    MetadataSet* strongTarget(Types::Reference const& reference) const;
    /// Refuses, before anything is copied, a deep clone whose strong
    /// references lead back to a set on the way down from this one.
    void checkAcyclic() const;
    /// The copies one deep clone has made so far, by the set copied: a set
    /// that several strong references reach is copied once, and every
    /// reference to it refers to that one copy.
    typedef std::map<MetadataSet const*, MetadataSet*> CloneMap;
    /// clone without the cycle check.
    MetadataSet* cloneTree(bool deep, MetadataSetOwner* owner, CloneMap& copies) const;
    /// The copy of child within one clone: the one made already, or a new one.
    static MetadataSet* cloneChild(MetadataSet const& child, MetadataSetOwner* owner, CloneMap& copies);
    void cloneValidElements(MetadataSet& copy, bool deep, MetadataSetOwner* owner, CloneMap& copies) const;
    /// The copy of element for copy, or null when it is not copied.
    std::unique_ptr<Element> cloneElement(MetadataSet& copy, Element const& element, bool deep,
                                          MetadataSetOwner* owner, CloneMap& copies) const;
    std::unique_ptr<Element> cloneStrongReferenceCollectionElement(MetadataSet& copy,
                                                                   CollectionReferenceElement const& element,
                                                                   MetadataSetOwner* owner,
                                                                   CloneMap& copies) const;

    /// Completeness queries: true when element (valid, not empty) holds its
    /// attribute's distinguished value.
    static bool holdsDistinguishedValue(Element const& element, MetaMetadata::MetaAttribute const& attribute);
    /// incompleteElements' test of one best-effort element.
    static bool analyzeIncompleteElement(Element const& element, MetaMetadata::MetaAttribute const& attribute);

    MetadataSet* self_;
    KLV::Key key_;
    unsigned char berLength_ = 4;
    /// The valid elements made so far: every one once complete_.
    ElementMap elements_;
    bool complete_ = true;
    InvalidElementList invalidElements_;
    MetaMetadata::MetaMetadataSet const* metaMetadataSet_;
    MetadataSetOwner* owner_;
    /// The owner when it is a partition metadata, which tells of every
    /// change of an element's value; null when lengths are not kept.
    PartitionMetadata const* lengthKeeper_ = nullptr;
    mutable bool lengthKnown_[2] = {false, false};
    mutable unsigned long long length_[2] = {0, 0};
};

/// The state behind a set, for the library's own code that keeps it current.
class MetadataSetInternals
{
public:
    static MetadataSet::Impl& of(MetadataSet& set) { return *set.impl_; }
};

} // namespace Metadata
} // namespace Kavrel

#endif
