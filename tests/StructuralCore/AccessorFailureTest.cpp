// What each accessor template gives for an undeclared property, an element of
// another kind, an empty element, a value of another class and an index out
// of range: one table per family, each row one call on fresh header metadata.

#include <Kavrel/Metadata/BatchElement.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/Identification.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/Types/Int32.h>
#include <Kavrel/Types/StrongReference.h>
#include <Kavrel/Types/UInt16.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UniversalLabel.h>
#include <Kavrel/Types/WeakReference.h>

#include "Metadata/Structural/StructuralMetadataSet_CommonImpl.h"

#include "CoreFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace CoreFixtures;
namespace Md = Kavrel::Metadata;
namespace S = Kavrel::Metadata::Structural;
namespace T = Kavrel::Types;
using UL = S::StructuralMetadataULs;
using SC = Kavrel::KLV::Key;

namespace
{

// Cuts each wide character down to one char, which is enough for the ASCII messages compared here;
// other characters would be garbled.
std::string narrow(std::wstring const& wide)
{
    return std::string(wide.begin(), wide.end());
}

/// What a call gives: its own description of the result, or the exception
/// class and message (InvalidChange and the reference refusal without
/// their long messages).
std::string outcome(std::function<std::string()> const& call)
{
    // An exception of a class not listed below passes through here and through run, so the
    // remaining rows of that table are not executed.
    try
    {
        return call();
    }
    catch (Kavrel::Exceptions::NotFound const& e)
    {
        return "NotFound: " + narrow(e.message());
    }
    catch (Kavrel::Exceptions::Assertion const& e)
    {
        return "Assertion: " + narrow(e.message());
    }
    catch (Kavrel::Exceptions::IndexOutOfBounds const& e)
    {
        return "IndexOutOfBounds: " + narrow(e.message());
    }
    catch (Kavrel::Exceptions::InvalidChange const&)
    {
        return "InvalidChange";
    }
    catch (Kavrel::Exceptions::MetadataSetReferenceNotAllowed const&)
    {
        return "MetadataSetReferenceNotAllowed";
    }
}

// Builds the whole expected text for a missing property, label included, so a row also checks that
// the message names the label that was asked for.
std::string notFound(T::UniversalLabel const& label)
{
    return "NotFound: No element with this Universal Label was found: " +
           narrow(label.toString(T::STRING_REPRESENTATION_DOTTED_HEXADECIMAL));
}

// Reduces a result to null or not null. In rows that expect an exception, either word makes the
// row fail, since it shows that the call returned.
std::string pointer(void const* p)
{
    return p == nullptr ? "null" : "value";
}

// Labels from this helper differ in the fourteenth byte alone: label(1) and label(2) are unequal,
// while two calls of label(1) give a duplicate.
T::UniversalLabel label(unsigned char n)
{
    unsigned char bytes[16] = {0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x01, 0x0d, 0x01, 0x03, 0x01, 0x02, n, 0, 0};
    return T::UniversalLabel(bytes);
}

/// Header metadata with a preface, an identification, a content storage and
/// a CDCI descriptor (for an array of values), every property empty.
struct Fixture
{
    // Has to stay the first member: members are initialised in the order they are declared, and
    // the initialisers below all use it.
    std::unique_ptr<Md::PartitionMetadata> metadata = CoreFixtures::metadata();
    S::Preface* preface = create<S::Preface>(*metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::preface());
    S::Identification* identification = create<S::Identification>(*metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::identification());
    S::ContentStorage* contentStorage = create<S::ContentStorage>(*metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::contentStorage());
    // Held as a plain MetadataSet because the rows reach its line map through the accessor
    // templates by label, not through methods of its class.
    Md::MetadataSet* descriptor = metadata->createMetadataSet(Kavrel::Metadata::Structural::StructuralMetadataKeys::cdciEssenceDescriptor());

