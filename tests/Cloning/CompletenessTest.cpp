// The completeness queries of a set and of a partition, and the partition
// status they give, over an Identification class whose properties carry
// chosen statuses, validation texts and distinguished values.

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/MetaMetadata/MetaAttribute.h>
#include <Kavrel/Metadata/Element.h>
#include <Kavrel/Metadata/PartitionMetadataHelpers.h>
#include <Kavrel/Metadata/Structural/Identification.h>
#include <Kavrel/Types/Timestamp.h>
#include <Kavrel/Types/UTF16String.h>
#include <Kavrel/Types/UUID.h>

#include <ByteFixtures.h>
#include <EditableMetadata.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include "EditableDictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace
{

namespace K = Kavrel;
namespace MM = Kavrel::MetaMetadata;
namespace S = Kavrel::Metadata::Structural;
using Property = Kavrel::Types::UniversalLabel;
using SetClass = Kavrel::KLV::Key;
typedef MM::AttributeRequiredStatus Status;

struct Facts
{
    Status::Status status;
    wchar_t const* validation;    // null: no "RequiresSemanticsValidation" at all
    wchar_t const* distinguished; // null: none
};

/// The dictionary with an Identification class whose every property is
/// optional and unvalidated but for the ones given.
K::Templates::SharedPtr<MM::Dictionary> dictionaryWith(std::map<Property, Facts> const& chosen,
                                                       bool withValidationProperty = true)
{
    K::Templates::SharedPtr<MM::Dictionary> dictionary = EditableDictionary::copy();
    K::KLV::Key const key = Kavrel::Metadata::Structural::StructuralMetadataKeys::identification();
    MM::MetaMetadataSet const* full = dictionary->find(key);
    MM::MetaMetadataSet changed(key);
    for (auto it = full->metaAttributesBegin(); it != full->metaAttributesEnd(); ++it)
    {
        Facts facts = {Status::STATUS_OPTIONAL, L"", nullptr};
        for (auto const& entry : chosen)
            if (entry.first == it->first)
                facts = entry.second;
        std::unique_ptr<K::Types::BaseType const> distinguished;
        if (facts.distinguished != nullptr)
            distinguished.reset(new K::Types::UTF16String(facts.distinguished));
        K::Templates::SharedPtr<MM::MetaAttribute> attribute(new MM::MetaAttribute(
            it->second->metaElement(), facts.status, std::move(distinguished), it->second->staticLocalTag()));
        if (withValidationProperty && facts.validation != nullptr)
            attribute->addProperty(L"RequiresSemanticsValidation", facts.validation);
        changed.addMetaAttribute(attribute);
    }
    dictionary->add(key, changed);
    return dictionary;
}

std::map<Property, Facts> const chosen = {
    {Kavrel::Metadata::Structural::StructuralMetadataULs::companyName(), {Status::STATUS_REQUIRED, L"", nullptr}},
    {Kavrel::Metadata::Structural::StructuralMetadataULs::productName(), {Status::STATUS_BEST_EFFORT, L"", L"unknown"}},
    {Kavrel::Metadata::Structural::StructuralMetadataULs::versionString(), {Status::STATUS_DECODER_REQUIRED, L"", nullptr}},
    {Kavrel::Metadata::Structural::StructuralMetadataULs::productUID(), {Status::STATUS_REQUIRED, L"check", nullptr}},
    {Kavrel::Metadata::Structural::StructuralMetadataULs::platform(), {Status::STATUS_BEST_EFFORT, L"check", L"unknown"}},
};

typedef void (K::Metadata::MetadataSet::*Query)(std::vector<K::Metadata::Element*>&) const;

std::vector<K::Types::UniversalLabel> labelsOf(std::vector<K::Metadata::Element*> const& elements)
{
    std::vector<K::Types::UniversalLabel> labels;
    for (K::Metadata::Element* element : elements)
        labels.push_back(
            dynamic_cast<MM::MetaAttribute const&>(*element->metaAttribute()).metaElement().universalLabel());
    return labels;
}

/// The labels of properties in label order, as the queries report them.
std::vector<K::Types::UniversalLabel> expected(std::vector<Property> properties)
{
    std::vector<K::Types::UniversalLabel> labels;
    for (Property property : properties)
        labels.push_back(property);
    std::sort(labels.begin(), labels.end());
    return labels;
}

struct QueryRow
{
    char const* name;
    Query query;
    std::vector<Property> whenEmpty;
    std::vector<Property> whenFilledWithMarkers;
};

std::vector<QueryRow> const queries = {
    {"openElements", &K::Metadata::MetadataSet::openElements, {Kavrel::Metadata::Structural::StructuralMetadataULs::companyName()}, {}},
    {"incompleteElements",
     &K::Metadata::MetadataSet::incompleteElements,
     {Kavrel::Metadata::Structural::StructuralMetadataULs::productName()},
     {Kavrel::Metadata::Structural::StructuralMetadataULs::productName()}},
    {"possiblyOpenElements",
     &K::Metadata::MetadataSet::possiblyOpenElements,
     {Kavrel::Metadata::Structural::StructuralMetadataULs::productUID(), Kavrel::Metadata::Structural::StructuralMetadataULs::platform()},
     {}},
    {"possiblyIncompleteElements", &K::Metadata::MetadataSet::possiblyIncompleteElements, {}, {Kavrel::Metadata::Structural::StructuralMetadataULs::platform()}},
    {"possiblyForbiddenElements",
     &K::Metadata::MetadataSet::possiblyForbiddenElements,
     {},
     {Kavrel::Metadata::Structural::StructuralMetadataULs::productUID(), Kavrel::Metadata::Structural::StructuralMetadataULs::platform()}},
    {"getSemanticsValidationElements",
     &K::Metadata::MetadataSet::getSemanticsValidationElements,
     {Kavrel::Metadata::Structural::StructuralMetadataULs::productUID(), Kavrel::Metadata::Structural::StructuralMetadataULs::platform()},
     {Kavrel::Metadata::Structural::StructuralMetadataULs::platform()}},
};

struct Fixture
{
    std::unique_ptr<K::Metadata::PartitionMetadata> metadata = EditableMetadata::metadata(dictionaryWith(chosen));
    S::Identification* identification =
        EditableMetadata::create<S::Identification>(*metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::identification());

    void fillWithMarkers()
    {
        K::Types::UTF16String const company(L"acme");
        K::Types::UTF16String const marker(L"unknown");
        unsigned char bytes[16] = {1, 2, 3};
        K::Types::UUID const product(bytes);
        identification->companyName(&company);
        identification->productName(&marker);
        identification->productUID(&product);
        identification->platform(&marker);
        identification->versionString(nullptr);
    }
};

TEST(Completeness, EachQueryFollowsItsTable)
{
    for (QueryRow const& row : queries)
    {
        Fixture fixture;
        std::vector<K::Metadata::Element*> found;
        (fixture.identification->*row.query)(found);
        EXPECT_EQ(labelsOf(found), expected(row.whenEmpty)) << row.name << " on the empty set";

        fixture.fillWithMarkers();
        found.clear();
        (fixture.identification->*row.query)(found);
        EXPECT_EQ(labelsOf(found), expected(row.whenFilledWithMarkers)) << row.name << " with the markers";
    }
}

TEST(Completeness, ABestEffortValueStopsBeingIncompleteOnceItIsNoMarker)
{
    Fixture fixture;
    fixture.fillWithMarkers();
    std::vector<K::Metadata::Element*> found;
    fixture.identification->incompleteElements(found);
    EXPECT_EQ(found.size(), 1u);
    found.clear();
    K::Types::UTF16String const real(L"acme tools");
    fixture.identification->productName(&real);
    fixture.identification->incompleteElements(found);
    EXPECT_TRUE(found.empty());
}

TEST(Completeness, AnEncoderRequiredValueIsOpenUntilGiven)
{
    std::unique_ptr<K::Metadata::PartitionMetadata> metadata = EditableMetadata::metadata(
        dictionaryWith({{Kavrel::Metadata::Structural::StructuralMetadataULs::modifiedDate(), {Status::STATUS_ENCODER_REQUIRED, L"", nullptr}},
                        {Kavrel::Metadata::Structural::StructuralMetadataULs::productName(), {Status::STATUS_DECODER_REQUIRED, L"", nullptr}}}));
    S::Identification* identification =
        EditableMetadata::create<S::Identification>(*metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::identification());
    std::vector<K::Metadata::Element*> found;
    identification->openElements(found);
    EXPECT_EQ(labelsOf(found), expected({Kavrel::Metadata::Structural::StructuralMetadataULs::modifiedDate()}));
    found.clear();
    identification->incompleteElements(found);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(K::Metadata::verifyPartitionMetadataStatus(*metadata, true),
              K::Packs::PartitionPack::PARTITION_OPEN_COMPLETE);

    K::Types::Timestamp const date(2024, 5, 6, 7, 8, 9, static_cast<unsigned short>(0));
    identification->modifiedDate(&date);
    found.clear();
    identification->openElements(found);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(K::Metadata::verifyPartitionMetadataStatus(*metadata, true),
              K::Packs::PartitionPack::PARTITION_CLOSED_COMPLETE);
}

TEST(Completeness, QueriesAppendAndPartitionsAskEverySet)
{
    Fixture fixture;
    EditableMetadata::create<S::Identification>(*fixture.metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::identification());
    std::vector<K::Metadata::Element*> found(1, nullptr);
    fixture.identification->openElements(found);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], nullptr);
    found.clear();
    fixture.metadata->openElements(found);
    EXPECT_EQ(found.size(), 2u);
    found.clear();
    fixture.metadata->possiblyOpenElements(found);
    EXPECT_EQ(found.size(), 4u);
    found.clear();
    fixture.metadata->incompleteElements(found);
    EXPECT_EQ(found.size(), 2u);
    found.clear();
    fixture.metadata->possiblyForbiddenElements(found);
    fixture.metadata->possiblyIncompleteElements(found);
    EXPECT_TRUE(found.empty());
    fixture.metadata->getSemanticsValidationElements(found);
    EXPECT_EQ(found.size(), 4u);
}

