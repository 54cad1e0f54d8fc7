// The accessors at their edges: what the owner hears when a value is set or
// emptied, copies that keep no link to the caller's object, items that the
// class does not declare, and lookups by value when more than one set holds
// the value.

#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/Metadata/Structural/MaterialPackage.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/Types/Timestamp.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UTF16String.h>

#include "Metadata/Structural/StructuralMetadataSet_CommonImpl.h"

#include "../MetadataSet/LocalSetFixtures.h"
#include "CoreFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace CoreFixtures;
namespace Md = Kavrel::Metadata;
namespace S = Kavrel::Metadata::Structural;
namespace T = Kavrel::Types;
using UL = S::StructuralMetadataULs;
using Keys = S::StructuralMetadataKeys;
using SC = Kavrel::KLV::Key;
using ByteFixtures::Bytes;
using ByteFixtures::hex;
using ByteFixtures::operator+;

namespace
{

// The tests compare whole lists of these with what the listener recorded, so both the order and
// the number of notifications matter.
typedef std::vector<std::string> Heard;

// Builds one local set item: the tag, the value's length as two bytes with the high byte first,
// then the value. A 16-byte value under tag 3c 0a becomes 3c 0a 00 10 and the 16 bytes. The length
// field holds at most 65535, so a longer value would get a wrong length.
Bytes item(Bytes const& tag, Bytes const& value)
{
    return tag + Bytes{static_cast<unsigned char>(value.size() >> 8), static_cast<unsigned char>(value.size())} + value;
}

// Gives a0 followed by fifteen times n, so uidBytes(2) is a0 02 02 and so on. The lookup test
// needs uuid(2) to have these same bytes, because it loads sets with one and searches with the
// other.
Bytes uidBytes(unsigned char n)
{
    Bytes bytes(16, n);
    bytes[0] = 0xa0;
    return bytes;
}

/// Metadata whose primer has every static tag of the dictionary, for sets
/// loaded from bytes.
std::unique_ptr<Md::PartitionMetadata> loadingMetadata()
{
    return std::unique_ptr<Md::PartitionMetadata>(new Md::PartitionMetadata(LocalSetFixtures::partition()));
}

// The packet ends with this call while the tests go on using the returned set, so they keep the
// metadata alive for as long as they use it.
Md::MetadataSet* load(Md::PartitionMetadata& metadata, Kavrel::KLV::Key const& key, Bytes const& value)
{
    LocalSetFixtures::PacketOver packet(key, value);
    return metadata.load(packet.packet());
}

} // namespace

TEST(AccessorEdges, EmptyingAnOptionalValueIsOneRemovalAndThenNothing)
{
    std::unique_ptr<Md::PartitionMetadata> m = metadata();
    S::Preface* preface = create<S::Preface>(*m, Kavrel::Metadata::Structural::StructuralMetadataKeys::preface());
    // Listening starts after the preface exists, so the list checked at the end covers the four
    // setter calls alone.
    Kavrel::Templates::SharedPtr<Events> events = listen(*m);
    T::UInt32 const one(1);
    T::UInt32 const two(2);

    // Filling the empty property is heard as "added", replacing 1 by 2 as "updated" and the first
    // null as "emptied". The second null finds nothing to remove and stays silent, which leaves
    // three entries for four calls.
    preface->objectModelVersion(&one);
    preface->objectModelVersion(&two);
    preface->objectModelVersion(nullptr);
    preface->objectModelVersion(nullptr);
    EXPECT_EQ((Heard{"added", "updated", "emptied"}), events->heard);
    EXPECT_EQ(nullptr, preface->objectModelVersion());
}

TEST(AccessorEdges, ARequiredValueRefusesToBeEmptied)
{
    std::unique_ptr<Md::PartitionMetadata> m = metadata();
    S::Preface* preface = create<S::Preface>(*m, Kavrel::Metadata::Structural::StructuralMetadataKeys::preface());
    T::Timestamp const date(2024, 5, 6, 7, 8, 9, static_cast<unsigned short>(10));
    preface->lastModifiedDate(&date);
    // The date is set before anyone listens, so an empty list at the end shows that the refused
    // change was not announced.
    Kavrel::Templates::SharedPtr<Events> events = listen(*m);
    EXPECT_THROW(preface->lastModifiedDate(nullptr), Kavrel::Exceptions::InvalidChange);
    // Stops the test here if the date was lost, because the next line dereferences it.
    ASSERT_NE(nullptr, preface->lastModifiedDate());
    EXPECT_EQ(2024, preface->lastModifiedDate()->year());
    EXPECT_TRUE(events->heard.empty());
}

