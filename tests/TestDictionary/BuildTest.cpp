// The meta-dictionary built from the structural table: every property is a
// meta-element of the kind and types the structural accessors expect, every
// set class is found by its key with one meta-attribute per property
// (inherited ones included), and every static tag resolves both ways.

#include <Kavrel/KLV/Key.h>
#include <Kavrel/MetaMetadata/Dictionary.h>
#include <Kavrel/MetaMetadata/MetaAttribute.h>
#include <Kavrel/MetaMetadata/MetaCollection.h>
#include <Kavrel/MetaMetadata/MetaCollectionElement.h>
#include <Kavrel/MetaMetadata/MetaMetadataSet.h>
#include <Kavrel/MetaMetadata/MetaReferenceCollection.h>
#include <Kavrel/MetaMetadata/MetaReferenceElement.h>
#include <Kavrel/MetaMetadata/MetaSimpleElement.h>
#include <Kavrel/Types/SimpleDataType.h>

#include "StructuralDictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

using namespace Kavrel;
using namespace StructuralDictionary;
namespace Id = Types::Identifiers;
namespace MM = MetaMetadata;

namespace
{

typedef Property P;
typedef SetClass C;

// Builds a dictionary of its own for each test and looks things up by table row. Both lookups turn
// a missing entry into an exception, which gtest reports as a failure of that test; the references
// they return point into dictionary_ and last as long as the fixture.
class TestDictionaryBuild : public ::testing::Test
{
protected:
    TestDictionaryBuild() : dictionary_(build()) {}

    // Goes from the property to its label and from there to the element. The exception names the
    // table row's function, so a failure inside a loop over the table says which one is missing.
    MM::MetaElement const& element(Property property) const
    {
        MM::MetaElement const* found = dictionary_->findMetaElement(label(property));
        if (found == nullptr)
            throw std::runtime_error(std::string("no meta-element ") + row(property).function);
        return *found;
    }

    MM::MetaMetadataSet const& setClass(SetClass setClass) const
    {
        MM::MetaMetadataSet const* found = dictionary_->find(key(setClass));
        if (found == nullptr)
            throw std::runtime_error(std::string("no set class ") + row(setClass).function);
        return *found;
    }

