// The classes at the top of the header metadata: construction over their own
// key only, the links that follow a value (generation, linked package, the
// content storage's lookups by UMID), the two descriptive plug-in IDs, and
// the object class and application plug-in objects every set has.

#include <Kavrel/KLV/Key.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include "EditableDictionary.h"
#include <Kavrel/MetaMetadata/MetaAttribute.h>
#include <Kavrel/MetaMetadata/MetaMetadataSet.h>
#include <Kavrel/Metadata/Structural/ApplicationPlugInObject.h>
#include <Kavrel/Metadata/Structural/ApplicationReferencedObject.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/DescriptiveFramework.h>
#include <Kavrel/Metadata/Structural/DescriptiveObject.h>
#include <Kavrel/Metadata/Structural/EssenceContainerData.h>
#include <Kavrel/Metadata/Structural/Identification.h>
#include <Kavrel/Metadata/Structural/MaterialPackage.h>
#include <Kavrel/Metadata/Structural/NetworkLocator.h>
#include <Kavrel/Metadata/Structural/PackageMarkerObject.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/Metadata/Structural/TextLocator.h>
#include <Kavrel/Metadata/Structural/UnknownChunkSet.h>
#include <Kavrel/Metadata/Visitors/MetadataSetVisitor.h>
#include <Kavrel/Types/UMID32.h>

#include "Metadata/Structural/StructuralMetadataSet_CommonImpl.h"

#include "../MetadataSet/LocalSetFixtures.h"
#include "CoreFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace CoreFixtures;
namespace Md = Kavrel::Metadata;
namespace MM = Kavrel::MetaMetadata;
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

// Gives the standard dictionary's own meta-set for the key, which callers must not delete. The
// first test dereferences the result directly, so a key used there has to be in the dictionary.
MM::MetaMetadataSet const* classOf(SC setClass)
{
    return Kavrel::MetaMetadata::standardDictionary()->find(setClass);
}

// Builds a UMID from one number: byte 0 is 06 and the other 31 bytes are n, so umid(4) is 06 04 04
// and so on. Different numbers give UMIDs that never compare equal.
T::UMID32 umid(unsigned char n)
{
    unsigned char bytes[32];
    for (unsigned char& b : bytes)
        b = n;
    bytes[0] = 0x06;
    return T::UMID32(bytes);
}

// The expected text holds the failed condition followed by its message. The blanks around the
// arrows and before the parentheses are part of it, since the tests compare the whole string.
std::string const sameOwner = "this -> owner () == toSet -> owner (): \"Both metadata sets must have the same owner\"";

// Reads a property by its label instead of through a named accessor, so a test can see which
// property a setter really wrote. The result is null when the set has no value there.
T::UUID const* uuidAt(Md::MetadataSet const* set, T::UniversalLabel const& label)
{
    return S::getSimpleAttribute<T::UUID, Md::SimpleElement>(set, label);
}

// Converts character by character, which keeps the text only where each character fits in a char.
// It is used here on a label written as dotted hexadecimal.
std::string narrow(std::wstring const& wide)
{
    return std::string(wide.begin(), wide.end());
}

/// One concrete class, built over a meta-set without an owner.
struct Construction
{
    // Attached to the expectations of the loop, so that a failure tells which entry of the table
    // it belongs to.
    char const* name;
    SC setClass;
    // Returns a new set that the caller has to delete. The meta-set may be null, and a meta-set of
    // another class makes the call throw.
    std::function<Md::MetadataSet*(MM::MetaMetadataSet const*)> make;
};

// Keeps the class C inside a lambda, so that constructors of unrelated classes can be called
// through one function type and stored in one vector. The second constructor argument is the
// owner, and null leaves the set to the caller.
template <class C> Construction construction(char const* name, SC setClass)
{
    return {name, setClass, [](MM::MetaMetadataSet const* meta) -> Md::MetadataSet* { return new C(meta, nullptr); }};
}