TEST(Completeness, InvalidElementsAreNeverReported)
{
    Fixture fixture;
    K::Templates::SharedPtr<MM::MetaAttribute> required =
        fixture.metadata->partitionDictionary()
            .dictionary()
            ->find(Kavrel::Metadata::Structural::StructuralMetadataKeys::identification())
            ->findMetaAttribute(Kavrel::Metadata::Structural::StructuralMetadataULs::companyName());
    fixture.identification->createInvalidElement(required);
    std::vector<K::Metadata::Element*> found;
    fixture.identification->openElements(found);
    EXPECT_EQ(found.size(), 1u);
}

TEST(Completeness, AnAttributeWithoutTheValidationPropertyFailsEveryQuery)
{
    std::unique_ptr<K::Metadata::PartitionMetadata> metadata =
        EditableMetadata::metadata(dictionaryWith(chosen, false));
    S::Identification* identification =
        EditableMetadata::create<S::Identification>(*metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::identification());
    for (QueryRow const& row : queries)
    {
        std::vector<K::Metadata::Element*> found;
        std::wstring const message =
            ByteFixtures::messageOf<K::Exceptions::NotFound>([&] { (identification->*row.query)(found); });
        EXPECT_EQ(message.rfind(L"Property not found: ", 0), 0u) << row.name;
    }
}