    Templates::SharedPtr<MM::Dictionary> dictionary_;
};

// The keys of the set classes an element may refer to. Single references and reference collections
// each have their own accessor, so both types are tried; an element of another kind gives an empty
// list.
std::vector<KLV::Key> allowedKeys(MM::MetaElement const& element)
{
    if (MM::MetaReferenceElement const* reference = dynamic_cast<MM::MetaReferenceElement const*>(&element))
        return reference->allowedMetadataSets();
    if (MM::MetaReferenceCollection const* collection = dynamic_cast<MM::MetaReferenceCollection const*>(&element))
        return collection->allowedMetadataSets();
    return std::vector<KLV::Key>();
}

TEST_F(TestDictionaryBuild, EveryPropertyIsAMetaElementWithItsName)
{
    // A matching number, together with the lookup of each row below, shows that the dictionary
    // holds the table's elements and no others.
    std::size_t count = 0;
    for (auto it = dictionary_->metaElementBegin(); it != dictionary_->metaElementEnd(); ++it)
        ++count;
    EXPECT_EQ(count, propertyCount);
    for (PropertyRow const& row : properties())
    {
        SCOPED_TRACE(row.function);
        MM::MetaElement const& found = element(row.id);
        EXPECT_EQ(found.universalLabel(), label(row.id));
        // For a collection this is the type of the container, such as ARRAY or BATCH; the type of
        // its items is checked as the sub type further down.
        EXPECT_EQ(found.dataType(), row.type);
        EXPECT_EQ(std::wstring(found.getProperty(L"name")), row.name);
        // Null for an element that is no collection. Sub type and size limits are read from
        // collections, so the null decides which checks follow the switch.
        MM::MetaCollectionElement const* collection = dynamic_cast<MM::MetaCollectionElement const*>(&found);
        switch (row.kind)
        {
        case ElementKind::Simple:
            EXPECT_NE(dynamic_cast<MM::MetaSimpleElement const*>(&found), nullptr);
            break;
        case ElementKind::Reference:
            EXPECT_NE(dynamic_cast<MM::MetaReferenceElement const*>(&found), nullptr);
            break;
        case ElementKind::Collection:
            EXPECT_NE(dynamic_cast<MM::MetaCollection const*>(&found), nullptr);
            break;
        case ElementKind::ReferenceCollection:
            EXPECT_NE(dynamic_cast<MM::MetaReferenceCollection const*>(&found), nullptr);
            break;
        }
        if (collection != nullptr)
        {
            EXPECT_EQ(collection->dataSubType(), row.subType);
            EXPECT_EQ(collection->collectionSizeLimits(), MM::MetaCollectionElement::CollectionSizeLimits());
        }
        else
        {
            // A row that is no collection must say so with UNKNOWN, or the table would promise an
            // item type that the element cannot report.
            EXPECT_EQ(row.subType, Id::UNKNOWN);
        }
        std::vector<KLV::Key> const allowed = allowedKeys(found);
        EXPECT_EQ(allowed, targetKeys(row.id));
        bool const refers = row.kind == ElementKind::Reference || row.kind == ElementKind::ReferenceCollection;
        // The list is empty exactly when the element is not a reference. A reference to classes
        // outside the table, such as dmFramework, must therefore still have keys.
        EXPECT_EQ(allowed.empty(), !refers);
    }
}

// What the structural accessors read each collection and reference as: the
// element kind, the collection and item types, and the concrete classes a
// reference names. Every property not listed here is a simple value.
TEST_F(TestDictionaryBuild, CollectionsAndReferencesAreWhatTheAccessorsExpect)
{
    // Expected shape of one property: type is the container or reference type, subType the item
    // type of a collection and UNKNOWN for a single reference, and targets the classes it may
    // name.
    struct Case
    {
        Property property;
        ElementKind kind;
        Id::Identifier type;
        Id::Identifier subType;
        std::vector<SetClass> targets;
    };
    std::vector<SetClass> const packages = {C::materialPackage, C::sourcePackage};
    // Allowed for both `descriptor` and `subDescriptorUIDs`; the physical descriptor added below
    // is a target of `descriptor` alone.
    std::vector<SetClass> const fileDescriptors = {
        C::fileDescriptor,          C::genericPictureEssenceDescriptor, C::cdciEssenceDescriptor,
        C::rgbaEssenceDescriptor,   C::mpeg2VideoDescriptor,            C::genericSoundEssenceDescriptor,
        C::waveAudioEssenceDescriptor, C::aes3AudioEssenceDescriptor,   C::mpegAudioDescriptor,
        C::genericDataEssenceDescriptor, C::ancPacketsDescriptor,       C::vbiDataDescriptor,
        C::multipleDescriptor,      C::smpte331MTimeDateItemDescriptor};
    std::vector<SetClass> descriptors = fileDescriptors;
    descriptors.push_back(C::waveAudioPhysicalDescriptor);
    ElementKind const R = ElementKind::Reference;
    ElementKind const V = ElementKind::Collection;
    ElementKind const RV = ElementKind::ReferenceCollection;
    // Empty targets mean two things here. A plain collection such as dmSchemes refers to nothing,
    // while dmFramework and contextHolder refer to classes outside the SetClass list; their keys
    // are checked in the next test.
    std::vector<Case> const cases = {
        {P::applicationPlugInBatch, RV, Id::BATCH, Id::STRONG_REFERENCE, {C::applicationPlugInObject}},
        {P::primaryPackage, R, Id::WEAK_REFERENCE, Id::UNKNOWN, packages},
        {P::contentStorage, R, Id::STRONG_REFERENCE, Id::UNKNOWN, {C::contentStorage}},
        {P::identificationList, RV, Id::ARRAY, Id::STRONG_REFERENCE, {C::identification}},
        {P::essenceContainers, V, Id::BATCH, Id::UL, {}},
        {P::dmSchemes, V, Id::BATCH, Id::UL, {}},
        {P::applicationSchemesBatch, V, Id::BATCH, Id::UL, {}},
        {P::packages, RV, Id::BATCH, Id::STRONG_REFERENCE, packages},
        {P::essenceContainerData, RV, Id::BATCH, Id::STRONG_REFERENCE, {C::essenceContainerData}},
        {P::tracks, RV, Id::ARRAY, Id::STRONG_REFERENCE, {C::timelineTrack, C::eventTrack, C::staticTrack}},
        {P::locators, RV, Id::ARRAY, Id::STRONG_REFERENCE, {C::networkLocator, C::textLocator}},
        {P::subDescriptors, RV, Id::ARRAY, Id::STRONG_REFERENCE,
         {C::avcSubDescriptor, C::jpeg2000PictureSubDescriptor}},
        {P::sequence, R, Id::STRONG_REFERENCE, Id::UNKNOWN, {C::sequence}},
        {P::structuralComponents, RV, Id::ARRAY, Id::STRONG_REFERENCE,
         {C::sourceClip, C::dmSourceClip, C::fillerObject, C::timecodeComponent, C::dmSegment}},
        {P::dmSegmentTrackIDs, V, Id::BATCH, Id::UINT32, {}},
        {P::dmFramework, R, Id::STRONG_REFERENCE, Id::UNKNOWN, {}},
        {P::dmSourceClipTrackIDs, V, Id::BATCH, Id::UINT32, {}},
        {P::packageMarker, R, Id::STRONG_REFERENCE, Id::UNKNOWN, {C::packageMarkerObject}},
        {P::videoLineMap, V, Id::ARRAY, Id::INT32, {}},
        {P::channelStatusMode, V, Id::ARRAY, Id::UINT8, {}},
        {P::fixedChannelStatusData, V, Id::ARRAY, Id::DATA_STREAM, {}},
        {P::userDataMode, V, Id::ARRAY, Id::UINT8, {}},
        {P::fixedUserData, V, Id::ARRAY, Id::DATA_STREAM, {}},
        {P::unknownBWFChunks, RV, Id::ARRAY, Id::STRONG_REFERENCE, {C::unknownChunkSet}},
        {P::pictureComponentSizing, V, Id::ARRAY, Id::J2K_PICTURE_COMPONENT_TYPE, {}},
        {P::contextHolder, R, Id::STRONG_REFERENCE, Id::UNKNOWN, {}},
        {P::descriptor, R, Id::STRONG_REFERENCE, Id::UNKNOWN, descriptors},
        {P::subDescriptorUIDs, RV, Id::ARRAY, Id::STRONG_REFERENCE, fileDescriptors},
    };
    // Remembers what the cases above cover, so that the last loop can require Simple from each
    // remaining property. A new collection or reference must be added to the cases, or that loop
    // fails.
    std::set<Property> listed;
    for (Case const& c : cases)
    {
        PropertyRow const& r = row(c.property);
        SCOPED_TRACE(r.function);
        listed.insert(c.property);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.type, c.type);
        EXPECT_EQ(r.subType, c.subType);
        // Compared as sets, since the order of the targets does not matter here. A set swallows
        // duplicates, so the sizes are compared as well: {a, a, b} against {a, b} passes the first
        // check and fails the second.
        EXPECT_EQ(std::set<SetClass>(r.targets.begin(), r.targets.end()),
                  std::set<SetClass>(c.targets.begin(), c.targets.end()));
        EXPECT_EQ(r.targets.size(), c.targets.size());
    }
    for (PropertyRow const& r : properties())
        if (listed.count(r.id) == 0)
        {
            EXPECT_EQ(r.kind, ElementKind::Simple) << r.function;
        }
}

