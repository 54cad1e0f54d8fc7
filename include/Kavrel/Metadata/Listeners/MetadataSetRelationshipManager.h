#ifndef KAVREL_METADATA_LISTENERS_METADATASETRELATIONSHIPMANAGER_H
#define KAVREL_METADATA_LISTENERS_METADATASETRELATIONSHIPMANAGER_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/PartitionMetadataListener.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/SharedPtr.h>
#include <Kavrel/Types/UUID.h>

#include <cstddef>
#include <map>
#include <set>

namespace Kavrel
{
namespace Metadata
{

class Element;
class MetadataSet;
class PartitionMetadata;

namespace Listeners
{

/// The referrers of one InstanceUID: the reference elements that name it,
/// weakly or strongly, ordered by address. An element appears once for
/// every item or value of it that names the InstanceUID, so that a
/// collection naming a set twice still refers to it after one of the two
/// items has gone.
class KAVREL_API ReferenceEntry
{
public:
    // Entries take their memory from the C heap, not from the library's
    // allocator.
    static void* operator new(std::size_t size);
    static void operator delete(void* p) noexcept;

    std::multiset<Element*> weakReferences_;
    std::multiset<Element*> strongReferences_;
};

/// Referential rules over the sets of one partition metadata, kept from the
/// element events it hears as a listener: a graph from every referenced
/// InstanceUID to the reference elements naming it, and back.
///
/// With it, removing a set that something refers to is refused
/// (PartitionMetadata::removeMetadataSet throws the manager's
/// Exceptions::OperationNotAllowed and the set stays) unless integrity
/// is switched off; cascadeDelete removes a set with everything it owns
/// through strong references and cuts every reference to each set removed;
/// and the queries answer who refers to a set, in one lookup each.
///
/// The client creates it for one partition metadata, which it borrows and
/// must outlive, and registers it there (PartitionMetadata::
/// addMetadataListener, with replay when the metadata holds sets already, or
/// the references loaded before are not known). It holds element pointers
/// and InstanceUID copies only; it owns no set and no element. Events cost a
/// few logarithmic map operations per reference. One thread at a time.
///
/// Events come before a change, which a listener told after the manager may
/// still refuse, so the graph may record a reference that its element never
/// took. The refusal of a removal and the queries therefore count only
/// referrers that hold the reference when asked, and a set about to be
/// removed has what its elements never held forgotten. A set can also be
/// destroyed unannounced (its loading refused, or removed while the manager
/// was not registered), so an element the graph names is touched only while
/// its set is filed in the metadata and still holds it; one that is gone
/// is only forgotten. (A refused re-pointing or
/// emptying of a reference, by contrast, leaves the graph without the
/// reference the element kept.)
///
/// A set without an InstanceUID can be named by no reference: it counts as
/// deletable, has no referrers and no parent, and cascadeDelete refuses it
/// (false), as removeMetadataSet cannot find it.
class KAVREL_API MetadataSetRelationshipManager : public PartitionMetadataListener
{
    KAVREL_ALLOCATION_OPERATORS
public:
    typedef std::map<Types::UUID, Templates::SharedPtr<ReferenceEntry>> UUID2ReferencesMap;
    /// One pair (element, InstanceUID) for every item or value of the
    /// element that names the InstanceUID.
    typedef std::multimap<Element*, Types::UUID> References2UUIDMap;

    /// An empty graph over metadata (not owned), integrity enforced.
    explicit MetadataSetRelationshipManager(PartitionMetadata* metadata);
    ~MetadataSetRelationshipManager() override;
    MetadataSetRelationshipManager(MetadataSetRelationshipManager const&) = delete;
    MetadataSetRelationshipManager& operator=(MetadataSetRelationshipManager const&) = delete;

    /// Switches the refusal of removing a referenced set on or off.
    void enforceReferentialIntegrity(bool enforce);

    /// True when no element refers to set's InstanceUID.
    bool canDeleteMetadataSet(MetadataSet const* set) const;
    /// Add to out the elements that name set's InstanceUID strongly
    /// (respectively weakly), each once; out is not cleared first. Return
    /// out's size afterwards.
    std::size_t metadataSetStrongRefs(MetadataSet const* set, std::set<Element*>& out) const;
    std::size_t metadataSetWeakRefs(MetadataSet const* set, std::set<Element*>& out) const;
    /// The set owning the lowest-addressed element that names set strongly;
    /// null when nothing does.
    MetadataSet* parentSet(MetadataSet* set);
    MetadataSet const* parentSet(MetadataSet const* set) const;

    /// Removes set from the partition metadata together with, depth first
    /// in element order (valid elements, then invalid ones), every set it
    /// reaches through strong references, and cuts every reference, strong
    /// or weak, to each set removed: a reference element is emptied, the
    /// item of a collection removed. Weakly referenced sets stay; a strong
    /// reference to a set that does not exist is cut. False for a null set
    /// and when no set of the metadata has set's InstanceUID.
    ///
    /// A set met twice (circular strong references) throws
    /// Exceptions::InvalidFormat naming its InstanceUID; the sets removed
    /// before stay removed. A refusal of another listener or of an element
    /// passes through in the same way. Integrity enforcement gets its
    /// previous value back whatever happens, and later removals do not
    /// cascade.
    bool cascadeDelete(MetadataSet* set);

    UUID2ReferencesMap const& uuid2ReferencesMap() const;
    References2UUIDMap const& references2UUIDMap() const;

    /// Do nothing.
    void metadataSetKey(KLV::Key& key) override;
    void createdMetadataSet(MetadataSet* set) override;
    /// Refuses the removal of a referenced set while integrity is enforced
    /// (Exceptions::OperationNotAllowed, above); inside cascadeDelete
    /// removes what the set owns and cuts the references to it.
    void removedMetadataSet(MetadataSet* set) override;
    /// The reference and collection-reference events keep the graph; the
    /// events of every other element are ignored. A value that is no
    /// reference where one must be throws Exceptions::Assertion.
    void addedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                      Types::BaseType const& value) override;
    void updatedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                        Types::SimpleDataType const& oldValue, Types::SimpleDataType const& newValue) override;
    void updatedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                        Types::Collection const& oldValue, Types::Collection const& newValue) override;
    void updatedElementCollection(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                                  Types::Collection const& collection, unsigned int index,
                                  Types::BaseType const* item) override;
    void removedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                        Types::BaseType const& value) override;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace Listeners
} // namespace Metadata
} // namespace Kavrel

#endif
