/*
 * Gives the commit listener tests a linked object graph to edit and the means to watch it or to
 * make an edit fail. Header builds the whole graph in its constructor, before a test can attach
 * anything, so a listener added through listen() without replay starts with no recorded changes.
 * Tests then edit sets through Header's pointers, and a Refuser attached the same way can make the
 * events of one chosen set throw.
 */
#ifndef KAVREL_TESTS_COMMITLISTENERS_COMMITFIXTURES_H
#define KAVREL_TESTS_COMMITLISTENERS_COMMITFIXTURES_H

// A small header metadata (Preface, one identification, content storage, two
// packages with one track and sequence each), and a listener that refuses
// chosen events, for the commit listener tests.

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/Metadata/Listeners/NullMetadataListener.h>
#include <Kavrel/Metadata/ReferenceElement.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/Identification.h>
#include <Kavrel/Metadata/Structural/MaterialPackage.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Types/StrongReference.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UTF16String.h>
#include <Kavrel/Types/UUID.h>

#include <EditableMetadata.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <functional>
#include <memory>

namespace CommitFixtures
{

namespace K = Kavrel;
namespace S = Kavrel::Metadata::Structural;
using Property = Kavrel::Types::UniversalLabel;
using SetClass = Kavrel::KLV::Key;

// The raw pointers refer to sets that belong to metadata. Each is valid only as long as metadata
// lives and the set has not been removed from it; nothing here deletes them.
struct Header
{
    std::unique_ptr<K::Metadata::PartitionMetadata> metadata = EditableMetadata::metadata();
    S::Preface* preface;
    S::Identification* identification;
    S::ContentStorage* storage;
    S::MaterialPackage* material;
    S::SourcePackage* source;
    S::TimelineTrack* materialTrack;
    S::TimelineTrack* sourceTrack;
    S::Sequence* materialSequence;
    S::Sequence* sourceSequence;

    Header()
    {
        using EditableMetadata::create;
        K::Metadata::PartitionMetadata& m = *metadata;
        preface = create<S::Preface>(m, Kavrel::Metadata::Structural::StructuralMetadataKeys::preface());
        identification = create<S::Identification>(m, Kavrel::Metadata::Structural::StructuralMetadataKeys::identification());
        storage = create<S::ContentStorage>(m, Kavrel::Metadata::Structural::StructuralMetadataKeys::contentStorage());
        material = create<S::MaterialPackage>(m, Kavrel::Metadata::Structural::StructuralMetadataKeys::materialPackage());
        source = create<S::SourcePackage>(m, Kavrel::Metadata::Structural::StructuralMetadataKeys::sourcePackage());
        materialTrack = create<S::TimelineTrack>(m, Kavrel::Metadata::Structural::StructuralMetadataKeys::timelineTrack());
        sourceTrack = create<S::TimelineTrack>(m, Kavrel::Metadata::Structural::StructuralMetadataKeys::timelineTrack());
        materialSequence = create<S::Sequence>(m, Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence());
        sourceSequence = create<S::Sequence>(m, Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence());
        // Links are made once both ends exist, from the Preface down: storage, packages, tracks,
        // sequences. Index 0 is the first place in a list that is still empty.
        preface->addIdentification(0, identification);
        preface->contentStorage(storage);
        storage->appendPackage(material);
        storage->appendPackage(source);
        material->addTrack(0, materialTrack);
        source->addTrack(0, sourceTrack);
        materialTrack->sequence(materialSequence);
        sourceTrack->sequence(sourceSequence);
    }

    /// An edit of a track's own value.
    static void rename(S::Track* track, wchar_t const* name)
    {
        K::Types::UTF16String const value(name);
        track->trackName(&value);
    }

    /// Points the strong reference property of set at target, whatever kind
    /// of set it is: damaged files do that.
    static void pointAt(K::Metadata::MetadataSet* set, Property property, K::Types::UUID const& target)
    {
        // The property must be present in the set, because the result of find() is dereferenced
        // directly. The cast is to a reference type, so an element of another kind throws
        // std::bad_cast. The unique_ptr hands the new reference over to the element.
        dynamic_cast<K::Metadata::ReferenceElement&>(*set->find(property))
            .setUnverifiedReference(std::unique_ptr<K::Types::Reference>(new K::Types::StrongReference(target)));
    }
};

// With replay the listener also hears of the sets that exist already, as if they had just been
// created; without it, only of later events. T must have a default constructor. The caller gets a
// shared pointer to keep for calls such as commit().
template <class T> K::Templates::SharedPtr<T> listen(Header& header, bool replay)
{
    K::Templates::SharedPtr<T> listener(new T());
    header.metadata->addMetadataListener(listener, replay);
    return listener;
}

/// Throws Exceptions::InvalidChange from the element events of one set
/// while armed; the test that uses it decides which set.
class Refuser : public K::Metadata::Listeners::NullMetadataListener
{
public:
    // Null disarms the listener, since no set has that address. The pointer is only compared,
    // never dereferenced.
    K::Metadata::MetadataSet const* refused = nullptr;

    // An exception thrown from the event reaches the code that made the edit, which is how a test
    // makes a chosen edit fail.
    void updatedElement(K::Metadata::MetadataSet& set, K::MetaMetadata::MetaElement const*, K::Metadata::Element&,
                        K::Types::SimpleDataType const&, K::Types::SimpleDataType const&) override
    {
        refuse(set);
    }
    // A value can reach an element as an addition or as an update. Refusing both spares the test
    // from knowing which event its edit raises.
    void addedElement(K::Metadata::MetadataSet& set, K::MetaMetadata::MetaElement const*, K::Metadata::Element&,
                      K::Types::BaseType const&) override
    {
        refuse(set);
    }

private:
    // Compares addresses, not contents, so a second set with equal values is let through.
    void refuse(K::Metadata::MetadataSet const& set)
    {
        if (&set == refused)
            throw K::Exceptions::InvalidChange("refused by the test", __FILE__, __LINE__);
    }
};

} // namespace CommitFixtures

#endif