// Each entry goes through the same checks in the first test. A class added here needs a
// constructor taking a meta-set and an owner, and its key must be found in the standard
// dictionary.
std::vector<Construction> const constructions = {
    construction<S::Preface>("Preface", Kavrel::Metadata::Structural::StructuralMetadataKeys::preface()),
    construction<S::Identification>("Identification", Kavrel::Metadata::Structural::StructuralMetadataKeys::identification()),
    construction<S::ContentStorage>("ContentStorage", Kavrel::Metadata::Structural::StructuralMetadataKeys::contentStorage()),
    construction<S::EssenceContainerData>("EssenceContainerData", Kavrel::Metadata::Structural::StructuralMetadataKeys::essenceContainerData()),
    construction<S::ApplicationPlugInObject>("ApplicationPlugInObject", Kavrel::Metadata::Structural::StructuralMetadataKeys::applicationPlugInObject()),
    construction<S::ApplicationReferencedObject>("ApplicationReferencedObject", Kavrel::Metadata::Structural::StructuralMetadataKeys::applicationReferencedObject()),
    construction<S::NetworkLocator>("NetworkLocator", Kavrel::Metadata::Structural::StructuralMetadataKeys::networkLocator()),
    construction<S::TextLocator>("TextLocator", Kavrel::Metadata::Structural::StructuralMetadataKeys::textLocator()),
    construction<S::PackageMarkerObject>("PackageMarkerObject", Kavrel::Metadata::Structural::StructuralMetadataKeys::packageMarkerObject()),
    construction<S::UnknownChunkSet>("UnknownChunkSet", Kavrel::Metadata::Structural::StructuralMetadataKeys::unknownChunkSet()),
};

} // namespace

// Tries three ways of building each class: over its own meta-set, over none, and over that of a
// different class. The first two succeed with the class's own key, the third is refused.
TEST(TopClasses, AreBuiltOverTheMetaSetOfTheirOwnKeyOrNone)
{
    for (Construction const& c : constructions)
    {
        std::unique_ptr<Md::MetadataSet> own(c.make(classOf(c.setClass)));
        EXPECT_EQ(c.setClass, own->key()) << c.name;
        // A set built over its meta-set starts with one element for each meta-attribute, so the
        // two counts have to agree before any value is set.
        EXPECT_EQ(static_cast<unsigned int>(std::distance(classOf(c.setClass)->metaAttributesBegin(),
                                                          classOf(c.setClass)->metaAttributesEnd())),
                  own->size())
            << c.name;

        // Without a meta-set there is no list of attributes to make elements from, so the set is
        // empty. Its key is still right, because it comes from the class.
        std::unique_ptr<Md::MetadataSet> bare(c.make(nullptr));
        EXPECT_EQ(c.setClass, bare->key()) << c.name;
        EXPECT_EQ(0u, bare->size()) << c.name;

        // The meta-set for the refusal must belong to a different key. That is the source clip's,
        // unless the class under test is the source clip itself, when the preface's is taken. For
        // the Preface entry, for example, other is the source clip key.
        SC const other = c.setClass == Kavrel::Metadata::Structural::StructuralMetadataKeys::sourceClip() ? Kavrel::Metadata::Structural::StructuralMetadataKeys::preface() : Kavrel::Metadata::Structural::StructuralMetadataKeys::sourceClip();
        // The constructor is expected to throw, so delete is not reached. It is there to release
        // the object should the construction succeed, in which case the missing exception fails
        // the comparison.
        EXPECT_EQ("MetadataSet Key and MetaMetadataSet do not agree",
                  messageOf<Kavrel::Exceptions::InvalidMetadataSet>([&] { delete c.make(classOf(other)); }))
            << c.name;
    }
}