// The frameworks a DM segment names, and the context a cryptographic
// framework names, are classes outside the structural model.
TEST_F(TestDictionaryBuild, DescriptiveReferencesNameTheFrameworkKeys)
{
    std::vector<KLV::Key> const frameworks = allowedKeys(element(P::dmFramework));
    // An ASSERT, as the indexing below must not run on a shorter list.
    ASSERT_EQ(frameworks.size(), 4u);
    // The keys are written out instead of being taken from the structural table, so an error in
    // the table cannot confirm itself. The order matters too, as the list is compared by position.
    unsigned char const production[16] = {0x06, 0x0e, 0x2b, 0x34, 0x02, 0x53, 0x01, 0x01,
                                          0x0d, 0x01, 0x04, 0x01, 0x01, 0x01, 0x01, 0x00};
    unsigned char const clip[16] = {0x06, 0x0e, 0x2b, 0x34, 0x02, 0x53, 0x01, 0x01,
                                    0x0d, 0x01, 0x04, 0x01, 0x01, 0x01, 0x02, 0x00};
    unsigned char const scene[16] = {0x06, 0x0e, 0x2b, 0x34, 0x02, 0x53, 0x01, 0x01,
                                     0x0d, 0x01, 0x04, 0x01, 0x01, 0x01, 0x03, 0x00};
    unsigned char const cryptographic[16] = {0x06, 0x0e, 0x2b, 0x34, 0x02, 0x53, 0x01, 0x01,
                                             0x0d, 0x01, 0x04, 0x01, 0x02, 0x01, 0x00, 0x00};
    unsigned char const context[16] = {0x06, 0x0e, 0x2b, 0x34, 0x02, 0x53, 0x01, 0x01,
                                       0x0d, 0x01, 0x04, 0x01, 0x02, 0x02, 0x00, 0x00};
    EXPECT_EQ(frameworks[0], KLV::Key(production));
    EXPECT_EQ(frameworks[1], KLV::Key(clip));
    EXPECT_EQ(frameworks[2], KLV::Key(scene));
    EXPECT_EQ(frameworks[3], KLV::Key(cryptographic));
    std::vector<KLV::Key> const contexts = allowedKeys(element(P::contextHolder));
    ASSERT_EQ(contexts.size(), 1u);
    EXPECT_EQ(contexts[0], KLV::Key(context));
}