    /// Makes the strong reference of preface's label name uid, unchecked.
    void point(Md::MetadataSet* set, T::UniversalLabel const& property, T::UUID const& uid)
    {
        // The result of find is dereferenced unchecked, so the set must declare the property, and
        // it must be a single reference. The public setter takes a set rather than a uid, so it
        // could not name a target that does not exist.
        Md::ReferenceElement* element = S::Detail::narrowElement<Md::ReferenceElement>(*set->find(property));
        // The new reference is handed over in a unique_ptr, so the caller has nothing to free.
        element->set(std::unique_ptr<T::SimpleDataType>(new T::StrongReference(uid)));
    }
};

// One row: call acts on the fixture it is given and describes the result, and expected is the
// exact text that outcome must return. Lambdas may capture locals of the test by reference because
// run calls them before the test returns.
struct Case
{
    char const* name;
    std::function<std::string(Fixture&)> call;
    std::string expected;
};

void run(std::vector<Case> const& cases)
{
    for (Case const& c : cases)
    {
        // Each row gets new metadata, so nothing a row stores or breaks can reach the next one and
        // the rows can be reordered freely. The row's name is added to a failure, since every row
        // fails on the same source line.
        Fixture fixture;
        EXPECT_EQ(c.expected, outcome([&] { return c.call(fixture); })) << c.name;
    }
}

// Assertion texts are compared character by character, including the space before the parentheses,
// so a change to the wording of the assertion makes these rows fail.
std::string const otherSimpleKind = "Assertion: simpleElementVisitor.get () != 0";
std::string const otherCollectionKind = "Assertion: collectionElementVisitor.get () != 0";
// Reading past the end has this message; inserting and removing at a bad index each have a
// different one.
std::string const beyondTheEnd = "IndexOutOfBounds: Trying to access a element beyond the end of data";

} // namespace

