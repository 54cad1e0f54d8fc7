/*
 * Checks how the handler passes metadata events on: in what order, with which arguments, and what
 * happens when a listener throws, rewrites the key, or comes and goes midway. The recording
 * listeners append to one log, which the tests compare with an order worked out from the
 * listeners' addresses, since allocation decides which of them comes first. Some tests call event
 * methods on a bare handler, others work through an owner whose sets report their own changes. The
 * log is declared before the listeners that write to it, so it outlives the test's own shares of
 * them.
 */
#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/Exceptions/OperationNotAllowed.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/MetaMetadata/MetaAttribute.h>
#include <Kavrel/MetaMetadata/UnknownAttribute.h>
#include <Kavrel/Metadata/Element.h>
#include <Kavrel/Metadata/MetadataULs.h>

#include "ListenerFixtures.h"
#include "../MetadataSet/LocalSetFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ListenerFixtures;

namespace
{

/// Listeners named a, b, c, ... and the order in which the handler must tell
/// them: by the address of their objects.
struct Trio
{
    // The three share one log, so the sequence of its entries shows the sequence of delivery
    // across listeners.
    explicit Trio(Log& log)
    {
        for (char const* name : {"a", "b", "c"})
            listeners.emplace_back(new RecordingListener(name, log));
    }

    // Builds the expected log for one event. If b has the lowest address, then a, then c,
    // "removedElement" gives "b:removedElement", "a:removedElement", "c:removedElement".
    std::vector<std::string> addressOrder(std::string const& event) const
    {
        std::vector<std::string> order;
        for (RecordingListener* listener : byAddress())
            order.push_back(listener->name() + ":" + event);
        return order;
    }

    /// The listeners in the order the handler tells them.
    std::vector<RecordingListener*> byAddress() const
    {
        std::vector<RecordingListener*> sorted;
        // These are borrowed pointers: they stay valid as long as this object or a handler keeps a
        // share of the listener.
        for (SharedPtr<RecordingListener> const& listener : listeners)
            sorted.push_back(listener.get());
        // std::less gives a total order even for pointers to unrelated objects, which the plain <
        // operator does not promise.
        std::sort(sorted.begin(), sorted.end(), std::less<RecordingListener*>());
        return sorted;
    }

    // Turns a raw pointer from byAddress() back into a counted share, which removing a listener
    // needs. An address that is not in the trio gives an empty pointer.
    SharedPtr<RecordingListener> shareOf(RecordingListener* object) const
    {
        for (SharedPtr<RecordingListener> const& listener : listeners)
        {
            if (listener.get() == object)
                return listener;
        }
        return SharedPtr<RecordingListener>();
    }

    // Registers in order of creation, not of address. The false asks for no replay of existing
    // metadata; true would need a handler that has metadata.
    void registerWith(Md::PartitionMetadataListenerHandler& handler) const
    {
        for (SharedPtr<RecordingListener> const& listener : listeners)
            handler.addMetadataListener(listener, false);
    }

    std::vector<SharedPtr<RecordingListener>> listeners;
};

// Two such keys are equal exactly when their fifteenth byte is, so a test can tell by one number
// which key a listener saw.
Kavrel::KLV::Key keyEnding(unsigned char last)
{
    unsigned char bytes[16] = {0x06, 0x0e, 0x2b, 0x34, 0x02, 0x53, 0x01, 0x01,
                               0x0d, 0x01, 0x01, 0x01, 0x01, 0x01, last, 0x00};
    return Kavrel::KLV::Key(bytes);
}

} // namespace

TEST(ListenerHandler, TellsListenersInTheOrderOfTheirAddressesWhateverTheOrderOfRegistration)
{
    Log log;
    Trio trio(log);
    Md::PartitionMetadataListenerHandler handler(nullptr);
    // Registers c, a, b: neither the order of creation nor its reverse, so an order kept from
    // registration would show up in the log.
    handler.addMetadataListener(trio.listeners[2], false);
    handler.addMetadataListener(trio.listeners[0], false);
    handler.addMetadataListener(trio.listeners[1], false);

    handler.createdMetadataSet(nullptr);
    EXPECT_EQ(names(log), trio.addressOrder("createdMetadataSet"));
}