// Value types of simple properties whose width or class is easy to get
// wrong, as the structural accessors read them.
TEST_F(TestDictionaryBuild, SimpleValueTypesAreTheAccessorsTypes)
{
    struct Case
    {
        Property property;
        Id::Identifier type;
    };
    // Neighbours in meaning can differ in type, which is what the rows pin down: origin is a
    // POSITION but duration a LENGTH, storedF2Offset is an INT32 and paddingBits an INT16, and
    // frameLayout is a plain UINT8 while signalStandard has a type of its own.
    Case const cases[] = {
        {P::instanceUID, Id::UUID},
        {P::generationUID, Id::UUID},
        {P::objectClass, Id::UL},
        {P::lastModifiedDate, Id::TIMESTAMP_TYPE},
        {P::version, Id::VERSION_TYPE},
        {P::objectModelVersion, Id::UINT32},
        {P::productVersion, Id::PRODUCT_VERSION_TYPE},
        {P::companyName, Id::UTF16_CHAR_STRING},
        {P::packageUID, Id::UMID32},
        {P::linkedPackageUID, Id::UMID32},
        {P::sourcePackageID, Id::UMID32},
        {P::editRate, Id::RATIONAL},
        {P::origin, Id::POSITION},
        {P::duration, Id::LENGTH},
        {P::containerDuration, Id::LENGTH},
        {P::roundedTimecodeBase, Id::UINT16},
        {P::dropFrame, Id::BOOLEAN},
        {P::signalStandard, Id::SIGNAL_STANDARD},
        {P::frameLayout, Id::UINT8},
        {P::storedF2Offset, Id::INT32},
        {P::paddingBits, Id::INT16},
        {P::reversedByteOrder, Id::BOOLEAN},
        {P::scanningDirection, Id::ORIENTATION},
        {P::pixelLayout, Id::RGBA_LAYOUT},
        {P::palette, Id::DATA_VALUE},
        {P::audioRefLevel, Id::INT8},
        {P::dialNorm, Id::INT8},
        {P::lockedUnlocked, Id::BOOLEAN},
        {P::blockAlign, Id::UINT16},
        {P::sequenceOffset, Id::UINT8},
        {P::blockStartOffset, Id::UINT16},
        {P::maxGOP, Id::UINT16},
        {P::peakEnvelopeData, Id::DATA_STREAM},
        {P::rsiz, Id::UINT16},
        {P::codingStyleDefault, Id::J2K_CODING_STYLE_DEFAULT},
        {P::quantisationDefault, Id::J2K_QUANTISATION_DEFAULT},
        {P::chunckData, Id::DATA_STREAM},
    };
    for (Case const& c : cases)
    {
        // Read from the built element and not from the table row, so an error made while building
        // shows too.
        EXPECT_EQ(element(c.property).dataType(), c.type) << row(c.property).function;
    }
}

