/*
 * Passes metadata events on to registered listeners and remembers whether the content has changed.
 * A change event first raises the changed flag and then goes through one of two delivery loops:
 * one stops at the first listener that throws, the other tells the rest before the error goes on.
 * The listener list is not edited in place; adding or removing builds a new list and swaps it in,
 * so a delivery under way keeps the one it started with. The parse methods turn a set's stored
 * elements into addedElement calls for a single listener, bypassing both the list and the flag.
 */
#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/Metadata/ArrayElement.h>
#include <Kavrel/Metadata/ArrayReferenceElement.h>
#include <Kavrel/Metadata/BatchElement.h>
#include <Kavrel/Metadata/BatchReferenceElement.h>
#include <Kavrel/Metadata/Element.h>
#include <Kavrel/Metadata/Listeners/MetadataIndexListener.h>
#include <Kavrel/Metadata/Listeners/MetadataSetRelationshipManager.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/PartitionMetadataListenerHandler.h>
#include <Kavrel/Metadata/ReferenceElement.h>
#include <Kavrel/Metadata/SimpleElement.h>
#include <Kavrel/Metadata/Visitors/ElementVisitor.h>
#include <Kavrel/Types/Collection.h>
#include <Kavrel/Types/Reference.h>
#include <Kavrel/Types/SimpleDataType.h>

#include "Metadata/ElementSupport.h"
#include "Metadata/PartitionMetadataListenerHandlerImpl.h"

#include <algorithm>
#include <exception>

namespace Kavrel
{
namespace Metadata
{

namespace
{

/// The value object an element holds; null for an empty element.
class GetElementValueVisitor : public Visitors::ElementVisitor
{
public:
    void visit(SimpleElement const& element) override { value_ = element.value(); }
    void visit(ArrayElement const& element) override { value_ = element.value(); }
    void visit(BatchElement const& element) override { value_ = element.value(); }
    void visit(ReferenceElement const& element) override { value_ = element.value(); }
    void visit(ArrayReferenceElement const& element) override { value_ = element.value(); }
    void visit(BatchReferenceElement const& element) override { value_ = element.value(); }