TEST(ListenerHandler, EveryEventReachesTheListenersWithItsArguments)
{
    Log log;
    Trio trio(log);
    HandlerOwner owner;
    // Registered before the set is made, so whatever making it reports is logged too; each case
    // below clears the log first.
    trio.registerWith(owner.handler_);
    std::unique_ptr<Md::MetadataSet> set = makeSet(&owner, Kavrel::Metadata::Structural::StructuralMetadataKeys::timelineTrack());
    Md::Element& element = *set->find(Kavrel::Metadata::Structural::StructuralMetadataULs::trackID());
    // A null here would make the later comparison of meta-elements hold even for a listener that
    // was given none, hence the assertion.
    MM::MetaElement const* meta = owner.handler_.getMetaElement(&element);
    ASSERT_NE(meta, nullptr);
    Kavrel::Types::UInt32 const one(1), two(2);
    Kavrel::Types::Batch const before(16), after(16);
    Kavrel::KLV::Key key = keyEnding(0x3b);

    struct Case
    {
        std::string event;
        std::function<void()> send;
        // Compared by address, so the listener must receive the very object that was sent and not
        // an equal copy.
        Kavrel::Types::BaseType const* value;
    };
    // An update is expected to hand over the new value: &two and not &one, &after and not &before.
    // The two updatedElement calls differ only in argument types, and the listener logs the Batch
    // overload as updatedCollection. For updatedElementCollection the value is the single item,
    // not the batch around it.
    Case const cases[] = {
        {"metadataSetKey", [&] { owner.handler_.metadataSetKey(key); }, nullptr},
        {"createdMetadataSet", [&] { owner.handler_.createdMetadataSet(set.get()); }, nullptr},
        {"removedMetadataSet", [&] { owner.handler_.removedMetadataSet(set.get()); }, nullptr},
        {"addedElement", [&] { owner.handler_.addedElement(*set, meta, element, one); }, &one},
        {"updatedElement", [&] { owner.handler_.updatedElement(*set, meta, element, one, two); }, &two},
        {"updatedCollection", [&] { owner.handler_.updatedElement(*set, meta, element, before, after); }, &after},
        {"updatedElementCollection",
         [&] { owner.handler_.updatedElementCollection(*set, meta, element, before, 3, &one); }, &one},
        {"removedElement", [&] { owner.handler_.removedElement(*set, meta, element, two); }, &two},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.event);
        log.clear();
        c.send();
        EXPECT_EQ(names(log), trio.addressOrder(c.event));
        for (Heard const& heard : log)
        {
            // A key event comes before there is a set, so set, value and meta-element must all be
            // null for it.
            EXPECT_EQ(heard.set, c.event == "metadataSetKey" ? nullptr : set.get());
            EXPECT_EQ(heard.value, c.value);
            EXPECT_EQ(heard.metaElement, c.value == nullptr ? nullptr : meta);
        }
    }
}

TEST(ListenerHandler, OneRegistrationPerListenerObjectAndRemovingAStrangerChangesNothing)
{
    Log log;
    Md::PartitionMetadataListenerHandler handler(nullptr);
    SharedPtr<RecordingListener> listener(new RecordingListener("r", log));
    SharedPtr<RecordingListener> stranger(new RecordingListener("s", log));
    handler.addMetadataListener(listener, false);
    // The same object through a pointer to its base class: registration goes by the object, not by
    // the type of the pointer.
    handler.addMetadataListener(SharedPtr<Md::PartitionMetadataListener>(listener), false);
    // One share is the test's and one the handler's. The temporary above is already gone, and a
    // second registration would have made it three.
    EXPECT_EQ(listener.useCount(), 2);
    // Removing a listener that was not registered, or a null one, is no error, whereas registering
    // a null one is.
    handler.removeMetadataListener(stranger);
    handler.removeMetadataListener(SharedPtr<Md::PartitionMetadataListener>());
    handler.createdMetadataSet(nullptr);
    EXPECT_EQ(names(log), std::vector<std::string>{"r:createdMetadataSet"});

    handler.removeMetadataListener(listener);
    EXPECT_EQ(listener.useCount(), 1);
    handler.createdMetadataSet(nullptr);
    EXPECT_EQ(log.size(), 1u);
}