TEST_F(TestDictionaryBuild, EveryStaticTagResolvesBothWays)
{
    std::size_t rowsWithTags = 0;
    for (PropertyRow const& row : properties())
    {
        SCOPED_TRACE(row.function);
        // find is overloaded: a label gives its tag, a tag its label, a key its set class. Each
        // returns null when there is no entry.
        Types::LocalTag const* tag = dictionary_->find(label(row.id));
        // A static tag of 0 marks a property without one. The dictionary must then have no entry
        // for the label, instead of one with tag 0.
        if (row.staticTag == 0)
        {
            EXPECT_EQ(tag, nullptr);
            continue;
        }
        ++rowsWithTags;
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(*tag, staticTag(row.id));
        // Back from the tag to the label. Two properties sharing a tag would fail here, as one tag
        // can give back just one label.
        Types::UniversalLabel const* found = dictionary_->find(*tag);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(*found, label(row.id));
    }
    std::size_t entries = 0;
    for (auto it = dictionary_->localTag2ULBegin(); it != dictionary_->localTag2ULEnd(); ++it)
        ++entries;
    // Every row with a tag was found above, so equal numbers mean there are no further entries.
    EXPECT_EQ(entries, rowsWithTags);
}

TEST_F(TestDictionaryBuild, InstanceUIDIsTag3c0aWrittenByHand)
{
    // Tag and label are spelled out here, so this test holds the dictionary against something
    // other than the table it was built from.
    unsigned char const tagBytes[2] = {0x3c, 0x0a};
    unsigned char const labelBytes[16] = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x01,
                                          0x01, 0x01, 0x15, 0x02, 0x00, 0x00, 0x00, 0x00};
    Types::UniversalLabel const* found = dictionary_->find(Types::LocalTag(tagBytes));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, Types::UniversalLabel(labelBytes));
    EXPECT_EQ(std::wstring(dictionary_->findMetaElement(*found)->getProperty(L"name")), L"InstanceUID");
}

