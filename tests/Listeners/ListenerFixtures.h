/*
 * These fixtures let a test follow an element change from a metadata set to its owner, on to the
 * listener handler and from there to the listeners. HandlerOwner is the link in the middle, and
 * RecordingListener the end at which a test looks. The functions at the end build sets and give
 * them values, which is how a test sets off the events. Create the log before its listeners and
 * the owner before its sets, since both are held by reference or plain pointer.
 */
#ifndef KAVREL_TESTS_LISTENERS_LISTENERFIXTURES_H
#define KAVREL_TESTS_LISTENERS_LISTENERFIXTURES_H

// Listeners seen without a partition metadata: an owner that passes every
// element event of its sets to a listener handler and answers find through an
// index registered there, a listener that writes what it hears into a shared
// log, and sets of the standard dictionary with values given by hand.

#include <Kavrel/KLV/Key.h>
#include <Kavrel/MetaMetadata/MetaElement.h>
#include <Kavrel/Metadata/Listeners/DefaultMetadataIndexListener.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/MetadataSetOwner.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/PartitionMetadataListener.h>
#include <Kavrel/Metadata/PartitionMetadataListenerHandler.h>
#include <Kavrel/Metadata/SimpleElement.h>
#include <Kavrel/Packs/PrimerPack.h>
#include <Kavrel/Types/Batch.h>
#include <Kavrel/Types/Collection.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UUID.h>