TEST(ListenerHandler, ANullListenerIsRefusedAtRegistrationSoThatLaterEventsStillGoOut)
{
    Log log;
    Md::PartitionMetadataListenerHandler handler(nullptr);
    SharedPtr<RecordingListener> listener(new RecordingListener("r", log));
    handler.addMetadataListener(listener, false);
    try
    {
        handler.addMetadataListener(SharedPtr<Md::PartitionMetadataListener>(), false);
        FAIL() << "a null listener was registered";
    }
    catch (Kavrel::Exceptions::Assertion const& e)
    {
        // The message is the text of the failed condition, so renaming that member in the pointer
        // class breaks this check.
        EXPECT_EQ(std::wstring(L"px_ != 0"), e.message());
    }
    // A null entry left behind by the refused call would be met by this delivery.
    handler.createdMetadataSet(nullptr);
    EXPECT_EQ(names(log), std::vector<std::string>{"r:createdMetadataSet"});
}

TEST(ListenerHandler, AKeyChangedByOneListenerIsSeenByTheListenersAfterIt)
{
    Log log;
    Trio trio(log);
    Md::PartitionMetadataListenerHandler handler(nullptr);
    trio.registerWith(handler);
    std::vector<RecordingListener*> const sorted = trio.byAddress();
    // The middle listener records the key it is told and then overwrites it. As the key travels by
    // reference, 0x2f reaches the first two, 0x3b the third, and the caller's own variable ends as
    // 0x3b.
    sorted[1]->newKey_.reset(new Kavrel::KLV::Key(keyEnding(0x3b)));

    Kavrel::KLV::Key key = keyEnding(0x2f);
    handler.metadataSetKey(key);
    EXPECT_TRUE(sorted[0]->seenKeys_.at(0) == keyEnding(0x2f));
    EXPECT_TRUE(sorted[1]->seenKeys_.at(0) == keyEnding(0x2f));
    EXPECT_TRUE(sorted[2]->seenKeys_.at(0) == keyEnding(0x3b));
    EXPECT_TRUE(key == keyEnding(0x3b));
}

TEST(ListenerHandler, ContentHasChangedAfterEverySetOrElementEventButNotAfterAKey)
{
    HandlerOwner owner;
    Md::PartitionMetadataListenerHandler& handler = owner.handler_;
    EXPECT_FALSE(handler.contentHasChanged());
    Kavrel::KLV::Key key = keyEnding(0x2f);
    handler.metadataSetKey(key);
    EXPECT_FALSE(handler.contentHasChanged());
    handler.createdMetadataSet(nullptr);
    EXPECT_TRUE(handler.contentHasChanged());
    // The flag stays up until it is lowered by hand, so it is lowered before each step that is to
    // raise it.
    handler.contentHasChanged(false);
    EXPECT_FALSE(handler.contentHasChanged());

    std::unique_ptr<Md::MetadataSet> set = track(&owner, 1, 1);
    EXPECT_TRUE(handler.contentHasChanged());
    handler.contentHasChanged(false);
    // Destroying the set is itself reported through its owner and counts as a change.
    set.reset();
    EXPECT_TRUE(handler.contentHasChanged());
}