TEST_F(TestDictionaryBuild, EverySetClassIsFoundByItsKeyWithEveryMember)
{
    std::size_t count = 0;
    for (auto it = dictionary_->metaMetadataSetBegin(); it != dictionary_->metaMetadataSetEnd(); ++it)
        ++count;
    // As with the elements, equal numbers and a hit for each row leave no room for an extra class.
    EXPECT_EQ(count, setClassCount);
    for (SetClassRow const& row : setClasses())
    {
        SCOPED_TRACE(row.function);
        MM::MetaMetadataSet const& found = setClass(row.id);
        EXPECT_EQ(found.key(), key(row.id));
        EXPECT_EQ(std::wstring(found.getProperty(L"name")), row.name);
        // The number rules out attributes beyond the row's members, the loop below rules out
        // missing ones.
        EXPECT_EQ(found.metaAttributeCount(), row.members.size());
        for (Member const& member : row.members)
        {
            // Qualified because the loop variable `row` hides the function of that name.
            PropertyRow const& property = StructuralDictionary::row(member.property);
            SCOPED_TRACE(property.function);
            Templates::SharedPtr<MM::MetaAttribute> attribute = found.findMetaAttribute(label(member.property));
            ASSERT_NE(attribute.get(), nullptr);
            // The attribute is built on the dictionary's own element.
            EXPECT_EQ(&attribute->metaElement(), &element(member.property));
            // The status belongs to the member and not to the property: duration is best effort in
            // a sequence and optional in a DM segment.
            EXPECT_EQ(attribute->requiredStatus(), member.status);
            EXPECT_EQ(std::wstring(attribute->getProperty(L"RequiresSemanticsValidation")), L"");
            if (property.staticTag == 0)
            {
                EXPECT_EQ(attribute->staticLocalTag(), nullptr);
            }
            else
            {
                ASSERT_NE(attribute->staticLocalTag(), nullptr);
                EXPECT_EQ(*attribute->staticLocalTag(), staticTag(member.property));
            }
            // The cast gives null both for no value and for a value of another type. The empty
            // case therefore looks at the value itself, and the other case requires the cast to
            // succeed.
            Types::SimpleDataType const* distinguished =
                dynamic_cast<Types::SimpleDataType const*>(attribute->getDistinguishedValue());
            if (member.distinguishedValue.empty())
            {
                EXPECT_EQ(attribute->getDistinguishedValue(), nullptr);
            }
            else
            {
                ASSERT_NE(distinguished, nullptr);
                // The value is compared in its serialized bytes, the form in which the table holds
                // it.
                EXPECT_EQ(std::vector<unsigned char>(distinguished->rawBuffer(),
                                                     distinguished->rawBuffer() + distinguished->serializedSize()),
                          member.distinguishedValue);
            }
        }
    }
}

TEST_F(TestDictionaryBuild, EveryClassHasTheInterchangeObjectProperties)
{
    for (SetClassRow const& row : setClasses())
    {
        SCOPED_TRACE(row.function);
        MM::MetaMetadataSet const& found = setClass(row.id);
        Templates::SharedPtr<MM::MetaAttribute> instance = found.findMetaAttribute(label(P::instanceUID));
        ASSERT_NE(instance.get(), nullptr);
        EXPECT_EQ(instance->requiredStatus(), MM::AttributeRequiredStatus::STATUS_REQUIRED);
        // These three are optional in every class, whereas instanceUID above is required in every
        // class.
        for (Property optional : {P::generationUID, P::objectClass, P::applicationPlugInBatch})
        {
            Templates::SharedPtr<MM::MetaAttribute> attribute = found.findMetaAttribute(label(optional));
            ASSERT_NE(attribute.get(), nullptr);
            EXPECT_EQ(attribute->requiredStatus(), MM::AttributeRequiredStatus::STATUS_OPTIONAL);
        }
    }
}

// The properties of a class, without status or distinguished value. The result is a std::set
// because std::includes below needs sorted ranges.
std::set<Property> memberSet(SetClass setClass)
{
    std::set<Property> result;
    for (Member const& member : row(setClass).members)
        result.insert(member.property);
    return result;
}