#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ListenerFixtures
{

namespace MM = Kavrel::MetaMetadata;
namespace Md = Kavrel::Metadata;
namespace Ls = Kavrel::Metadata::Listeners;
using Kavrel::Templates::SharedPtr;
typedef Kavrel::Types::UniversalLabel P;
typedef Kavrel::KLV::Key C;

/// One event as a listener heard it.
struct Heard
{
    std::string listener;
    std::string event;
    // These pointers own nothing and serve to compare identities. Do not follow them once the set
    // or value may be gone; they are null where the event has no such part.
    Md::MetadataSet const* set;
    MM::MetaElement const* metaElement;
    Kavrel::Types::BaseType const* value;
};

typedef std::vector<Heard> Log;

/// Writes every event into log under its name; an optional hook runs first
/// on each event (to throw, or to change the handler while it delivers).
class RecordingListener : public Md::PartitionMetadataListener
{
public:
    // Keeps a reference to the log, so several listeners can share one and their entries show the
    // order of delivery between them. The log must outlive the listener.
    RecordingListener(std::string name, Log& log) : name_(std::move(name)), log_(log) {}

    void metadataSetKey(Kavrel::KLV::Key& key) override
    {
        // The event is logged first, then the key is stored as it arrived, and only then replaced.
        // If the hook throws here, neither of the last two steps happens.
        hear("metadataSetKey", nullptr, nullptr, nullptr);
        seenKeys_.push_back(key);
        if (newKey_)
            key = *newKey_;
    }
    void createdMetadataSet(Md::MetadataSet* set) override { hear("createdMetadataSet", set, nullptr, nullptr); }
    void removedMetadataSet(Md::MetadataSet* set) override { hear("removedMetadataSet", set, nullptr, nullptr); }
    void addedElement(Md::MetadataSet& set, MM::MetaElement const* metaElement, Md::Element&,
                      Kavrel::Types::BaseType const& value) override
    {
        hear("addedElement", &set, metaElement, &value);
    }
    // Logs the new value; the old one is dropped.
    void updatedElement(Md::MetadataSet& set, MM::MetaElement const* metaElement, Md::Element&,
                        Kavrel::Types::SimpleDataType const&, Kavrel::Types::SimpleDataType const& newValue) override
    {
        hear("updatedElement", &set, metaElement, &newValue);
    }
    // The overload for whole collections logs under a name of its own, so that a test can tell
    // from the log which of the two was called.
    void updatedElement(Md::MetadataSet& set, MM::MetaElement const* metaElement, Md::Element&,
                        Kavrel::Types::Collection const&, Kavrel::Types::Collection const& newValue) override
    {
        hear("updatedCollection", &set, metaElement, &newValue);
    }
    // Logs the single item and not the collection or the index, so a test on the position has to
    // find it by other means.
    void updatedElementCollection(Md::MetadataSet& set, MM::MetaElement const* metaElement, Md::Element&,
                                  Kavrel::Types::Collection const&, unsigned int,
                                  Kavrel::Types::BaseType const* item) override
    {
        hear("updatedElementCollection", &set, metaElement, item);
    }
    void removedElement(Md::MetadataSet& set, MM::MetaElement const* metaElement, Md::Element&,
                        Kavrel::Types::BaseType const& value) override
    {
        hear("removedElement", &set, metaElement, &value);
    }

    std::string const& name() const { return name_; }

    // Empty by default, in which case hear just logs. It gets no arguments, so a hook that depends
    // on the event has to look at the last entry of the log.
    std::function<void()> hook_;
    // When set, metadataSetKey writes this key over the caller's, so listeners after this one and
    // the caller can see the change. Null leaves the key as it is.
    std::unique_ptr<Kavrel::KLV::Key> newKey_;
    // The keys as they arrived, before this listener replaced them.
    std::vector<Kavrel::KLV::Key> seenKeys_;

private:
    // The entry goes into the log before the hook runs. An event whose hook throws is therefore
    // still recorded, and a hook that sets off further events gets their entries behind this one.
    void hear(char const* event, Md::MetadataSet const* set, MM::MetaElement const* metaElement,
              Kavrel::Types::BaseType const* value)
    {
        log_.push_back(Heard{name_, event, set, metaElement, value});
        if (hook_)
            hook_();
    }

    std::string name_;
    Log& log_;
};

/// The events heard, as "listener:event".
inline std::vector<std::string> names(Log const& log)
{
    // Leaves out the pointers, so that a test can compare the sequence of events with a plain list
    // of strings.
    std::vector<std::string> result;
    for (Heard const& heard : log)
        result.push_back(heard.listener + ":" + heard.event);
    return result;
}

/// Stands where a partition metadata would: passes the element events of its
/// sets to its handler and answers find through the index, which it
/// registers without replay as the partition metadata does.
class HandlerOwner : public Md::MetadataSetOwner
{
public:
    // The handler gets a null pointer in place of a partition metadata, since none exists here.
    // The primer pack starts out as a new one made for this dictionary.
    HandlerOwner()
        : dictionary_(Kavrel::MetaMetadata::standardDictionary(), std::unique_ptr<Kavrel::Packs::PrimerPack>(new Kavrel::Packs::PrimerPack())),
          handler_(nullptr), index_(new Ls::DefaultMetadataIndexListener())
    {
        // Done in the body because index_ is declared after handler_ and is not yet built while
        // the handler is being initialised. The index is thus registered before any listener that
        // a test adds.
        handler_.addMetadataListener(index_, false);
    }

    // The five element events are passed on unchanged. The handler does the delivery, so an
    // exception from it goes straight back to the code that changed the element.
    void addedElement(Md::MetadataSet& set, MM::MetaElement const* metaElement, Md::Element& element,
                      Kavrel::Types::BaseType& value) override
    {
        handler_.addedElement(set, metaElement, element, value);
    }
    void updatedElement(Md::MetadataSet& set, MM::MetaElement const* metaElement, Md::Element& element,
                        Kavrel::Types::SimpleDataType const& oldValue, Kavrel::Types::SimpleDataType& newValue) override
    {
        handler_.updatedElement(set, metaElement, element, oldValue, newValue);
    }
    void updatedElement(Md::MetadataSet& set, MM::MetaElement const* metaElement, Md::Element& element,
                        Kavrel::Types::Collection const& oldValue, Kavrel::Types::Collection& newValue) override
    {
        handler_.updatedElement(set, metaElement, element, oldValue, newValue);
    }
    void updatedElementCollection(Md::MetadataSet& set, MM::MetaElement const* metaElement, Md::Element& element,
                                  Kavrel::Types::Collection const& collection, unsigned int index,
                                  Kavrel::Types::BaseType* item) override
    {
        handler_.updatedElementCollection(set, metaElement, element, collection, index, item);
    }
    void removedElement(Md::MetadataSet& set, MM::MetaElement const* metaElement, Md::Element& element,
                        Kavrel::Types::BaseType const& value) override
    {
        handler_.removedElement(set, metaElement, element, value);
    }
    // Clones are ignored: the handler is not told about them through this call.
    void metadataSetCloned(Md::MetadataSet const&, Md::MetadataSet&, bool) override {}
    std::vector<Md::MetadataSet*> find(Kavrel::Types::UniversalLabel const& label,
                                       Kavrel::Types::SimpleDataType const& value) const override
    {
        // The index learns of values through the handler's events, so a value set on a set with
        // another owner, or with none, is not found here.
        return index_->find(label, value);
    }
    Md::PartitionDictionary& partitionDictionary() override { return dictionary_; }
    Md::PartitionDictionary const& partitionDictionary() const override { return dictionary_; }

    // The members are public so that tests can add listeners to the handler or question the index
    // directly. They are initialised in this order, whatever the order in the constructor's list.
    Md::PartitionDictionary dictionary_;
    Md::PartitionMetadataListenerHandler handler_;
    SharedPtr<Ls::MetadataIndexListener> index_;
};

// Fifteen bytes are fixed and the last is the argument, so two results are equal exactly when
// their arguments are. This gives a test 256 distinct identifiers that are easy to recognise.
inline Kavrel::Types::UUID uuid(unsigned char last)
{
    unsigned char bytes[16] = {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28,
                               0x29, 0x2a, 0x2b, 0x2c, 0x2d, 0x2e, 0x2f, last};
    return Kavrel::Types::UUID(bytes);
}

/// A new, empty set of the class, owned by owner (null for none).
inline std::unique_ptr<Md::MetadataSet> makeSet(Md::MetadataSetOwner* owner, C setClass)
{
    Kavrel::KLV::Key const key = setClass;
    // The class definition is looked up in the standard dictionary by the same key, so setClass
    // should be a class that dictionary knows. The owner stays a plain pointer and has to live as
    // long as the set may report to it.
    return std::unique_ptr<Md::MetadataSet>(new Md::MetadataSet(key, Kavrel::MetaMetadata::standardDictionary()->find(key), owner));
}

inline Md::SimpleElement& simple(Md::MetadataSet& set, P property)
{
    // The property must exist in the set, because the result of find is dereferenced unchecked. If
    // it is not a simple element, the cast to a reference throws std::bad_cast.
    return dynamic_cast<Md::SimpleElement&>(*set.find(property));
}

inline void setUUID(Md::MetadataSet& set, P property, unsigned char last)
{
    // A new value is made for each call and handed over to the element, so sets never share one
    // through this function.
    simple(set, property).set(std::unique_ptr<Kavrel::Types::SimpleDataType>(new Kavrel::Types::UUID(uuid(last))),
                              false);
}

inline void setUInt32(Md::MetadataSet& set, P property, unsigned int number)
{
    // As with setUUID, the element takes over the new value.
    simple(set, property).set(std::unique_ptr<Kavrel::Types::SimpleDataType>(new Kavrel::Types::UInt32(number)),
                              false);
}

/// A timeline track with an InstanceUID ending in last and a TrackID.
inline std::unique_ptr<Md::MetadataSet> track(Md::MetadataSetOwner* owner, unsigned char last, unsigned int trackID)
{
    // The owner is attached before the values are set, so it can hear about both. InstanceUID is
    // set first, then TrackID, and a test that compares the log relies on this order. For example,
    // track(owner, 1, 7) gives a track with uuid(1) and TrackID 7.
    std::unique_ptr<Md::MetadataSet> set = makeSet(owner, Kavrel::Metadata::Structural::StructuralMetadataKeys::timelineTrack());
    setUUID(*set, Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID(), last);
    setUInt32(*set, Kavrel::Metadata::Structural::StructuralMetadataULs::trackID(), trackID);
    return set;
}

} // namespace ListenerFixtures

#endif