TEST(AccessorFailures, ValueAccessorsAsTabled)
{
    // Two integer classes on purpose: objectModelVersion holds a UInt32, so the UInt16 serves as
    // the value of the wrong class.
    T::UInt32 const seven(7);
    T::UInt16 const sixteen(16);
    run({
        {"get: undeclared",
         [](Fixture& f) {
             // Reading a property that the class does not declare is not an error, whereas the
             // setter throws NotFound for the same set and label.
             return pointer(S::getSimpleAttribute<T::UInt32, Md::SimpleElement>(f.identification, UL::trackID()));
         },
         "null"},
        {"get: other kind",
         [](Fixture& f) {
             // Null stands for a missing property only. One that is declared but is a collection
             // fails an assertion when read as a simple value.
             return pointer(
                 S::getSimpleAttribute<T::UniversalLabel, Md::SimpleElement>(f.preface, UL::essenceContainers()));
         },
         otherSimpleKind},
        {"get: reference read as simple",
         [](Fixture& f) {
             // A reference is an element kind of its own, so it cannot be read as a simple element
             // even to get at the uid in it.
             return pointer(S::getSimpleAttribute<T::UUID, Md::SimpleElement>(f.preface, UL::contentStorage()));
         },
         otherSimpleKind},
        {"get: empty", [](Fixture& f) { return pointer(f.preface->objectModelVersion()); }, "null"},
        {"get: other value class",
         [&](Fixture& f) {
             f.preface->objectModelVersion(&seven);
             // The element kind is right this time and the stored UInt32 is what does not match,
             // hence a different assertion from the rows above.
             return pointer(S::getSimpleAttribute<T::UInt16, Md::SimpleElement>(f.preface, UL::objectModelVersion()));
         },
         "Assertion: visitor.get () != 0"},
        {"set: undeclared",
         [&](Fixture& f) {
             // A setter cannot report a missing property through a return value, so it throws.
             S::setSimpleAttribute(f.identification, UL::trackID(), &seven);
             return std::string("ok");
         },
         notFound(UL::trackID())},
        {"set: other kind",
         [&](Fixture& f) {
             S::setSimpleAttribute(f.preface, UL::essenceContainers(), &seven);
             return std::string("ok");
         },
         otherSimpleKind},
        {"set: null on an empty element",
         [](Fixture& f) {
             // Emptying what is already empty is accepted quietly.
             f.preface->objectModelVersion(nullptr);
             return pointer(f.preface->objectModelVersion());
         },
         "null"},
        {"set: null empties",
         [&](Fixture& f) {
             f.preface->objectModelVersion(&seven);
             f.preface->objectModelVersion(nullptr);
             return pointer(f.preface->objectModelVersion());
         },
         "null"},
        {"set: other value class",
         [&](Fixture& f) {
             f.preface->objectModelVersion(&seven);
             // The class of the value decides, not its size: 16 would fit in a UInt32 but is
             // refused as a UInt16.
             S::setSimpleAttribute(f.preface, UL::objectModelVersion(), &sixteen);
             return std::string("ok");
         },
         "InvalidChange"},
        {"set: other value class keeps the value",
         [&](Fixture& f) {
             f.preface->objectModelVersion(&seven);
             // The inner outcome swallows the InvalidChange so that the row can go on and read the
             // property. Its result is dropped; the row before this one checks the exception
             // itself.
             outcome([&] {
                 S::setSimpleAttribute(f.preface, UL::objectModelVersion(), &sixteen);
                 return std::string();
             });
             return std::to_string(f.preface->objectModelVersion()->value());
         },
         "7"},
        {"count: undeclared",
         [](Fixture& f) {
             // The count is 0 for an undeclared collection as well as for an empty one, so a
             // caller cannot tell the two apart by counting.
             return std::to_string(
                 S::getCollectionElementCount<Md::BatchElement>(f.identification, UL::essenceContainers()));
         },
         "0"},
        {"count: other kind",
         [](Fixture& f) {
             return std::to_string(S::getCollectionElementCount<Md::BatchElement>(f.preface, UL::objectModelVersion()));
         },
         otherCollectionKind},
        {"count: batch read as array",
         [](Fixture& f) {
             // Batch and array are separate element classes. Asking for the wrong one fails even
             // though both are collections.
             return std::to_string(S::getCollectionElementCount<Md::ArrayElement>(f.preface, UL::essenceContainers()));
         },
         otherCollectionKind},
        {"count: empty", [](Fixture& f) { return std::to_string(f.preface->essenceContainersCount()); }, "0"},
        {"item: undeclared",
         [](Fixture& f) {
             // Stricter than counting: fetching an item from an undeclared collection throws,
             // where the count just gives 0.
             return pointer(S::getCollectionElement<Md::BatchElement, T::UniversalLabel>(f.identification,
                                                                                         UL::essenceContainers(), 0));
         },
         notFound(UL::essenceContainers())},
        {"item: other kind",
         [](Fixture& f) {
             return pointer(
                 S::getCollectionElement<Md::BatchElement, T::UniversalLabel>(f.preface, UL::objectModelVersion(), 0));
         },
         otherCollectionKind},
        {"item: empty", [](Fixture& f) { return pointer(f.preface->essenceContainer(0)); }, beyondTheEnd},
        {"item: other item class",
         [](Fixture& f) {
             f.preface->appendEssenceContainer(label(1));
             // Labels and UUIDs are both 16 bytes long, yet a stored label is not handed out as a
             // UUID.
             return pointer(S::getCollectionElement<Md::BatchElement, T::UUID>(f.preface, UL::essenceContainers(), 0));
         },
         "Assertion: element.get () != 0"},
        {"item: index at the count",
         [](Fixture& f) {
             // With one item the only valid index is 0, so index 1, equal to the count, is already
             // out of range for reading.
             f.preface->appendEssenceContainer(label(1));
             return pointer(f.preface->essenceContainer(1));
         },
         beyondTheEnd},
        {"add: undeclared",
         [](Fixture& f) {
             // Inserting into an undeclared collection fails an assertion, unlike append and
             // remove, which throw NotFound.
             S::addCollectionElementAt(f.preface, UL::videoLineMap(), T::Int32(1), 0);
             return std::string("ok");
         },
         "Assertion: Element not found in Metadata Set! Check Metadata Set builder."},
        {"add: other kind",
         [](Fixture& f) {
             // Essence containers are a batch, and this function does not accept one. The failure
             // carries the simple element text although the property is a collection.
             S::addCollectionElementAt(f.preface, UL::essenceContainers(), label(1), 0);
             return std::string("ok");
         },
         otherSimpleKind},
        {"add: index 0 starts the collection",
         [](Fixture& f) {
             // Index 0 equals the count of an empty list, so this insertion is allowed and creates
             // the first item.
             S::addCollectionElementAt(f.descriptor, UL::videoLineMap(), T::Int32(21), 0);
             return std::to_string(S::getCollectionElementCount<Md::ArrayElement>(f.descriptor, UL::videoLineMap()));
         },
         "1"},
        {"add: index past the count",
         [](Fixture& f) {
             // The list is empty, so 0 is the one index that can be used; 1 would leave a gap.
             S::addCollectionElementAt(f.descriptor, UL::videoLineMap(), T::Int32(21), 1);
             return std::string("ok");
         },
         "IndexOutOfBounds: Trying to insert an element past the end of the data"},
        {"add: index at the count appends, before inserts",
         [](Fixture& f) {
             // The list grows from 21 to 21 584, since index 1 equals the count, and then to 7 21
             // 584, since inserting at 0 moves the others up.
             S::addCollectionElementAt(f.descriptor, UL::videoLineMap(), T::Int32(21), 0);
             S::addCollectionElementAt(f.descriptor, UL::videoLineMap(), T::Int32(584), 1);
             S::addCollectionElementAt(f.descriptor, UL::videoLineMap(), T::Int32(7), 0);
             std::string items;
             // A space follows each value, the last one too, which is why the expected text ends
             // in a space.
             for (unsigned int i = 0; i < 3; ++i)
                 items += std::to_string(
                              S::getCollectionElement<Md::ArrayElement, T::Int32>(f.descriptor, UL::videoLineMap(), i)
                                  ->value()) +
                          " ";
             return items;
         },
         "7 21 584 "},
        {"add: other item class",
         [](Fixture& f) {
             // The list is still empty, so the refusal does not depend on items already there: the
             // property itself accepts Int32 and no UInt16.
             S::addCollectionElementAt(f.descriptor, UL::videoLineMap(), T::UInt16(1), 0);
             return std::string("ok");
         },
         "InvalidChange"},
        {"append: undeclared",
         [](Fixture& f) {
             S::appendCollectionElement<T::UniversalLabel, Md::BatchElement>(f.identification, UL::essenceContainers(),
                                                                             label(1));
             return std::string("ok");
         },
         notFound(UL::essenceContainers())},
        {"append: other kind",
         [](Fixture& f) {
             // A property that is not a collection is reported with the simple element text here,
             // while counting or fetching on the same property gives the collection text.
             S::appendCollectionElement<T::UniversalLabel, Md::BatchElement>(f.preface, UL::objectModelVersion(),
                                                                             label(1));
             return std::string("ok");
         },
         otherSimpleKind},
        {"append: starts the collection and keeps duplicates",
         [](Fixture& f) {
             // Appending the same label twice leaves two items; a batch does not drop duplicates.
             f.preface->appendEssenceContainer(label(1));
             f.preface->appendEssenceContainer(label(1));
             return std::to_string(f.preface->essenceContainersCount());
         },
         "2"},
        {"append: other item class",
         [](Fixture& f) {
             // The item class is checked on writing too, but with InvalidChange where reading
             // fails an assertion.
             S::appendCollectionElement<T::UUID, Md::BatchElement>(f.preface, UL::essenceContainers(), uuid(1));
             return std::string("ok");
         },
         "InvalidChange"},
        {"remove: undeclared",
         [](Fixture& f) {
             S::removeCollectionElement<Md::BatchElement>(f.identification, UL::essenceContainers(), 0);
             return std::string("ok");
         },
         notFound(UL::essenceContainers())},
        {"remove: other kind",
         [](Fixture& f) {
             S::removeCollectionElement<Md::BatchElement>(f.preface, UL::objectModelVersion(), 0);
             return std::string("ok");
         },
         otherSimpleKind},
        {"remove: empty",
         [](Fixture& f) {
             // Removing from an empty collection is an error and not a quiet no-op, unlike setting
             // null on an empty simple property.
             f.preface->removeEssenceContainer(0);
             return std::string("ok");
         },
         "IndexOutOfBounds: Index out of bounds"},
        {"remove: index at the count",
         [](Fixture& f) {
             // Removal needs an index below the count, so with one item index 1 is refused,
             // although an insertion at the count would be accepted.
             f.preface->appendEssenceContainer(label(1));
             f.preface->removeEssenceContainer(1);
             return std::string("ok");
         },
         "IndexOutOfBounds: Index out of bounds"},
        {"remove: the item at the index goes",
         [](Fixture& f) {
             f.preface->appendEssenceContainer(label(1));
             f.preface->appendEssenceContainer(label(2));
             // Taking out label(1) moves label(2) down to index 0. The count alone could not show
             // which of the two was removed, so the row checks both.
             f.preface->removeEssenceContainer(0);
             return std::to_string(f.preface->essenceContainersCount()) +
                    (*f.preface->essenceContainer(0) == label(2) ? " second kept" : " wrong item kept");
         },
         "1 second kept"},
    });
}