TEST(AccessorEdges, ASetterKeepsItsOwnCopy)
{
    std::unique_ptr<Md::PartitionMetadata> m = metadata();
    S::Preface* preface = create<S::Preface>(*m, Kavrel::Metadata::Structural::StructuralMetadataKeys::preface());
    {
        // This value goes out of scope before the property is read, so the 5 found afterwards has
        // to come from the set's own copy.
        T::UInt32 const passing(5);
        preface->objectModelVersion(&passing);
    }
    EXPECT_EQ(5u, preface->objectModelVersion()->value());

    S::MaterialPackage* package = create<S::MaterialPackage>(*m, Kavrel::Metadata::Structural::StructuralMetadataKeys::materialPackage());
    T::UTF16String name(L"first");
    package->packageName(&name);
    // Changes the caller's string after the call; a set that kept a reference to it would now
    // answer "second".
    name = T::UTF16String(L"second");
    EXPECT_EQ(std::wstring(L"first"), package->packageName()->value());
    EXPECT_NE(&name, package->packageName());
}

TEST(AccessorEdges, AnItemTheClassDoesNotDeclareIsNotSeenByTheAccessors)
{
    std::unique_ptr<Md::PartitionMetadata> m = loadingMetadata();
    // A preface carrying a TrackID (48.01), which prefaces do not have.
    Md::MetadataSet* set =
        load(*m, Keys::preface(), item(hex("3c 0a"), uidBytes(1)) + item(hex("48 01"), hex("00 00 00 07")));
    S::Preface* preface = dynamic_cast<S::Preface*>(set);
    ASSERT_NE(nullptr, preface);
    // Loading does not fail on the undeclared item: the set is still a Preface and counts it as
    // its one invalid item.
    EXPECT_EQ(1u, preface->invalidSize());
    // The getter answers null, just as it does for a declared property that is empty.
    EXPECT_EQ(nullptr, (S::getSimpleAttribute<T::UInt32, Md::SimpleElement>(preface, UL::trackID())));
}

TEST(AccessorEdges, OnlyTheFirstSetHoldingAValueIsLookedAt)
{
    std::unique_ptr<Md::PartitionMetadata> m = loadingMetadata();
    // A sequence and a content storage with one InstanceUID, the sequence
    // first; the preface's content storage names that InstanceUID.
    Md::MetadataSet* sequence = load(*m, Keys::sequence(), item(hex("3c 0a"), uidBytes(2)));
    // Load order matters: the sequence has to come first in the search result for the checks below
    // to mean anything.
    Md::MetadataSet* storage = load(*m, Keys::contentStorage(), item(hex("3c 0a"), uidBytes(2)));
    Md::MetadataSet* set =
        load(*m, Keys::preface(), item(hex("3c 0a"), uidBytes(1)) + item(hex("3b 03"), uidBytes(2)));
    S::Preface* preface = dynamic_cast<S::Preface*>(set);
    ASSERT_NE(nullptr, preface);
    std::vector<Md::MetadataSet*> const holders = m->find(UL::instanceUID(), uuid(2));
    // Confirms the setup, two holders in load order, before the result of following the reference
    // is judged.
    ASSERT_EQ((std::vector<Md::MetadataSet*>{sequence, storage}), holders);
    // Resolving stops at the first holder of the InstanceUID. That is the sequence, which is not a
    // ContentStorage, so the result is null although a matching storage comes second.
    EXPECT_EQ(nullptr, preface->contentStorage());
    // The same search with no demand on the class returns the sequence, so the null above comes
    // from the class and not from a failed search.
    EXPECT_EQ(sequence, (S::getMetadataSet<Md::MetadataSet, T::UUID>(preface, UL::instanceUID(), uuid(2))));
}

TEST(AccessorEdges, AWeakReferenceResolvesLikeAStrongOne)
{
    std::unique_ptr<Md::PartitionMetadata> m = metadata();
    S::Preface* preface = create<S::Preface>(*m, Kavrel::Metadata::Structural::StructuralMetadataKeys::preface());
    S::MaterialPackage* package = create<S::MaterialPackage>(*m, Kavrel::Metadata::Structural::StructuralMetadataKeys::materialPackage());
    // Both sets come from the same metadata; a reference across two owners would be refused.
    preface->primaryPackage(package);
    EXPECT_EQ(package, preface->primaryPackage());
    // Weak: the package is not among the preface's children.
    std::vector<Md::MetadataSet*> parents;
    EXPECT_EQ(0u, m->parentSets(package, parents));
}
