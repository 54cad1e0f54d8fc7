#ifndef KAVREL_METADATA_PARTITIONMETADATA_H
#define KAVREL_METADATA_PARTITIONMETADATA_H

#include <Kavrel/Export.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/Metadata/MetadataSetOwner.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/SharedPtr.h>

#include <map>
#include <memory>
#include <vector>

namespace Kavrel
{
namespace KLV
{
class Packet;
}
namespace Types
{
class UUID;
}
namespace Metadata
{

class DarkMetadataSet;
class MetadataSet;
class PartitionDictionary;
class PartitionMetadataInternals;
class PartitionMetadataListener;
namespace Listeners
{
class MetadataIndexListener;
} // namespace Listeners

/// The header metadata of one partition as objects: every local set as a
/// MetadataSet (of the class the set factory registers for its key), the
/// sets the meta-dictionary does not describe as dark parsed groups or raw
/// dark sets, the partition dictionary their tags resolve through, the
/// listeners told of every change and the index through which references
/// resolve by value.
///
/// Owns its partition dictionary, its sets and dark sets and its listener
/// handler; shares its listeners and its index. Every set it holds has it as
/// owner, so that every change of an element reaches the listeners before it
/// takes effect. A set loaded or created announces its elements first and
/// itself (createdMetadataSet) last. Nothing requires InstanceUIDs to be
/// unique. Not copyable; one thread at a time, nothing is locked.
class KAVREL_API PartitionMetadata : public MetadataSetOwner
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Sets by their own key, in key byte order; sets of equal keys in the
    /// order they were filed.
    typedef std::multimap<KLV::Key, MetadataSet*> MetadataSetMap;
    typedef MetadataSetMap::iterator iterator;
    typedef MetadataSetMap::const_iterator const_iterator;
    typedef std::vector<DarkMetadataSet*> DarkMetadataSetList;
    typedef DarkMetadataSetList::const_iterator dark_const_iterator;

    /// Takes partitionDictionary over and installs a default metadata index.
    /// Exceptions::Assertion "partitionDictionary_.get () != 0" for a null
    /// dictionary.
    explicit PartitionMetadata(std::unique_ptr<PartitionDictionary> partitionDictionary);
    /// Destroys the sets in key order (their elements still report their
    /// values to the listeners), the dark sets, the handler with its hold on
    /// the listeners, and the dictionary.
    ~PartitionMetadata() override;
    PartitionMetadata(PartitionMetadata const&) = delete;
    PartitionMetadata& operator=(PartitionMetadata const&) = delete;

    /// Loads one header-metadata packet (not the primer pack). The listeners
    /// may first rewrite the key (metadataSetKey), and the packet keeps the
    /// rewritten key. A key the meta-dictionary describes becomes a set of
    /// the class the set factory registers; any other key is kept as a
    /// DarkParsedGroup when its items have 2-byte tags and can be read, else
    /// as a raw dark set, which is returned as null, is not counted by size()
    /// and is heard of by no listener. A filed set is announced last,
    /// its element events coming first.
    ///
    /// The set's own loading errors pass to the caller
    /// (Exceptions::InvalidMetadataSet "Invalid Metadata Set local field
    /// length or length field length", Exceptions::InvalidLength, a
    /// listener's refusal, ...), as do a raw dark set's (Exceptions::
    /// InvalidLength for a value cut off). A load that fails leaves nothing
    /// behind: the set is destroyed, so its values leave the index again, and
    /// nothing is filed.
    MetadataSet* load(KLV::Packet& packet);

    /// A new set of the class registered for key (the key as the listeners
    /// leave it), its elements empty but for a fresh InstanceUID, filed and
    /// announced. Exceptions::NotFound "A MetaMetadataSet with Key <key> was
    /// not found in the Dictionary." when the meta-dictionary lacks the key,
    /// Exceptions::NotFound "InstanceUID not found in Metadata Set with key
    /// <key> Check Metadata Set builder." when the class has no InstanceUID
    /// (keys in dotted hexadecimal); Exceptions::Assertion
    /// "simpleElementVisitor.get () != 0" when its InstanceUID is not a simple
    /// element. A listener's refusal passes through. Nothing is kept of a set
    /// whose creation failed.
    MetadataSet* createMetadataSet(KLV::Key const& key);