TEST(Completeness, PartitionStatusFollowsOpenAndIncompleteElements)
{
    typedef K::Packs::PartitionPack P;
    K::Types::UTF16String const company(L"acme");
    K::Types::UTF16String const product(L"tools");
    struct Case
    {
        K::Types::UTF16String const* company;
        K::Types::UTF16String const* product;
        P::PartitionStatus closed;
        P::PartitionStatus open;
    };
    Case const cases[] = {
        {nullptr, nullptr, P::PARTITION_OPEN_INCOMPLETE, P::PARTITION_OPEN_INCOMPLETE},
        {&company, nullptr, P::PARTITION_CLOSED_INCOMPLETE, P::PARTITION_OPEN_INCOMPLETE},
        {&company, &product, P::PARTITION_CLOSED_COMPLETE, P::PARTITION_OPEN_COMPLETE},
        // Open but not incomplete: open complete even when asked for closed.
        {nullptr, &product, P::PARTITION_OPEN_COMPLETE, P::PARTITION_OPEN_COMPLETE},
    };
    for (Case const& c : cases)
    {
        Fixture fixture;
        if (c.company != nullptr)
            fixture.identification->companyName(c.company);
        if (c.product != nullptr)
            fixture.identification->productName(c.product);
        EXPECT_EQ(K::Metadata::verifyPartitionMetadataStatus(*fixture.metadata, true), c.closed);
        EXPECT_EQ(K::Metadata::verifyPartitionMetadataStatus(*fixture.metadata, false), c.open);
    }
}

} // namespace
