/*
 * Builds a small graph of metadata sets in memory and reads it back, so that tests can compare
 * what the sets hold with what a relationship manager recorded. Model makes the empty metadata
 * first, then the manager, then the sets from the top down, linking them through the reference and
 * collection elements that the small helpers look up. References are made by InstanceUID, strong
 * or weak, whereas the clips point to the source package by a shared PackageUID, which is a plain
 * value. The readers at namespace level walk the live sets themselves and ask the manager nothing,
 * which makes them an independent measure of its graph.
 */
#ifndef KAVREL_TESTS_RELATIONSHIPS_RELATIONSHIPFIXTURES_H
#define KAVREL_TESTS_RELATIONSHIPS_RELATIONSHIPFIXTURES_H

// Header metadata built set by set over the standard dictionary, with
// a relationship manager registered on it: a preface with its content
// storage, a material package whose tracks own sequences of source clips, and
// the source package those clips name by PackageUID.

#include <Kavrel/KLV/Key.h>
#include <Kavrel/Metadata/CollectionReferenceElement.h>
#include <Kavrel/Metadata/Element.h>
#include <Kavrel/Metadata/Listeners/MetadataSetRelationshipManager.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/MetadataULs.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/ReferenceElement.h>
#include <Kavrel/Metadata/SimpleElement.h>
#include <Kavrel/Packs/PrimerPack.h>
#include <Kavrel/Templates/SharedPtr.h>
#include <Kavrel/Types/Collection.h>
#include <Kavrel/Types/Reference.h>
#include <Kavrel/Types/StrongReference.h>
#include <Kavrel/Types/UMID32.h>
#include <Kavrel/Types/UUID.h>
#include <Kavrel/Types/WeakReference.h>