// The model has no inheritance, so each class repeats what its SMPTE parent
// has: a class holds every property of its parent, and the classes of one
// parent that add nothing hold exactly the same.
TEST_F(TestDictionaryBuild, ClassesRepeatTheirParentsProperties)
{
    // One step of the parent chain. Longer chains follow from the steps: mpeg2VideoDescriptor
    // holds what cdciEssenceDescriptor holds, that one what genericPictureEssenceDescriptor holds,
    // and so on up to fileDescriptor.
    struct Case
    {
        SetClass child;
        SetClass parent;
    };
    Case const cases[] = {
        {C::genericPictureEssenceDescriptor, C::fileDescriptor},
        {C::cdciEssenceDescriptor, C::genericPictureEssenceDescriptor},
        {C::rgbaEssenceDescriptor, C::genericPictureEssenceDescriptor},
        {C::mpeg2VideoDescriptor, C::cdciEssenceDescriptor},
        {C::genericSoundEssenceDescriptor, C::fileDescriptor},
        {C::waveAudioEssenceDescriptor, C::genericSoundEssenceDescriptor},
        {C::aes3AudioEssenceDescriptor, C::waveAudioEssenceDescriptor},
        {C::mpegAudioDescriptor, C::genericSoundEssenceDescriptor},
        {C::genericDataEssenceDescriptor, C::fileDescriptor},
        {C::multipleDescriptor, C::fileDescriptor},
        {C::smpte331MTimeDateItemDescriptor, C::fileDescriptor},
        {C::dmSourceClip, C::sourceClip},
        {C::sourceClip, C::fillerObject},
        {C::timecodeComponent, C::fillerObject},
        {C::dmSegment, C::fillerObject},
        {C::timelineTrack, C::staticTrack},
        {C::eventTrack, C::staticTrack},
    };
    for (Case const& c : cases)
    {
        std::set<Property> const child = memberSet(c.child);
        std::set<Property> const parent = memberSet(c.parent);
        // True if each parent property is also in the child; the child may have more. Status is
        // not compared, so a child may be stricter or looser than its parent.
        EXPECT_TRUE(std::includes(child.begin(), child.end(), parent.begin(), parent.end()))
            << row(c.child).function << " lacks properties of " << row(c.parent).function;
    }
    // These add nothing of their own, so the sets must be equal and not just contained.
    EXPECT_EQ(memberSet(C::ancPacketsDescriptor), memberSet(C::genericDataEssenceDescriptor));
    EXPECT_EQ(memberSet(C::vbiDataDescriptor), memberSet(C::genericDataEssenceDescriptor));
    std::set<Property> material = memberSet(C::materialPackage);
    std::set<Property> source = memberSet(C::sourcePackage);
    // With packageMarker taken from one and descriptor from the other, the two package classes
    // must agree on all that is left.
    material.erase(P::packageMarker);
    source.erase(P::descriptor);
    EXPECT_EQ(material, source);
    // Not among the cases above as a child of fileDescriptor: it has locators but must not have a
    // sample rate.
    std::set<Property> const physical = memberSet(C::waveAudioPhysicalDescriptor);
    EXPECT_EQ(physical.count(P::locators), 1u);
    EXPECT_EQ(physical.count(P::sampleRate), 0u);
}

// Durations a writer of an open header cannot know yet are best effort, with
// -1 as the value that stands for "not yet known"; a DM segment may have none.
TEST_F(TestDictionaryBuild, ComponentDurationsAreBestEffortWithMinusOne)
{
    for (SetClass c : {C::sequence, C::sourceClip, C::dmSourceClip, C::fillerObject, C::timecodeComponent})
    {
        SCOPED_TRACE(row(c).function);
        Templates::SharedPtr<MM::MetaAttribute> duration = setClass(c).findMetaAttribute(label(P::duration));
        ASSERT_NE(duration.get(), nullptr);
        EXPECT_EQ(duration->requiredStatus(), MM::AttributeRequiredStatus::STATUS_BEST_EFFORT);
        Types::SimpleDataType const* marker =
            dynamic_cast<Types::SimpleDataType const*>(duration->getDistinguishedValue());
        ASSERT_NE(marker, nullptr);
        // Checked first, and with ASSERT, because the next check reads eight bytes from the
        // buffer.
        ASSERT_EQ(marker->serializedSize(), 8);
        // Eight bytes of 0xff are -1 as a 64-bit two's complement number, in either byte order.
        EXPECT_TRUE(std::all_of(marker->rawBuffer(), marker->rawBuffer() + 8,
                                [](unsigned char b) { return b == 0xff; }));
    }
    // Here a missing duration is simply left out, so the attribute is optional and needs no value
    // that stands for unknown.
    Templates::SharedPtr<MM::MetaAttribute> segment = setClass(C::dmSegment).findMetaAttribute(label(P::duration));
    ASSERT_NE(segment.get(), nullptr);
    EXPECT_EQ(segment->requiredStatus(), MM::AttributeRequiredStatus::STATUS_OPTIONAL);
    EXPECT_EQ(segment->getDistinguishedValue(), nullptr);
}

