#ifndef KAVREL_METADATA_PARTITIONMETADATALISTENERHANDLER_H
#define KAVREL_METADATA_PARTITIONMETADATALISTENERHANDLER_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/PartitionMetadataListener.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/SharedPtr.h>

namespace Kavrel
{
namespace Metadata
{

class PartitionMetadata;

/// The fan-out of one partition metadata's events to its listeners. Shares
/// each registered listener (one registration per listener object) and
/// borrows the metadata, whose content it replays to a listener that joins
/// late. Listeners are told in the order of their object addresses, not of
/// registration.
///
/// Each event goes to the listeners registered when it starts: one
/// registered while it is delivered first hears the next event, one removed
/// while it is delivered is not told of it once removed, and either way the
/// others are all told. An index listener (Listeners::MetadataIndexListener)
/// that leaves the handler, by removal or with the handler, drops its
/// entries, so that it holds no pointer into sets it no longer hears of.
/// Not copyable; one thread at a time.
class KAVREL_API PartitionMetadataListenerHandler
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// No listener; contentHasChanged() false. metadata may be null for a
    /// handler that never replays.
    explicit PartitionMetadataListenerHandler(PartitionMetadata* metadata);
    ~PartitionMetadataListenerHandler();
    PartitionMetadataListenerHandler(PartitionMetadataListenerHandler const&) = delete;
    PartitionMetadataListenerHandler& operator=(PartitionMetadataListenerHandler const&) = delete;

    /// Registers listener once; with replay it then receives the existing
    /// content (generateAllEvents), also when it was registered already. A
    /// null listener throws Exceptions::Assertion and registers
    /// nothing. An exception from the replay passes on with the listener
    /// registered.
    void addMetadataListener(Templates::SharedPtr<PartitionMetadataListener> listener, bool replay);
    /// Unregisters the listener whose object is the same; nothing happens
    /// when it is not registered.
    void removeMetadataListener(Templates::SharedPtr<PartitionMetadataListener> listener);

    /// Tells listener alone of every set of the metadata, in key order:
    /// createdMetadataSet, then addedElement for each non-empty valid element
    /// in label order and each non-empty invalid element in its order. Raw
    /// dark sets and set keys are not replayed; contentHasChanged() does not
    /// change. Exceptions::Assertion without a metadata.
    void generateAllEvents(PartitionMetadataListener* listener) const;
    void parseMetadataSetValidElements(MetadataSet* set, PartitionMetadataListener* listener) const;
    void parseMetadataSetInvalidElements(MetadataSet* set, PartitionMetadataListener* listener) const;
    /// addedElement for element's value; nothing for an empty element.
    void parseElement(Element* element, MetadataSet* set, PartitionMetadataListener* listener) const;
    /// The meta element of a MetaAttribute or a MisplacedAttribute; null for
    /// an unknown attribute. Exceptions::Assertion for an element without a
    /// meta-attribute.
    MetaMetadata::MetaElement const* getMetaElement(Element* element) const;

    /// True once any event but metadataSetKey has passed since it was last
    /// cleared.
    bool contentHasChanged() const;
    void contentHasChanged(bool value);

    /// The eight events, passed to every listener in address order; an
    /// exception from a listener stops the delivery there and passes on.
    /// metadataSetKey passes the one key object along, so that each listener
    /// sees it as the ones before it left it.
    void metadataSetKey(KLV::Key& key);
    void createdMetadataSet(MetadataSet* set);
    void removedMetadataSet(MetadataSet* set);
    void addedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                      Types::BaseType const& value);
    void updatedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                        Types::SimpleDataType const& oldValue, Types::SimpleDataType const& newValue);
    void updatedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                        Types::Collection const& oldValue, Types::Collection const& newValue);
    void updatedElementCollection(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                                  Types::Collection const& collection, unsigned int index,
                                  Types::BaseType const* item);
    void removedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                        Types::BaseType const& value);

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace Metadata
} // namespace Kavrel

#endif