TEST(ListenerHandler, AListenerThatThrowsStopsTheDeliveryThereAndTheExceptionPassesOn)
{
    Log log;
    Trio trio(log);
    Md::PartitionMetadataListenerHandler handler(nullptr);
    trio.registerWith(handler);
    std::vector<std::string> const order = trio.addressOrder("removedMetadataSet");
    trio.byAddress()[1]->hook_ = [] { throw Kavrel::Exceptions::OperationNotAllowed("still referenced", __FILE__, __LINE__); };

    EXPECT_THROW(handler.removedMetadataSet(nullptr), Kavrel::Exceptions::OperationNotAllowed);
    // Two entries and not one: the throwing listener logs the event before its hook runs. The
    // third is not told.
    EXPECT_EQ(names(log), std::vector<std::string>(order.begin(), order.begin() + 2));
}

TEST(ListenerHandler, ListenersRegisteredOrRemovedDuringADeliveryDoNotDisturbIt)
{
    // Whatever the addresses: the first listener told registers a newcomer
    // and removes one other listener; every other listener registered when
    // the event started is told, the removed one only if it came before.
    Log log;
    Trio trio(log);
    Md::PartitionMetadataListenerHandler handler(nullptr);
    trio.registerWith(handler);
    SharedPtr<RecordingListener> newcomer(new RecordingListener("n", log));
    std::vector<RecordingListener*> const sorted = trio.byAddress();
    SharedPtr<RecordingListener> const last = trio.shareOf(sorted[2]);
    bool once = true;
    sorted[0]->hook_ = [&] {
        // The hook runs at each event its listener hears; this limits the changes to the first
        // delivery.
        if (!once)
            return;
        once = false;
        handler.addMetadataListener(newcomer, false);
        handler.removeMetadataListener(last);
    };

    handler.createdMetadataSet(nullptr);
    std::vector<std::string> const order = trio.addressOrder("createdMetadataSet");
    // The removed listener was last in line and had not been told yet, so it is skipped, and the
    // newcomer has to wait for the next event.
    EXPECT_EQ(names(log), std::vector<std::string>(order.begin(), order.begin() + 2));

    log.clear();
    handler.createdMetadataSet(nullptr);
    // Three listeners, less one removed, plus the newcomer. Its address may fall anywhere among
    // the others, so it is counted and not looked for at a position.
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](Heard const& h) { return h.listener == "n"; }), 1);
}

TEST(ListenerHandler, AListenerThatRemovesItselfWhileToldStaysAliveUntilTheDeliveryEnds)
{
    Log log;
    Md::PartitionMetadataListenerHandler handler(nullptr);
    Trio trio(log);
    trio.registerWith(handler);
    RecordingListener* self = trio.listeners[0].get();
    // A second owner made from the raw pointer would delete the object on its own count, hence the
    // false.
    self->hook_ = [&] { handler.removeMetadataListener(SharedPtr<Md::PartitionMetadataListener>(self, false)); };
    // Removal now drops the last registered share while the hook, a member of that object, is
    // still running; the handler must hold on to it until the delivery ends. From here on
    // trio.byAddress() would contain a null pointer.
    trio.listeners[0] = SharedPtr<RecordingListener>(); // the handler holds the only share
    handler.createdMetadataSet(nullptr);
    EXPECT_EQ(log.size(), 3u);
    log.clear();
    handler.createdMetadataSet(nullptr);
    EXPECT_EQ(log.size(), 2u);
}