TEST(AccessorFailures, SetAccessorsAsTabled)
{
    // Setting a single reference and adding to a list compare the owners in different places, with
    // the operands named and ordered differently, so each needs its own expected text.
    std::string const sameOwnerReference = "Assertion: metadataSet -> owner () == mSetToReference -> owner (): "
                                           "\"Both metadata sets must have the same owner\"";
    std::string const sameOwnerCollection = "Assertion: parent -> owner () == metadataSet -> owner (): "
                                            "\"Both metadata sets must have the same owner\"";
    run({
        {"follow: dangling",
         [](Fixture& f) {
             // No set carries uuid(99), so the reference is filled but leads nowhere. Following it
             // gives null, the same answer as for an empty reference.
             f.point(f.preface, UL::contentStorage(), uuid(99));
             return pointer(f.preface->contentStorage());
         },
         "null"},
        {"follow: target of another class",
         [](Fixture& f) {
             // The uid does lead to a set, but that set is an identification, so the typed getter
             // gives null. The reference is written through point because the checking setter
             // refuses such a target. The dereference relies on a created set already having an
             // InstanceUID.
             f.point(f.preface, UL::contentStorage(), *f.identification->instanceUID());
             return pointer(f.preface->contentStorage());
         },
         "null"},
        {"follow: undeclared",
         [](Fixture& f) {
             return pointer(S::getReferencedMetadataSet<T::StrongReference, S::ContentStorage>(f.identification,
                                                                                               UL::contentStorage()));
         },
         "null"},
        {"follow: the other reference class",
         [](Fixture& f) {
             // The reference has to be filled first, because the mismatch is between the stored
             // StrongReference and the WeakReference asked for.
             f.preface->contentStorage(f.contentStorage);
             return pointer(
                 S::getReferencedMetadataSet<T::WeakReference, S::ContentStorage>(f.preface, UL::contentStorage()));
         },
         "Assertion: visitor.get () != 0"},
        {"follow: empty", [](Fixture& f) { return pointer(f.preface->contentStorage()); }, "null"},
        {"follow: other kind",
         [](Fixture& f) {
             // The identification list is an array of references and cannot be followed as if it
             // were a single one.
             return pointer(S::getReferencedMetadataSet<T::StrongReference, S::ContentStorage>(
                 f.preface, UL::identificationList()));
         },
         otherSimpleKind},
        {"follow: resolves",
         [](Fixture& f) {
             f.preface->contentStorage(f.contentStorage);
             // Compares addresses: the getter must return the very object that was set, not an
             // equal one.
             return std::string(f.preface->contentStorage() == f.contentStorage ? "the content storage"
                                                                                : "another set");
         },
         "the content storage"},
        {"lookup: any class",
         [](Fixture& f) {
             // The preface only gives access to the metadata that is searched; the set found need
             // not be referenced by it.
             Md::MetadataSet* found = S::getMetadataSet<Md::MetadataSet, T::UUID>(f.preface, UL::instanceUID(),
                                                                                  *f.identification->instanceUID());
             return std::string(found == f.identification ? "the identification" : "another set");
         },
         "the identification"},
        {"lookup: nothing holds the value",
         [](Fixture& f) {
             // A search without a match is an ordinary result, reported as null.
             return pointer(S::getMetadataSet<Md::MetadataSet, T::UUID>(f.preface, UL::instanceUID(), uuid(99)));
         },
         "null"},
        {"item: dangling",
         [](Fixture& f) {
             Md::ArrayReferenceElement* list =
                 S::Detail::narrowElement<Md::ArrayReferenceElement>(*f.preface->find(UL::identificationList()));
             // Adds the reference without checks. The usual way to add takes an existing set and
             // could not produce an entry that leads nowhere.
             list->appendUnverifiedReference(std::unique_ptr<T::Reference>(new T::StrongReference(uuid(99))));
             // Null means that entry 0 exists but cannot be resolved. A missing entry throws
             // instead, as the rows on the index show.
             return pointer(f.preface->identification(0));
         },
         "null"},
        {"item: undeclared",
         [](Fixture& f) {
             // For lists of references an undeclared property gives null, whereas
             // getCollectionElement throws NotFound for lists of values.
             return pointer(
                 S::getReferencedMetadataSets<Md::ArrayReferenceElement, T::StrongReference, S::Identification>(
                     f.identification, UL::identificationList(), 0));
         },
         "null"},
        {"item: the other reference class",
         [](Fixture& f) {
             // The entry is stored as a strong reference, so asking for a weak one fails on the
             // class of the entry, not on the target.
             f.preface->addIdentification(0, f.identification);
             return pointer(
                 S::getReferencedMetadataSets<Md::ArrayReferenceElement, T::WeakReference, S::Identification>(
                     f.preface, UL::identificationList(), 0));
         },
         "Assertion: element.get () != 0"},
        {"item: index at the count",
         [](Fixture& f) {
             f.preface->addIdentification(0, f.identification);
             return pointer(f.preface->identification(1));
         },
         beyondTheEnd},
        {"item: empty", [](Fixture& f) { return pointer(f.preface->identification(0)); }, beyondTheEnd},
        {"item: other kind",
         [](Fixture& f) {
             // The list is an array of references, and reading it as a batch is refused just as it
             // is for plain values.
             return pointer(
                 S::getReferencedMetadataSets<Md::BatchReferenceElement, T::StrongReference, S::Identification>(
                     f.preface, UL::identificationList(), 0));
         },
         otherCollectionKind},
        {"set reference: target of another class",
         [](Fixture& f) {
             // The class of the target is checked when the reference is set, so this mistake
             // throws here, while a wrong target already stored merely reads as null.
             S::setReferencedMetadataSet(f.preface, UL::contentStorage(), f.identification);
             return std::string("ok");
         },
         "MetadataSetReferenceNotAllowed"},
        {"set reference: undeclared",
         [](Fixture& f) {
             // A missing property is an assertion failure for a single reference, not the NotFound
             // that a simple value gives.
             S::setReferencedMetadataSet(f.identification, UL::contentStorage(), f.contentStorage);
             return std::string("ok");
         },
         "Assertion: Element not found in Metadata Set! Check Dictionary."},
        {"set reference: other kind",
         [](Fixture& f) {
             S::setReferencedMetadataSet(f.preface, UL::identificationList(), f.identification);
             return std::string("ok");
         },
         "Assertion: referenceElementVisitor.get () != 0"},
        {"set reference: null set",
         [](Fixture& f) {
             // A null set to write to is caught by an assertion, unlike a null target, which is a
             // valid argument.
             S::setReferencedMetadataSet(nullptr, UL::contentStorage(), f.contentStorage);
             return std::string("ok");
         },
         "Assertion: metadataSet != 0"},
        {"set reference: another owner",
         [&](Fixture& f) {
             // A second fixture brings its own metadata and so another owner. It is local to the
             // call and stays alive until the refusal.
             Fixture other;
             f.preface->contentStorage(other.contentStorage);
             return std::string("ok");
         },
         sameOwnerReference},
        {"set reference: another owner is refused before the lookup",
         [&](Fixture& f) {
             Fixture other;
             // Two things are wrong: the owners differ and an identification has no content
             // storage property. The owner message shows which check comes first; swapping the
             // checks would change this row.
             S::setReferencedMetadataSet(f.identification, UL::contentStorage(), other.contentStorage);
             return std::string("ok");
         },
         sameOwnerReference},
        {"set reference: null target empties",
         [](Fixture& f) {
             f.preface->contentStorage(f.contentStorage);
             // A null target removes the reference, and the getter then gives null as for one that
             // was never set.
             f.preface->contentStorage(nullptr);
             return pointer(f.preface->contentStorage());
         },
         "null"},
        {"append reference: target of another class",
         [](Fixture& f) {
             S::appendReferencedMetadataSet<Md::BatchReferenceElement>(f.contentStorage, UL::packages(),
                                                                       f.identification);
             return std::string("ok");
         },
         "MetadataSetReferenceNotAllowed"},
        {"append reference: undeclared",
         [](Fixture& f) {
             // Both sets share an owner here, so the call gets as far as the lookup and reports
             // the missing property.
             S::appendReferencedMetadataSet<Md::BatchReferenceElement>(f.identification, UL::packages(), f.preface);
             return std::string("ok");
         },
         notFound(UL::packages())},
        {"append reference: other kind",
         [](Fixture& f) {
             S::appendReferencedMetadataSet<Md::BatchReferenceElement>(f.preface, UL::identificationList(),
                                                                       f.identification);
             return std::string("ok");
         },
         otherCollectionKind},
        {"append reference: null changes nothing",
         [](Fixture& f) {
             // Null means something else for a list than for a single reference: nothing is added
             // and nothing is removed.
             f.contentStorage->appendPackage(nullptr);
             return std::to_string(f.contentStorage->packagesCount());
         },
         "0"},
        {"append reference: another owner",
         [&](Fixture& f) {
             Fixture other;
             S::appendReferencedMetadataSet<Md::BatchReferenceElement>(f.contentStorage, UL::essenceContainerData(),
                                                                       other.preface);
             return std::string("ok");
         },
         sameOwnerCollection},
        {"append reference: another owner is refused before the lookup",
         [&](Fixture& f) {
             Fixture other;
             // The identification has no packages property either, yet the owners are compared
             // first, so the NotFound of the row above on undeclared properties does not appear.
             S::appendReferencedMetadataSet<Md::BatchReferenceElement>(f.identification, UL::packages(),
                                                                       other.preface);
             return std::string("ok");
         },
         sameOwnerCollection},
        {"add reference: another owner is refused before the lookup",
         [&](Fixture& f) {
             Fixture other;
             // Inserting at an index follows the same order as appending: owners first, then the
             // lookup of the property.
             S::addReferencedMetadataSetAt<Md::ArrayReferenceElement>(f.identification, UL::identificationList(), 0,
                                                                      other.identification);
             return std::string("ok");
         },
         sameOwnerCollection},
        {"add reference: index past the count",
         [](Fixture& f) {
             // An empty list takes index 0 only, the same rule and message as for lists of values.
             f.preface->addIdentification(1, f.identification);
             return std::string("ok");
         },
         "IndexOutOfBounds: Trying to insert an element past the end of the data"},
        {"add reference: another owner leaves the list as it was",
         [&](Fixture& f) {
             Fixture other;
             // The refusal is swallowed so that the count can be read afterwards; 0 shows that no
             // half-made entry stays behind.
             outcome([&] {
                 f.preface->addIdentification(0, other.identification);
                 return std::string();
             });
             return std::to_string(f.preface->identificationsCount());
         },
         "0"},
        {"add reference: null changes nothing",
         [](Fixture& f) {
             // The null is ignored before it can become an entry, so the count stays 0.
             f.preface->addIdentification(0, nullptr);
             return std::to_string(f.preface->identificationsCount());
         },
         "0"},
    });
}