// The link to a generation is stored as a UUID and not as a pointer: the setter copies the
// identification's ThisGenerationUID, and the getter looks for an identification that has it.
TEST(TopClasses, GenerationFollowsTheGenerationUIDToAnIdentification)
{
    std::unique_ptr<Md::PartitionMetadata> m = metadata();
    S::Preface* preface = create<S::Preface>(*m, Kavrel::Metadata::Structural::StructuralMetadataKeys::preface());
    S::Identification* identification = create<S::Identification>(*m, Kavrel::Metadata::Structural::StructuralMetadataKeys::identification());

    // No identification in the metadata carries this UUID, so the property has a value and the
    // lookup still ends in null.
    T::UUID const nobody = uuid(77);
    // Written by label, because the generation setter takes an identification and there is none
    // with this UUID to pass.
    S::setSimpleAttribute(preface, UL::generationUID(), &nobody);
    EXPECT_EQ(nullptr, preface->generation());

    // An identification without ThisGenerationUID leaves nothing to point at.
    preface->generation(identification);
    // The value uuid(77) from above is gone: pointing at an identification without a UID empties
    // the property and does not leave the old link standing.
    EXPECT_EQ(nullptr, uuidAt(preface, UL::generationUID()));

    T::UUID const generation = uuid(3);
    // The UID has to be there before the link is made, since the setter copies the value that the
    // identification has at that moment.
    identification->thisGenerationUID(&generation);
    preface->generation(identification);
    EXPECT_EQ(identification, preface->generation());
    EXPECT_EQ(generation, *uuidAt(preface, UL::generationUID()));

    // A second metadata object gives the stranger a different owner. A link by UUID can only be
    // followed within one owner, so the setter has to refuse it.
    std::unique_ptr<Md::PartitionMetadata> otherMetadata = metadata();
    S::Identification* stranger = create<S::Identification>(*otherMetadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::identification());
    EXPECT_EQ(sameOwner, messageOf<Kavrel::Exceptions::Assertion>([&] { preface->generation(stranger); }));
    // The refused call must not have touched the property. The stranger has no ThisGenerationUID,
    // so copying before checking the owner would have emptied the link.
    EXPECT_EQ(identification, preface->generation());

    // Null is a valid argument here and empties the link, unlike the required link to a package in
    // the next test.
    preface->generation(nullptr);
    EXPECT_EQ(nullptr, preface->generation());
}

// Works like the generation link, with a UMID as the stored value, but the property is required,
// so attempts to empty it throw.
TEST(TopClasses, EssenceContainerDataLinksItsPackageByPackageUID)
{
    std::unique_ptr<Md::PartitionMetadata> m = metadata();
    S::EssenceContainerData* data = create<S::EssenceContainerData>(*m, Kavrel::Metadata::Structural::StructuralMetadataKeys::essenceContainerData());
    S::SourcePackage* package = create<S::SourcePackage>(*m, Kavrel::Metadata::Structural::StructuralMetadataKeys::sourcePackage());
    T::UMID32 const uid = umid(4);

    EXPECT_EQ(nullptr, data->linkedPackage());
    // A package without a PackageUID would empty the link, which the
    // dictionary requires.
    EXPECT_THROW(data->linkedPackage(package), Kavrel::Exceptions::InvalidChange);
    // The failed call leaves the property as it was, which at this point means without a value.
    EXPECT_EQ(nullptr, data->linkedPackageUID());

    package->packageUID(&uid);
    data->linkedPackage(package);
    ASSERT_NE(nullptr, data->linkedPackageUID());
    // Checks the stored value first and then the lookup, so a failure shows whether the writing or
    // the following of the link went wrong.
    EXPECT_EQ(uid, *data->linkedPackageUID());
    EXPECT_EQ(package, data->linkedPackage());

    std::unique_ptr<Md::PartitionMetadata> otherMetadata = metadata();
    S::SourcePackage* stranger = create<S::SourcePackage>(*otherMetadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::sourcePackage());
    // The stranger has no PackageUID either, yet the owner assertion is what comes out and not
    // InvalidChange, so the owner is examined before the value.
    EXPECT_EQ(sameOwner, messageOf<Kavrel::Exceptions::Assertion>([&] { data->linkedPackage(stranger); }));
    EXPECT_EQ(package, data->linkedPackage());

    T::UMID32 const nobody = umid(9);
    // Setting the UID directly does not require that a package with it exists. The value is stored
    // and the lookup gives null.
    data->linkedPackageUID(&nobody);
    EXPECT_EQ(nullptr, data->linkedPackage());

    // Null asks for the required value to be removed, which is refused even though the present UID
    // leads to no package.
    EXPECT_THROW(data->linkedPackage(nullptr), Kavrel::Exceptions::InvalidChange);
    // The UID from before the failed call is still there.
    EXPECT_EQ(nobody, *data->linkedPackageUID());
}