// Two classes share one meta-element for a property they both have; their
// attributes are their own.
TEST_F(TestDictionaryBuild, ClassesShareElementsNotAttributes)
{
    Templates::SharedPtr<MM::MetaAttribute> a = setClass(C::sequence).findMetaAttribute(label(P::dataDefinition));
    Templates::SharedPtr<MM::MetaAttribute> b = setClass(C::sourceClip).findMetaAttribute(label(P::dataDefinition));
    ASSERT_NE(a.get(), nullptr);
    ASSERT_NE(b.get(), nullptr);
    // Two objects by address, built on one element by address. They still compare equal with ==,
    // which therefore does not tell which class an attribute belongs to.
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(&a->metaElement(), &b->metaElement());
    EXPECT_TRUE(*a == *b);
}

TEST_F(TestDictionaryBuild, AbsentKeysLabelsAndTagsAreNull)
{
    unsigned char const unknownKey[16] = {0x06, 0x0e, 0x2b, 0x34, 0x02, 0x53, 0x01, 0x01,
                                          0x0d, 0x01, 0x01, 0x01, 0x01, 0x01, 0x7f, 0x00};
    EXPECT_EQ(dictionary_->find(KLV::Key(unknownKey)), nullptr);
    // The preface key with another version byte is another key.
    Bytes16 preface = row(C::preface).key;
    // One byte is changed and the rest kept, so a lookup that ignored the version byte would find
    // the preface here and fail the test.
    preface[7] = 0x02;
    EXPECT_EQ(dictionary_->find(KLV::Key(preface.data())), nullptr);
    Bytes16 instance = row(P::instanceUID).label;
    // The same for labels: byte 7 must count in findMetaElement too.
    instance[7] = 0x02;
    EXPECT_EQ(dictionary_->findMetaElement(Types::UniversalLabel(instance.data())), nullptr);
    // A tag that no property in the table has as its static tag.
    unsigned char const dynamicTag[2] = {0x80, 0x00};
    EXPECT_EQ(dictionary_->find(Types::LocalTag(dynamicTag)), nullptr);
}

TEST_F(TestDictionaryBuild, PropertyLookupsFindByName)
{
    std::vector<MM::MetaElement const*> const byName = dictionary_->findMetaElementProperty(L"name", L"TrackID");
    ASSERT_EQ(byName.size(), 1u);
    // Compared by address: the search returns the dictionary's own elements and not copies.
    EXPECT_EQ(byName[0], &element(P::trackID));
    std::vector<MM::MetaMetadataSet const*> const classes =
        dictionary_->findMetaMetadataSetProperty(L"name", L"SourcePackage");
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(classes[0]->key(), key(C::sourcePackage));
    // Every attribute carries the validation property, so every class matches,
    // once however many attributes it has, in key order.
    std::vector<MM::MetaMetadataSet const*> const validated =
        dictionary_->findMetaMetadataSetWithMetaAtributeProperty(L"RequiresSemanticsValidation", L"");
    ASSERT_EQ(validated.size(), setClassCount);
    // Strictly rising keys also rule out duplicates, so a list as long as setClassCount holds each
    // class once.
    for (std::size_t i = 1; i < validated.size(); ++i)
    {
        EXPECT_TRUE(validated[i - 1]->key() < validated[i]->key());
    }
    EXPECT_TRUE(dictionary_->findMetaMetadataSetWithMetaAtributeProperty(L"RequiresSemanticsValidation", L"yes")
                    .empty());
}

TEST_F(TestDictionaryBuild, SharedDictionaryIsBuiltOnce)
{
    // shared() hands out one dictionary on both calls, while build() in the fixture makes a new
    // one. The last check shows that the two are separate objects.
    Templates::SharedPtr<MM::Dictionary> const& first = shared();
    EXPECT_EQ(first.get(), shared().get());
    ASSERT_NE(first.get(), nullptr);
    EXPECT_NE(first->find(key(C::preface)), nullptr);
    EXPECT_NE(first.get(), dictionary_.get());
}

} // namespace