TEST(ListenerHandler, ReplayOfASetGivesItsNonEmptyValidElementsInLabelOrderThenItsInvalidOnes)
{
    using namespace LocalSetFixtures;
    HandlerOwner owner;
    std::unique_ptr<Md::PartitionDictionary> dictionary = partition();
    Kavrel::Types::UUID const instance = uuid(7);
    // Four items, each with two bytes of tag and two of length: 00 10 announces the 16 bytes of
    // the UUID, 00 04 four bytes, 00 02 the last two. The item tagged ff fe is the one that ends
    // up invalid.
    Bytes const value = hex("3c 0a 00 10") + Bytes(instance.rawBuffer(), instance.rawBuffer() + 16) +
                        hex("48 01 00 04 00 00 00 01") + hex("48 04 00 04 00 00 00 05") + hex("ff fe 00 02 ab cd");
    Kavrel::KLV::Key const key = Kavrel::Metadata::Structural::StructuralMetadataKeys::timelineTrack();
    std::unique_ptr<Md::MetadataSet> set(new Md::MetadataSet(key, Kavrel::MetaMetadata::standardDictionary()->find(key), &owner));
    PacketOver packet(key, value);
    set->load(packet.packet(), *dictionary, true);
    ASSERT_EQ(set->invalidSize(), 1u);

    Log log;
    RecordingListener listener("r", log);
    // Loading may have raised the flag; lowered here, it shows below that a replay does not count
    // as a change.
    owner.handler_.contentHasChanged(false);
    // Called by hand because the two parse calls report elements only. The listener is not
    // registered, so the log holds the replay and nothing else.
    listener.createdMetadataSet(set.get());
    owner.handler_.parseMetadataSetValidElements(set.get(), &listener);
    owner.handler_.parseMetadataSetInvalidElements(set.get(), &listener);
    EXPECT_FALSE(owner.handler_.contentHasChanged());

    ASSERT_EQ(names(log), (std::vector<std::string>{"r:createdMetadataSet", "r:addedElement", "r:addedElement",
                                                    "r:addedElement", "r:addedElement"}));
    std::vector<Kavrel::Types::UniversalLabel> labels;
    // Entry 0 is the creation and entry 4 the invalid element; 1 to 3 are the valid ones.
    for (std::size_t i = 1; i < 4; ++i)
    {
        ASSERT_NE(log[i].metaElement, nullptr);
        labels.push_back(log[i].metaElement->universalLabel());
    }
    // Strictly ascending, so a label reported twice would fail as well.
    EXPECT_TRUE(labels[0] < labels[1] && labels[1] < labels[2]);
    EXPECT_TRUE(std::find(labels.begin(), labels.end(), Kavrel::Metadata::Structural::StructuralMetadataULs::trackNumber()) != labels.end());
    EXPECT_EQ(log[4].metaElement, nullptr);
    EXPECT_EQ(log[4].value, static_cast<Md::SimpleElement const*>(*set->invalidBegin())->value());
    for (Heard const& heard : log)
        EXPECT_EQ(heard.set, set.get());
}

TEST(ListenerHandler, TheMetaElementOfAnElementComesFromItsAttribute)
{
    using namespace LocalSetFixtures;
    HandlerOwner owner;
    std::unique_ptr<Md::MetadataSet> set = makeSet(&owner, Kavrel::Metadata::Structural::StructuralMetadataKeys::timelineTrack());
    Md::Element* trackID = set->find(Kavrel::Metadata::Structural::StructuralMetadataULs::trackID());
    ASSERT_NE(owner.handler_.getMetaElement(trackID), nullptr);
    EXPECT_TRUE(owner.handler_.getMetaElement(trackID)->universalLabel() == Kavrel::Metadata::Structural::StructuralMetadataULs::trackID());

    unsigned char const tag[2] = {0xff, 0xfe};
    // An element whose tag could not be resolved has an attribute without a meta-element, so
    // callers of getMetaElement must expect null.
    Md::Element* unknown = set->createInvalidElement(SharedPtr<MM::AbstractMetaAttribute const>(
        new MM::UnknownAttribute(Kavrel::Types::LocalTag(tag), MM::UnknownAttribute::REASON_NOT_IN_PRIMER)));
    EXPECT_EQ(owner.handler_.getMetaElement(unknown), nullptr);
}

TEST(ListenerHandler, ReplayWithoutAMetadataIsAnInternalFault)
{
    Log log;
    Md::PartitionMetadataListenerHandler handler(nullptr);
    SharedPtr<RecordingListener> listener(new RecordingListener("r", log));
    try
    {
        // Asking for a replay makes the handler go to its metadata, which is null here, so the
        // call ends in an assertion.
        handler.addMetadataListener(listener, true);
        FAIL() << "no fault";
    }
    catch (Kavrel::Exceptions::Assertion const& e)
    {
        EXPECT_EQ(std::wstring(L"metadata_ != 0"), e.message());
    }
}