TEST(TopClasses, EssenceContainerDataWithoutARequiredLinkEmptiesIt)
{
    // Over a class where LinkedPackageUID is optional, null empties it.
    MM::MetaMetadataSet setClass(*Kavrel::MetaMetadata::standardDictionary()->find(Keys::essenceContainerData()));
    // Rebuilds the class with the same key and the same meta-elements, but with each attribute
    // optional. The key has to stay the same, or the constructor of EssenceContainerData would
    // refuse the meta-set.
    MM::MetaMetadataSet optional(Keys::essenceContainerData());
    for (MM::MetaMetadataSet::MetaAttributeIterator it = setClass.metaAttributesBegin();
         it != setClass.metaAttributesEnd(); ++it)
        optional.addMetaAttribute(Kavrel::Templates::SharedPtr<MM::MetaAttribute>(
            new MM::MetaAttribute(it->second->metaElement(), MM::AttributeRequiredStatus::STATUS_OPTIONAL,
                                  std::unique_ptr<T::BaseType const>(), nullptr)));
    // Declared after the meta-set it points to, so it is destroyed first. It has no owner, and
    // therefore no other sets to search for a package.
    S::EssenceContainerData data(&optional, nullptr);
    T::UMID32 const uid = umid(4);
    // Gives the link a value first, so that the null below has something to empty.
    data.linkedPackageUID(&uid);
    data.linkedPackage(nullptr);
    EXPECT_EQ(nullptr, data.linkedPackageUID());
    // With neither a UID nor an owner, following the link ends in null and does not fail.
    EXPECT_EQ(nullptr, data.linkedPackage());
}

// The storage offers two kinds of access: by index into its own lists, and by UMID among the sets
// of its owner. The second also finds sets that were never appended.
TEST(TopClasses, ContentStorageFindsAnyPackageAndContainerDataOfItsOwnerByUMID)
{
    std::unique_ptr<Md::PartitionMetadata> m = metadata();
    S::ContentStorage* storage = create<S::ContentStorage>(*m, Kavrel::Metadata::Structural::StructuralMetadataKeys::contentStorage());
    S::MaterialPackage* listed = create<S::MaterialPackage>(*m, Kavrel::Metadata::Structural::StructuralMetadataKeys::materialPackage());
    // Stays out of the storage's list for the whole test. It shares only the owner with the
    // storage.
    S::SourcePackage* unlisted = create<S::SourcePackage>(*m, Kavrel::Metadata::Structural::StructuralMetadataKeys::sourcePackage());
    S::EssenceContainerData* data = create<S::EssenceContainerData>(*m, Kavrel::Metadata::Structural::StructuralMetadataKeys::essenceContainerData());
    T::UMID32 const listedUID = umid(1);
    T::UMID32 const unlistedUID = umid(2);
    listed->packageUID(&listedUID);
    unlisted->packageUID(&unlistedUID);
    // The container data is found by the UMID of the package it links to, so it answers to
    // unlistedUID.
    data->linkedPackageUID(&unlistedUID);
    storage->appendPackage(listed);
    storage->appendEssenceContainerData(data);

    EXPECT_EQ(1u, storage->packagesCount());
    // An unsigned argument selects by position in the list, while a UMID argument starts a search.
    EXPECT_EQ(listed, storage->package(0u));
    EXPECT_EQ(data, storage->essenceContainerData(0u));
    EXPECT_EQ(listed, storage->package(listedUID));
    // Found although it was never appended, which shows that the search goes beyond the list of
    // the storage.
    EXPECT_EQ(unlisted, storage->package(unlistedUID));
    EXPECT_EQ(data, storage->essenceContainerData(unlistedUID));
    // A package does carry this UMID, but no container data links to it. The two searches must not
    // mix their kinds of set.
    EXPECT_EQ(nullptr, storage->essenceContainerData(listedUID));
    EXPECT_EQ(nullptr, storage->package(umid(3)));

    storage->removePackage(0);
    EXPECT_EQ(0u, storage->packagesCount());
    // Removing takes away the storage's reference and not the package, which remains in the
    // metadata and is still found by its UMID.
    EXPECT_EQ(listed, storage->package(listedUID));
}