TEST(AccessorFailures, ASetWithoutAnOwnerResolvesNothing)
{
    Kavrel::MetaMetadata::MetaMetadataSet const* prefaceClass =
        Kavrel::MetaMetadata::standardDictionary()->find(Kavrel::Metadata::Structural::StructuralMetadataKeys::preface());
    Kavrel::MetaMetadata::MetaMetadataSet const* storageClass =
        Kavrel::MetaMetadata::standardDictionary()->find(Kavrel::Metadata::Structural::StructuralMetadataKeys::contentStorage());
    // Built directly from the dictionary's class description with a null owner, which sets created
    // through the metadata do not have.
    S::Preface preface(prefaceClass, nullptr);
    S::ContentStorage storage(storageClass, nullptr);
    // Empty: nothing to resolve, so no owner is needed.
    EXPECT_EQ(nullptr, preface.contentStorage());
    EXPECT_EQ(nullptr, preface.generation());
    // Two sets without an owner count as one owner.
    T::UUID const uid = uuid(5);
    // These sets did not come from createMetadataSet, so the storage is given an InstanceUID by
    // hand for the reference to name.
    S::setSimpleAttribute(&storage, UL::instanceUID(), &uid);
    // The check for a common owner only compares the two pointers, and null equals null, so
    // setting the reference succeeds.
    preface.contentStorage(&storage);
    // Now there is a uid to look up, and the search needs the owner's sets, so the getter fails
    // its assertion instead of returning null.
    EXPECT_EQ("Assertion: metadataSet -> owner () != 0", outcome([&] { return pointer(preface.contentStorage()); }));
    // Adding null returns without using the owner, so it is harmless here as well and the list
    // stays empty.
    preface.addIdentification(0, nullptr);
    EXPECT_EQ(0u, preface.identificationsCount());
}