    // Points at the element's value without owning it, so it has to be used before the element
    // changes or goes.
    Types::BaseType const* value_ = nullptr;
};

/// An index that leaves the handler hears nothing more, so it must not keep
/// pointers into sets that may go without it being told.
void releaseIndex(PartitionMetadataListener* listener) noexcept
{
    if (auto* index = dynamic_cast<Listeners::MetadataIndexListener*>(listener))
    {
        try
        {
            index->clear();
        }
        catch (...)
        {
            // The function is noexcept and also runs from the handler's destructor, so an
            // exception that got out here would end the program; it is reported instead.
            Support::reportDestructionFault();
        }
    }
}

} // namespace

// The list starts out empty rather than null, so the delivery loops and the lookups can
// dereference it without a check.
PartitionMetadataListenerHandler::Impl::Impl(PartitionMetadata* metadata)
    : listeners_(std::make_shared<List const>()), metadata_(metadata)
{
}

// The rank is the first half of a listener's place in the list, its address the second. The index
// test comes first, so a listener that is both an index and a relationship manager gets 2. A null
// pointer fails both casts and gets 0.
int PartitionMetadataListenerHandler::Impl::listenerRank(PartitionMetadataListener const* listener)
{
    if (dynamic_cast<Listeners::MetadataIndexListener const*>(listener) != nullptr)
        return 2;
    if (dynamic_cast<Listeners::MetadataSetRelationshipManager const*>(listener) != nullptr)
        return 1;
    return 0;
}

// An exception from a listener leaves the loop at once: with listeners A, B and C, if B throws, A
// has been told and C does not hear of the event.
template <class Event>
void PartitionMetadataListenerHandler::Impl::deliver(Event const& event)
{
    // A listener may register or remove listeners while it is told: the
    // event goes over the list as it stood when it started, skipping any
    // registration withdrawn meanwhile. The snapshot also keeps every
    // listener in it alive until the delivery ends.
    std::shared_ptr<List const> snapshot = listeners_;
    for (std::shared_ptr<ListenerRegistration> const& registration : *snapshot)
    {
        if (registration->registered_)
            event(*registration->listener_);
    }
}

// Used where the event cannot be refused. With listeners A, B and C, if A and B both throw, C is
// still told, then A's exception is rethrown and B's is dropped.
template <class Event>
void PartitionMetadataListenerHandler::Impl::deliverToAll(Event const& event)
{
    std::shared_ptr<List const> snapshot = listeners_;
    std::exception_ptr first;
    for (std::shared_ptr<ListenerRegistration> const& registration : *snapshot)
    {
        if (!registration->registered_)
            continue;
        try
        {
            event(*registration->listener_);
        }
        catch (...)
        {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

PartitionMetadataListenerHandler::PartitionMetadataListenerHandler(PartitionMetadata* metadata)
    : impl_(new Impl(metadata))
{
}

PartitionMetadataListenerHandler::~PartitionMetadataListenerHandler()
{
    for (std::shared_ptr<ListenerRegistration> const& registration : *impl_->listeners_)
    {
        // A delivery further up the call stack may hold a snapshot that shares these
        // registrations; the cleared flag makes it pass over those it has not reached yet.
        registration->registered_ = false;
        releaseIndex(registration->listener_.get());
    }
}

void PartitionMetadataListenerHandler::addMetadataListener(Templates::SharedPtr<PartitionMetadataListener> listener,
                                                           bool replay)
{
    // A null listener would make every later event throw, element
    // destructions among them: it is refused here instead.
    PartitionMetadataListener* object = listener.operator->();
    Impl::List const& current = *impl_->listeners_;
    std::pair<int, PartitionMetadataListener*> const place(Impl::listenerRank(object), object);
    auto position = std::lower_bound(current.begin(), current.end(), place, Impl::ByPlace());
    // The position is where the listener stands or would have to be inserted. If the same object
    // is already there, nothing is added, so registering twice does not deliver each event twice.
    if (position == current.end() || (*position)->listener_.get() != object)
    {
        auto registration = std::make_shared<ListenerRegistration>();
        registration->listener_ = listener;
        registration->rank_ = place.first;
        auto next = std::make_shared<Impl::List>();
        next->reserve(current.size() + 1);
        next->insert(next->end(), current.begin(), position);
        next->push_back(registration);
        next->insert(next->end(), position, current.end());
        // The swap comes last: if building the new list throws, the old one is still in force. The
        // old list, and with it the position iterator, may be gone after this line.
        impl_->listeners_ = next;
    }
    // Replay also happens for a listener that was registered before, which then receives the
    // existing content again.
    if (replay)
        generateAllEvents(object);
}

void PartitionMetadataListenerHandler::removeMetadataListener(Templates::SharedPtr<PartitionMetadataListener> listener)
{
    PartitionMetadataListener* object = listener.get();
    Impl::List const& current = *impl_->listeners_;
    std::pair<int, PartitionMetadataListener*> const place(Impl::listenerRank(object), object);
    auto position = std::lower_bound(current.begin(), current.end(), place, Impl::ByPlace());
    // A listener that was not registered, or a null one, is not found and the call does nothing.
    if (position == current.end() || (*position)->listener_.get() != object)
        return;
    // This copy must be taken before the swap, which may free the old list. It also keeps the
    // listener alive until its index has been released below.
    std::shared_ptr<ListenerRegistration> leaving = *position;
    auto next = std::make_shared<Impl::List>();
    next->reserve(current.size() - 1);
    next->insert(next->end(), current.begin(), position);
    next->insert(next->end(), position + 1, current.end());
    impl_->listeners_ = next;
    // Swapping the list does not reach snapshots already being walked; this flag, shared with them
    // through the registration, does.
    leaving->registered_ = false;
    releaseIndex(object);
}

void PartitionMetadataListenerHandler::parseMetadataSetValidElements(MetadataSet* set,
                                                                     PartitionMetadataListener* listener) const
{
    // Valid elements are stored as pairs with the element second, invalid ones as plain element
    // pointers, hence two methods with the same body.
    for (MetadataSet::ElementIterator it = set->begin(); it != set->end(); ++it)
        parseElement(it->second, set, listener);
}

void PartitionMetadataListenerHandler::parseMetadataSetInvalidElements(MetadataSet* set,
                                                                       PartitionMetadataListener* listener) const
{
    for (MetadataSet::InvalidElementIterator it = set->invalidBegin(); it != set->invalidEnd(); ++it)
        parseElement(*it, set, listener);
}

void PartitionMetadataListenerHandler::parseElement(Element* element, MetadataSet* set,
                                                    PartitionMetadataListener* listener) const
{
    GetElementValueVisitor visitor;
    element->accept(visitor);
    // An element without a value produces no event, as addedElement takes the value by reference
    // and has no way to pass null.
    if (visitor.value_ == nullptr)
        return;
    // The listener is called directly: this reports what is already there, so other listeners hear
    // nothing and the changed flag stays as it is.
    listener->addedElement(*set, getMetaElement(element), *element, *visitor.value_);
}

MetaMetadata::MetaElement const* PartitionMetadataListenerHandler::getMetaElement(Element* element) const
{
    // The result is null for an unknown attribute, and listeners receive that null as it is. An
    // element without a meta-attribute makes the arrow operator throw.
    return Support::factsOf(element->metaAttribute().operator->()).metaElement;
}

bool PartitionMetadataListenerHandler::contentHasChanged() const
{
    return impl_->contentHasChanged_;
}

void PartitionMetadataListenerHandler::contentHasChanged(bool value)
{
    // The serializer reads this flag to decide whether its kept sizes and tags still hold, and
    // clears it once it has computed them again.
    impl_->contentHasChanged_ = value;
}

void PartitionMetadataListenerHandler::metadataSetKey(KLV::Key& key)
{
    // The changed flag is left alone here, unlike in the events below, since a key being announced
    // alters no set or element.
    impl_->deliver([&](PartitionMetadataListener& listener) { listener.metadataSetKey(key); });
}

void PartitionMetadataListenerHandler::createdMetadataSet(MetadataSet* set)
{
    // Raised before delivery, so it stays up even when a listener throws. The serializer then
    // computes its sizes anew, which is harmless if nothing changed after all.
    impl_->contentHasChanged_ = true;
    impl_->deliver([&](PartitionMetadataListener& listener) { listener.createdMetadataSet(set); });
}

void PartitionMetadataListenerHandler::removedMetadataSet(MetadataSet* set)
{
    impl_->contentHasChanged_ = true;
    impl_->deliver([&](PartitionMetadataListener& listener) { listener.removedMetadataSet(set); });
}

void PartitionMetadataListenerHandler::addedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement,
                                                    Element& element, Types::BaseType const& value)
{
    impl_->contentHasChanged_ = true;
    impl_->deliver(
        [&](PartitionMetadataListener& listener) { listener.addedElement(set, metaElement, element, value); });
}

void PartitionMetadataListenerHandler::updatedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement,
                                                      Element& element, Types::SimpleDataType const& oldValue,
                                                      Types::SimpleDataType const& newValue)
{
    impl_->contentHasChanged_ = true;
    impl_->deliver([&](PartitionMetadataListener& listener) {
        listener.updatedElement(set, metaElement, element, oldValue, newValue);
    });
}

void PartitionMetadataListenerHandler::updatedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement,
                                                      Element& element, Types::Collection const& oldValue,
                                                      Types::Collection const& newValue)
{
    impl_->contentHasChanged_ = true;
    // The static type of the two values selects the listener's overload, so a collection replaced
    // as a whole arrives as Collection and not as SimpleDataType.
    impl_->deliver([&](PartitionMetadataListener& listener) {
        listener.updatedElement(set, metaElement, element, oldValue, newValue);
    });
}

void PartitionMetadataListenerHandler::updatedElementCollection(MetadataSet& set,
                                                                MetaMetadata::MetaElement const* metaElement,
                                                                Element& element, Types::Collection const& collection,
                                                                unsigned int index, Types::BaseType const* item)
{
    impl_->contentHasChanged_ = true;
    // The index and the item pointer are handed on unchecked; a null item reaches the listeners as
    // null.
    impl_->deliver([&](PartitionMetadataListener& listener) {
        listener.updatedElementCollection(set, metaElement, element, collection, index, item);
    });
}

void PartitionMetadataListenerHandler::removedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement,
                                                      Element& element, Types::BaseType const& value)
{
    impl_->contentHasChanged_ = true;
    // Both delivery loops take the same closure; they differ just in what an exception from a
    // listener does to the remaining ones.
    auto const event = [&](PartitionMetadataListener& listener) {
        listener.removedElement(set, metaElement, element, value);
    };
    // A value that goes with its element cannot be kept by a refusal.
    if (Support::ElementGoing::is(element))
        impl_->deliverToAll(event);
    else
        impl_->deliver(event);
}

} // namespace Metadata
} // namespace Kavrel