namespace
{

/// A class of its own key holding both descriptive plug-in IDs.
MM::MetaMetadataSet const& descriptiveClass()
{
    // Filled once, by a lambda called on the spot, and kept until the program ends. The sets built
    // from it receive its address, so it must outlive them.
    static MM::MetaMetadataSet const setClass = [] {
        unsigned char bytes[16] = {0x06, 0x0e, 0x2b, 0x34, 0x02, 0x53, 0x01, 0x01,
                                   0x0d, 0x01, 0x04, 0x01, 0x7f, 0x7f, 0x00, 0x00};
        MM::MetaMetadataSet result{Kavrel::KLV::Key(bytes)};
        for (Kavrel::Types::UniversalLabel property :
             {Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID(),
              Kavrel::Metadata::Structural::StructuralMetadataULs::linkedDescriptiveFrameworkPlugInID(),
              Kavrel::Metadata::Structural::StructuralMetadataULs::linkedDescriptiveObjectPlugInID()})
        {
            // The result is dereferenced without a check, so each property listed above has to
            // exist in the standard dictionary.
            MM::MetaElement const* element =
                Kavrel::MetaMetadata::standardDictionary()->findMetaElement(property);
            result.addMetaAttribute(Kavrel::Templates::SharedPtr<MM::MetaAttribute>(
                new MM::MetaAttribute(*element, MM::AttributeRequiredStatus::STATUS_OPTIONAL,
                                      std::unique_ptr<T::BaseType const>(), nullptr)));
        }
        return result;
    }();
    return setClass;
}

// Key and meta-set come from the same object because the constructor compares them. The null owner
// allows the set to live on the stack.
struct Framework : S::DescriptiveFramework
{
    Framework() : S::DescriptiveFramework(descriptiveClass().key(), &descriptiveClass(), nullptr) {}
};

// Built over the same key and meta-set as Framework, so a difference in behaviour can only come
// from the base class.
struct Object : S::DescriptiveObject
{
    Object() : S::DescriptiveObject(descriptiveClass().key(), &descriptiveClass(), nullptr) {}
};

} // namespace

// Both classes name their accessor linkedDescriptivePlugInID, yet each stores its value under a
// label of its own.
TEST(TopClasses, DescriptiveFrameworkAndObjectUseTwoProperties)
{
    T::UUID const framework = uuid(1);
    T::UUID const object = uuid(2);
    Framework f;
    Object o;
    f.linkedDescriptivePlugInID(&framework);
    o.linkedDescriptivePlugInID(&object);
    EXPECT_EQ(framework, *uuidAt(&f, UL::linkedDescriptiveFrameworkPlugInID()));
    // The class allows this property too, so a null here means that the setter left it alone, not
    // that there was no place for it.
    EXPECT_EQ(nullptr, uuidAt(&f, UL::linkedDescriptiveObjectPlugInID()));
    EXPECT_EQ(object, *uuidAt(&o, UL::linkedDescriptiveObjectPlugInID()));
    EXPECT_EQ(nullptr, uuidAt(&o, UL::linkedDescriptiveFrameworkPlugInID()));
}

TEST(TopClasses, ObjectClassIsReadWrittenAndEmptied)
{
    std::unique_ptr<Md::PartitionMetadata> m = metadata();
    S::Preface* preface = create<S::Preface>(*m, Kavrel::Metadata::Structural::StructuralMetadataKeys::preface());
    EXPECT_EQ(nullptr, preface->objectClass());
    // The test merely needs some label to store and compare, and no track is involved.
    T::UniversalLabel const label = Kavrel::Metadata::Structural::StructuralMetadataULs::trackID();
    preface->objectClass(&label);
    ASSERT_NE(nullptr, preface->objectClass());
    EXPECT_EQ(label, *preface->objectClass());
    // Null removes the value, after which the getter gives null again, as on the new set.
    preface->objectClass(nullptr);
    EXPECT_EQ(nullptr, preface->objectClass());
}