#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace RelationshipFixtures
{

namespace Md = Kavrel::Metadata;
namespace Ls = Kavrel::Metadata::Listeners;
namespace T = Kavrel::Types;
using Kavrel::Templates::SharedPtr;
typedef Kavrel::Types::UniversalLabel P;
typedef Kavrel::KLV::Key C;

// Ownership is nested: the metadata takes the dictionary, which takes a fresh primer pack. Each
// call therefore gives metadata that shares neither with another call's.
inline std::unique_ptr<Md::PartitionMetadata> emptyMetadata()
{
    return std::unique_ptr<Md::PartitionMetadata>(new Md::PartitionMetadata(std::unique_ptr<Md::PartitionDictionary>(
        new Md::PartitionDictionary(Kavrel::MetaMetadata::standardDictionary(), std::unique_ptr<Kavrel::Packs::PrimerPack>(new Kavrel::Packs::PrimerPack())))));
}

// The caller gets a plain pointer and does not delete it. It dangles once the set is removed from
// the metadata.
inline Md::MetadataSet* create(Md::PartitionMetadata& metadata, C setClass)
{
    return metadata.createMetadataSet(setClass);
}

// The set must have the property, because the result of find is dereferenced at once. An element
// of another kind makes the cast throw std::bad_cast, which fails the test instead of reading a
// wrong type.
inline Md::ReferenceElement& reference(Md::MetadataSet& set, P property)
{
    return dynamic_cast<Md::ReferenceElement&>(*set.find(property));
}

// As for reference, but for elements holding many references. Asking for a single reference here
// throws std::bad_cast.
inline Md::CollectionReferenceElement& references(Md::MetadataSet& set, P property)
{
    return dynamic_cast<Md::CollectionReferenceElement&>(*set.find(property));
}

/// The InstanceUIDs a collection reference names, in order.
inline std::vector<T::UUID> targets(Md::MetadataSet& set, P property)
{
    std::vector<T::UUID> result;
    T::Collection const* items = references(set, property).value();
    // The null test sits in the loop condition, so an element without a value gives an empty
    // vector, just as an empty collection does.
    for (unsigned int i = 0; items != nullptr && i < items->size(); ++i)
        result.push_back(dynamic_cast<T::Reference const&>(items->at(i)).uuid());
    return result;
}

// Needs a set that has an InstanceUID. The result is a copy, so a test can take it before a
// removal and still use it after the set is destroyed.
inline T::UUID uuidOf(Md::MetadataSet const* set)
{
    return *set->instanceUID();
}

// The argument fills only the last byte, so two different arguments give two different UUIDs.
// Tests use them for sets that are not in the metadata.
inline T::UUID madeUpUUID(unsigned char n)
{
    unsigned char bytes[16] = {0xee, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                               0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, n};
    return T::UUID(bytes);
}

inline std::unique_ptr<T::Reference> strongTo(T::UUID const& uuid)
{
    return std::unique_ptr<T::Reference>(new T::StrongReference(uuid));
}

inline std::unique_ptr<T::Reference> weakTo(T::UUID const& uuid)
{
    return std::unique_ptr<T::Reference>(new T::WeakReference(uuid));
}

/// Whether the metadata still holds a set with this InstanceUID.
inline bool holds(Md::PartitionMetadata const& metadata, T::UUID const& uuid)
{
    // Searches by the InstanceUID each set carries now, not by the key it is filed under. Sets
    // without one are passed over.
    for (auto const& entry : metadata)
        if (entry.second->instanceUID() != nullptr && *entry.second->instanceUID() == uuid)
            return true;
    return false;
}

/// Every reference the live sets hold, as (element, InstanceUID), one per
/// value or item.
inline std::multiset<std::pair<Md::Element*, T::UUID>> heldReferences(Md::PartitionMetadata& metadata)
{
    // A multiset, because one collection may name the same set twice: two equal pairs must count
    // as two.
    std::multiset<std::pair<Md::Element*, T::UUID>> held;
    for (auto& entry : metadata)
        for (auto& element : *entry.second)
        {
            // Elements that are neither kind of reference fail both casts and are left out, so
            // plain values such as a PackageUID are not counted.
            if (auto* single = dynamic_cast<Md::ReferenceElement*>(element.second))
            {
                if (single->value() != nullptr)
                    held.emplace(single, single->value()->uuid());
            }
            else if (auto* many = dynamic_cast<Md::CollectionReferenceElement*>(element.second))
            {
                for (unsigned int i = 0; many->value() != nullptr && i < many->value()->size(); ++i)
                    held.emplace(many, dynamic_cast<T::Reference const&>(many->value()->at(i)).uuid());
            }
        }
    return held;
}

/// Preface -> content storage -> (material package, source package); the
/// material package has `tracks` timeline tracks, each owning a sequence of
/// `clips` source clips that name the source package by PackageUID; the
/// preface names the material package weakly as its primary package.
struct Model
{
    // With registerManager false the manager exists but hears nothing of the building, which lets
    // a test choose when it joins and whether it gets a replay.
    explicit Model(unsigned int tracks = 2, unsigned int clips = 2, bool registerManager = true)
        : metadata(emptyMetadata()), manager(new Ls::MetadataSetRelationshipManager(metadata.get()))
    {
        // Registration comes before the first set is created, so the manager hears of each
        // reference as it is made and needs no replay.
        if (registerManager)
            metadata->addMetadataListener(manager, false);
        preface = create(*metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::preface());
        contentStorage = create(*metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::contentStorage());
        reference(*preface, Kavrel::Metadata::Structural::StructuralMetadataULs::contentStorage()).set(contentStorage);
        sourcePackage = create(*metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::sourcePackage());
        materialPackage = create(*metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::materialPackage());
        // The same bytes go to the source package and to every clip, which is what ties them
        // together. The elements not listed are zero.
        unsigned char umid[32] = {0x06, 0x0a, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x05,
                                  0x01, 0x01, 0x0d, 0x20, 0x13, 0x00, 0x00, 0x00, 0x42};
        dynamic_cast<Md::SimpleElement&>(*sourcePackage->find(Kavrel::Metadata::Structural::StructuralMetadataULs::packageUID()))
            .set(std::unique_ptr<T::SimpleDataType>(new T::UMID32(umid)), false);
        // The order matters to the tests: the material package is item 0 and the source package
        // item 1.
        references(*contentStorage, Kavrel::Metadata::Structural::StructuralMetadataULs::packages()).append(materialPackage);
        references(*contentStorage, Kavrel::Metadata::Structural::StructuralMetadataULs::packages()).append(sourcePackage);
        reference(*preface, Kavrel::Metadata::Structural::StructuralMetadataULs::primaryPackage()).set(materialPackage);
        for (unsigned int t = 0; t < tracks; ++t)
        {
            Md::MetadataSet* track = create(*metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::timelineTrack());
            references(*materialPackage, Kavrel::Metadata::Structural::StructuralMetadataULs::tracks()).append(track);
            Md::MetadataSet* sequence = create(*metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence());
            reference(*track, Kavrel::Metadata::Structural::StructuralMetadataULs::sequence()).set(sequence);
            // The constructor parameter hides the member of the same name, so this-> is needed to
            // reach the vector.
            this->tracks.push_back(track);
            sequences.push_back(sequence);
            for (unsigned int c = 0; c < clips; ++c)
            {
                Md::MetadataSet* clip = create(*metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::sourceClip());
                dynamic_cast<Md::SimpleElement&>(*clip->find(Kavrel::Metadata::Structural::StructuralMetadataULs::sourcePackageID()))
                    .set(std::unique_ptr<T::SimpleDataType>(new T::UMID32(umid)), false);
                references(*sequence, Kavrel::Metadata::Structural::StructuralMetadataULs::structuralComponents()).append(clip);
                // The clips of all tracks lie in one flat list: clip c of track t is at t * clips
                // + c. With 2 clips per track, the first clip of the second track is at 2.
                components.push_back(clip);
            }
        }
    }

    // Must stay declared ahead of manager: members are initialised in declaration order, and the
    // manager is constructed from this pointer.
    std::unique_ptr<Md::PartitionMetadata> metadata;
    SharedPtr<Ls::MetadataSetRelationshipManager> manager;
    // The set pointers from here on do not own anything. They are not reset when a set is removed,
    // so a test must not follow one after its set has gone.
    Md::MetadataSet* preface;
    Md::MetadataSet* contentStorage;
    Md::MetadataSet* sourcePackage;
    Md::MetadataSet* materialPackage;
    std::vector<Md::MetadataSet*> tracks;
    std::vector<Md::MetadataSet*> sequences;
    std::vector<Md::MetadataSet*> components;
};

} // namespace RelationshipFixtures

#endif