    /// Removes and destroys the first set, in key order, whose InstanceUID is
    /// uuid, after telling the listeners (removedMetadataSet); false when no
    /// set has it. Sets without an InstanceUID are passed over. A listener
    /// that throws Exceptions::NotFound leaves that set filed and the search
    /// goes on; any other exception refuses the removal and passes through,
    /// the set still filed. The sets it refers to and those referring to it
    /// stay as they are.
    bool removeMetadataSet(Types::UUID const& uuid);

    /// Takes set over into the dark sets; no listener hears of it.
    void addDarkMetadataSet(std::unique_ptr<DarkMetadataSet> set);

    /// The sets filed under key (all 16 bytes equal), in the order filed.
    std::vector<MetadataSet*> find(KLV::Key const& key) const;
    /// The sets whose property label holds value, as the index answers.
    std::vector<MetadataSet*> find(Types::UniversalLabel const& label,
                                   Types::SimpleDataType const& value) const override;

    /// Appends to result every set holding a strong reference to set's
    /// InstanceUID (once per such reference, sets in key order, elements in
    /// label order, collection items in order) and returns the number
    /// appended. Weak references, invalid elements and dark sets are not
    /// searched; a set without an InstanceUID has no parents.
    unsigned int parentSets(MetadataSet const* set, std::vector<MetadataSet*>& result);
    unsigned int parentSets(MetadataSet const* set, std::vector<MetadataSet const*>& result) const;

    /// The completeness queries of every filed set in key order (see
    /// MetadataSet::openElements and the others), appended to elements; raw
    /// dark sets are not asked. The sets' failures pass through.
    void openElements(std::vector<Element*>& elements) const;
    void incompleteElements(std::vector<Element*>& elements) const;
    void possiblyOpenElements(std::vector<Element*>& elements) const;
    void possiblyIncompleteElements(std::vector<Element*>& elements) const;
    void possiblyForbiddenElements(std::vector<Element*>& elements) const;
    void getSemanticsValidationElements(std::vector<Element*>& elements) const;

    /// The filed sets; dark sets not counted.
    unsigned int size() const;
    iterator begin();
    iterator end();
    const_iterator begin() const;
    const_iterator end() const;
    /// The raw dark sets in the order they were loaded or added.
    dark_const_iterator darkBegin() const;
    dark_const_iterator darkEnd() const;

    PartitionDictionary& partitionDictionary() override;
    PartitionDictionary const& partitionDictionary() const override;

    /// Registers listener; with replay it is first told the existing content
    /// (every set as created, then its non-empty elements as added).
    void addMetadataListener(Templates::SharedPtr<PartitionMetadataListener> listener, bool replay);
    /// Unregisters listener; nothing happens when it is not registered.
    void removeMetadataListener(Templates::SharedPtr<PartitionMetadataListener> listener);
    /// Replaces the index, which is built from the existing content by
    /// replay; null installs a new default index.
    void setMetadataIndexListener(Templates::SharedPtr<Listeners::MetadataIndexListener> listener);

    // The element events of the sets, passed to the listeners.
    void addedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                      Types::BaseType& value) override;
    void updatedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                        Types::SimpleDataType const& oldValue, Types::SimpleDataType& newValue) override;
    void updatedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                        Types::Collection const& oldValue, Types::Collection& newValue) override;
    void updatedElementCollection(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                                  Types::Collection const& collection, unsigned int index,
                                  Types::BaseType* item) override;
    void removedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                        Types::BaseType const& value) override;
    /// Files clone (made from source) as a set of this metadata and announces
    /// it; this metadata owns it from now on.
    void metadataSetCloned(MetadataSet const& source, MetadataSet& clone, bool deep) override;

    class Impl;

private:
    friend class PartitionMetadataInternals;
    Templates::Pimpl<Impl> impl_;
};

} // namespace Metadata
} // namespace Kavrel

#endif
