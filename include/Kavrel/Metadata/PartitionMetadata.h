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
namespace DataIO
{
class DataSink;
}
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
class MetadataCustomSerializationListener;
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
/// unique until it is written. Not copyable; one thread at a time, nothing
/// is locked.
///
/// Written back (serialize) as the primer pack, a fill item that puts the
/// Preface on a KAG boundary (alignPreface), the filed sets in one of seven
/// orders, each a local set with its items in label order, and the raw dark
/// sets byte for byte. Dark parsed groups, invalid elements and raw dark sets
/// are written only when dark sets are asked for.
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

    /// The orders in which serialize writes the sets.
    enum SerializationOrder
    {
        /// The Preface, then every other set by key.
        SERIALIZATIONORDER_KEY = 0,
        /// The strong-reference tree from the Preface, each set followed by
        /// its whole subtree; then the sets no strong reference reaches, by
        /// key.
        SERIALIZATIONORDER_DEPTH_FIRST = 1,
        /// The tree from the Preface, all children of a set before the
        /// subtree of any of them; then the unreached sets by key.
        SERIALIZATIONORDER_SIBLINGS_FIRST = 2,
        /// Material packages moved first in the content storage and
        /// timecode tracks first in every package, in the model itself; then
        /// as SERIALIZATIONORDER_DEPTH_FIRST.
        SERIALIZATIONORDER_MATERIAL_PACKAGE_FIRST = 3,
        /// Rearranged as SERIALIZATIONORDER_MATERIAL_PACKAGE_FIRST, then the
        /// Preface, the other structural sets and the non-structural sets,
        /// each group in the reverse of the depth-first order.
        SERIALIZATIONORDER_DECODER_TEST = 4,
        /// As SERIALIZATIONORDER_DECODER_TEST, with the non-structural sets
        /// whose key byte 8 is 0f (experimental) first of all, before the
        /// Preface, in depth-first order.
        SERIALIZATIONORDER_DECODER_TEST_EXPERIMENTAL_FIRST = 5,
        /// The Preface, then the sets the custom serialization listener
        /// leaves in its list, in that order.
        SERIALIZATIONORDER_CUSTOM = 6
    };

    /// Takes partitionDictionary over and installs a default metadata index.
    /// Exceptions::Assertion for a null dictionary.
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
    /// (Exceptions::InvalidMetadataSet for invalid tag or length widths,
    /// Exceptions::InvalidLength, a listener's refusal, ...), as do a raw
    /// dark set's (Exceptions::
    /// InvalidLength for a value cut off). A load that fails leaves nothing
    /// behind: the set is destroyed, so its values leave the index again, and
    /// nothing is filed.
    MetadataSet* load(KLV::Packet& packet);

    /// A new set of the class registered for key (the key as the listeners
    /// leave it), its elements empty but for a fresh InstanceUID, filed and
    /// announced. Exceptions::NotFound, naming the key, when the
    /// meta-dictionary lacks it or its class has no InstanceUID;
    /// Exceptions::Assertion when its InstanceUID is not a simple element. A
    /// listener's refusal passes through. Nothing is kept of a set whose
    /// creation failed.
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

    /// The listener that orders the sets for SERIALIZATIONORDER_CUSTOM;
    /// null (also the default) writes them by key.
    void setMetadataCustomSerializationListener(
        Templates::SharedPtr<Listeners::MetadataCustomSerializationListener> listener);
    /// A fill item after the primer pack puts the Preface on a multiple of
    /// kagSize, its length coded in berLengthSize bytes; either 0 writes no
    /// fill.
    void alignPreface(unsigned int kagSize, unsigned char berLengthSize);

    /// Writes the header metadata at the sink's position: with primer, the
    /// primer pack (local tags generated first, see generateLocalTags) and
    /// the fill of alignPreface; then the sets in order, each with its
    /// invalid elements when dark; with dark, the dark parsed groups among
    /// them and the raw dark sets last, byte for byte (in order 6, where the
    /// listener puts them).
    ///
    /// Orders 3 to 5 rearrange the model first, with the usual element
    /// events: material packages first in the content storage's Packages,
    /// timecode tracks first in every package's Tracks, each group in its
    /// former order, an entry that resolves to no set kept, in its place,
    /// among the others.
    /// Each collection is replaced once; a change refused by a listener
    /// takes back the changes made before it and passes on, with nothing
    /// written.
    ///
    /// Throws, with what was written before left in the sink (never any set
    /// before the checks on all of them are done):
    /// - Exceptions::Assertion for an order above 6, before anything is
    ///   written;
    /// - Exceptions::InvalidFormat, naming the key and the UUID, when two
    ///   sets to write share an InstanceUID, before anything is written
    ///   (sets without one are not checked);
    /// - orders 0 and 6: Exceptions::InvalidStructure without a Preface or
    ///   with more than one, after the primer;
    /// - orders 1 to 5: Exceptions::NotFound without a Preface,
    ///   Exceptions::Assertion when it is a dark parsed group;
    ///   Exceptions::InvalidFormat, naming the InstanceUID, when strong
    ///   references reach a set twice;
    /// - orders 3 to 5: Exceptions::InvalidFormat without content storage
    ///   or without packages in it, nothing written or changed;
    /// - order 6: Exceptions::Assertion for a null entry the listener left
    ///   (writing stops there);
    /// - Exceptions::LocalTagNotFound without primer for a label the primer
    ///   lacks; Exceptions::InvalidLocalTag when no local tag is left free;
    ///   the sets' and the sink's own errors.
    void serialize(DataIO::DataSink& sink, bool dark, SerializationOrder order, bool primer);
    /// The bytes serialize writes with the same flags in orders 0 to 5 into
    /// a sink whose offset is a multiple of the KAG size; with primer, local
    /// tags are generated first. The filed sets' sizes and tags are kept for
    /// the next call and the serialize after it while no element event
    /// passes, so that asking twice costs one walk (the raw dark sets are
    /// counted on every call); a change made on a set past its owner
    /// (MetadataSet::berLength, removedInvalidElement) is not seen by them.
    /// Errors as for generateLocalTags.
    unsigned long long serializedSize(bool dark, bool primer);
    /// Gives every label of a filed set's elements (valid, then invalid, but
    /// not unknown ones) a local tag in the primer; tags already there stay.
    /// Raw dark sets keep the tags they were read with. Exceptions::Assertion
    /// for an element without a meta-attribute or a null invalid element;
    /// Exceptions::InvalidLocalTag when no local tag is left free.
    void generateLocalTags();
    /// Appends the Preface, its strong-reference tree (depth-first or
    /// siblings first) and then every other set by key, the dark parsed
    /// groups only when dark, and returns the number of those others.
    /// Exceptions::NotFound without a Preface, Exceptions::Assertion when
    /// the first set under its key is a dark parsed group, and the walk's
    /// Exceptions::InvalidFormat when strong references reach a set twice.
    unsigned int calculateSerializationOrder(std::vector<MetadataSet const*>& list, bool dark,
                                             bool depthFirst) const;
    /// Orders 1 and 2 (depthFirst true and false), and order 3 after its
    /// rearrangement.
    void serializeForwardReferences(DataIO::DataSink& sink, bool dark, bool depthFirst, bool primer);

    class Impl;

private:
    friend class PartitionMetadataInternals;
    Templates::Pimpl<Impl> impl_;
};

} // namespace Metadata
} // namespace Kavrel

#endif