TEST(TopClasses, AMisplacedObjectClassItemIsStillReported)
{
    using namespace LocalSetFixtures;
    // A class that has no ObjectClass, in a dictionary that knows the
    // property: the item read from the file becomes a misplaced element.
    Kavrel::Templates::SharedPtr<MM::Dictionary> dictionary = EditableDictionary::copy();
    // Another key than that of descriptiveClass. It is added to the dictionary copy below,
    // together with a meta-set that holds InstanceUID alone.
    unsigned char bytes[16] = {0x06, 0x0e, 0x2b, 0x34, 0x02, 0x53, 0x01, 0x01,
                               0x0d, 0x01, 0x04, 0x01, 0x7e, 0x7e, 0x00, 0x00};
    Kavrel::KLV::Key const key(bytes);
    MM::MetaMetadataSet setClass(key);
    setClass.addMetaAttribute(Kavrel::Templates::SharedPtr<MM::MetaAttribute>(new MM::MetaAttribute(
        *dictionary->findMetaElement(UL::instanceUID()), MM::AttributeRequiredStatus::STATUS_REQUIRED,
        std::unique_ptr<T::BaseType const>(), nullptr)));
    // The class has to be in the dictionary before the partition's dictionary is built over it and
    // the set is loaded.
    dictionary->add(key, setClass);
    std::unique_ptr<Md::PartitionDictionary> partitionDictionary = partition({}, dictionary);

    // The label is 16 bytes long, which must agree with the length 00 10 written before it in the
    // value below.
    Bytes const classLabel = hex("06 0e 2b 34 01 01 01 02 0d 01 01 01 01 01 2f 00");
    // Each item is a two-byte tag, a two-byte length and the data. Tag 3c 0a has length 00 10,
    // that is 16 bytes of a1, and tag 01 01 has the 16 bytes of the class label, which makes 40
    // bytes in all.
    Bytes const value = hex("3c 0a 00 10") + Bytes(16, 0xa1) + hex("01 01 00 10") + classLabel;
    std::unique_ptr<Md::MetadataSet> set = loaded(key, value, *partitionDictionary, false);
    // Exactly one item is misplaced, the ObjectClass. The other one is the InstanceUID that the
    // class declares.
    ASSERT_EQ(1u, set->invalidSize());
    ASSERT_NE(nullptr, set->objectClass());
    // The getter finds the value among the misplaced elements, while the setter needs a proper
    // element and throws even when asked to empty it.
    EXPECT_EQ(T::UniversalLabel(classLabel.data()), *set->objectClass());
    // The class has no ObjectClass to write.
    EXPECT_EQ(std::string("No element with this Universal Label was found: ") +
                  narrow(UL::objectClass().toString(T::STRING_REPRESENTATION_DOTTED_HEXADECIMAL)),
              messageOf<Kavrel::Exceptions::NotFound>([&] { set->objectClass(nullptr); }));
}

// The objects form an ordered list that any structural set can hold. Here a preface stands in for
// them, and the test follows the list through appending, removal and refusal.
TEST(TopClasses, ApplicationPlugInObjectsAttachToAnySet)
{
    std::unique_ptr<Md::PartitionMetadata> m = metadata();
    S::Preface* preface = create<S::Preface>(*m, Kavrel::Metadata::Structural::StructuralMetadataKeys::preface());
    S::ApplicationPlugInObject* first = create<S::ApplicationPlugInObject>(*m, Kavrel::Metadata::Structural::StructuralMetadataKeys::applicationPlugInObject());
    S::ApplicationPlugInObject* second = create<S::ApplicationPlugInObject>(*m, Kavrel::Metadata::Structural::StructuralMetadataKeys::applicationPlugInObject());

    EXPECT_EQ(0u, preface->applicationPlugInObjectCount());
    preface->appendApplicationPlugInObject(first);
    // Appending null is accepted and adds nothing: three calls lead to a count of 2, and second
    // ends up at index 1.
    preface->appendApplicationPlugInObject(nullptr);
    preface->appendApplicationPlugInObject(second);
    ASSERT_EQ(2u, preface->applicationPlugInObjectCount());
    EXPECT_EQ(first, preface->applicationPlugInObject(0));
    EXPECT_EQ(second, preface->applicationPlugInObject(1));
    // Removing index 0 moves the later entries down by one, so second is now found at 0.
    preface->removeApplicationPlugInObject(0);
    ASSERT_EQ(1u, preface->applicationPlugInObjectCount());
    EXPECT_EQ(second, preface->applicationPlugInObject(0));
    // One entry is left, so index 1, equal to the count, is the first one out of range.
    EXPECT_EQ("Index out of bounds",
              messageOf<Kavrel::Exceptions::IndexOutOfBounds>([&] { preface->removeApplicationPlugInObject(1); }));

    std::unique_ptr<Md::PartitionMetadata> otherMetadata = metadata();
    S::ApplicationPlugInObject* stranger =
        create<S::ApplicationPlugInObject>(*otherMetadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::applicationPlugInObject());
    // The condition in this message names other variables than the one in sameOwner, so that
    // constant would not match here.
    EXPECT_EQ("parent -> owner () == metadataSet -> owner (): \"Both metadata sets must have the same owner\"",
              messageOf<Kavrel::Exceptions::Assertion>([&] { preface->appendApplicationPlugInObject(stranger); }));
    // The refused object was not added, so the count is unchanged.
    EXPECT_EQ(1u, preface->applicationPlugInObjectCount());
}

TEST(TopClasses, ApplicationObjectsKeepTheirBaseClassAndIDs)
{
    std::unique_ptr<Md::PartitionMetadata> m = metadata();
    S::ApplicationPlugInObject* plugIn = create<S::ApplicationPlugInObject>(*m, Kavrel::Metadata::Structural::StructuralMetadataKeys::applicationPlugInObject());
    S::ApplicationReferencedObject* referenced =
        create<S::ApplicationReferencedObject>(*m, Kavrel::Metadata::Structural::StructuralMetadataKeys::applicationReferencedObject());
    T::UniversalLabel const base = Kavrel::Metadata::Structural::StructuralMetadataULs::trackID();
    T::UUID const instance = uuid(8);
    // Both classes are handled through their common base, so one loop covers the base class
    // property for the two of them.
    S::ApplicationObject* objects[] = {plugIn, referenced};
    for (S::ApplicationObject* object : objects)
    {
        EXPECT_EQ(nullptr, object->baseClass());
        object->baseClass(&base);
        ASSERT_NE(nullptr, object->baseClass());
        EXPECT_EQ(base, *object->baseClass());
    }
    // The plug-in holds its instance ID and the referenced object repeats it as a link. Both sides
    // get the same UUID through accessors with different names.
    plugIn->applicationPlugInInstanceID(&instance);
    referenced->linkedApplicationPlugInInstanceID(&instance);
    EXPECT_EQ(instance, *plugIn->applicationPlugInInstanceID());
    EXPECT_EQ(instance, *referenced->linkedApplicationPlugInInstanceID());
}

namespace
{

// Derives from the general visitor and not from the structural one, so it knows no class below
// MetadataSet.
struct PlainVisitor : Md::Visitors::MetadataSetVisitor
{
    // Holds the address of the visited set, so the test can check identity. It stays null if
    // accept never calls visit.
    Md::MetadataSet const* visited = nullptr;
    void visit(Md::MetadataSet const& set) override { visited = &set; }
};

} // namespace

TEST(TopClasses, APlainVisitorSeesAStructuralSetAsASet)
{
    std::unique_ptr<Md::PartitionMetadata> m = metadata();
    S::Preface* preface = create<S::Preface>(*m, Kavrel::Metadata::Structural::StructuralMetadataKeys::preface());
    PlainVisitor visitor;
    // Called through a pointer to const, since this visitor takes const sets. The call is virtual,
    // so the Preface still decides how it is visited.
    static_cast<Md::MetadataSet const*>(preface)->accept(visitor);
    EXPECT_EQ(preface, visitor.visited);
}
