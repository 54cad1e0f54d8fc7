/*
 * Checks that the element factory makes an element of the class its meta-element calls for. The
 * expected kind comes from casts on the meta-element, the actual one from a visitor that the
 * finished element accepts, and the two are compared as text. The standard dictionary supplies the
 * broad run, while the small schema of the fixtures supplies attributes for the refused
 * constructions and the visitor tests. Those visitor tests check that a typed visitor yields a
 * pointer when the visited object has the wanted class, and null otherwise.
 */
#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/MetaMetadata/MetaCollection.h>
#include <Kavrel/MetaMetadata/MetaReferenceCollection.h>
#include <Kavrel/MetaMetadata/MetaReferenceElement.h>
#include <Kavrel/MetaMetadata/MisplacedAttribute.h>
#include <Kavrel/MetaMetadata/UnknownAttribute.h>
#include <Kavrel/MetaMetadata/Visitors/GetMetaElementVisitor.h>
#include <Kavrel/Metadata/ArrayElement.h>
#include <Kavrel/Metadata/ArrayReferenceElement.h>
#include <Kavrel/Metadata/BatchElement.h>
#include <Kavrel/Metadata/BatchReferenceElement.h>
#include <Kavrel/Metadata/ElementFactory.h>
#include <Kavrel/Metadata/ReferenceElement.h>
#include <Kavrel/Metadata/SimpleElement.h>
#include <Kavrel/Metadata/Visitors/GetElementVisitor.h>

#include "ElementFixtures.h"
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <gtest/gtest.h>

using namespace Kavrel;
using namespace ElementFixtures;
using ByteFixtures::messageOf;

namespace
{

/// The class of an element, as the visitor tells it.
class KindOf : public Md::Visitors::ElementVisitor
{
public:
    // These texts have to match the ones expectedKind returns letter for letter, because the tests
    // compare the two strings. If no overload were reached, kind would stay empty and match none
    // of them.
    void visit(Md::SimpleElement const&) override { kind = "simple"; }
    void visit(Md::ArrayElement const&) override { kind = "array"; }
    void visit(Md::BatchElement const&) override { kind = "batch"; }
    void visit(Md::ReferenceElement const&) override { kind = "reference"; }
    void visit(Md::ArrayReferenceElement const&) override { kind = "array of references"; }
    void visit(Md::BatchReferenceElement const&) override { kind = "batch of references"; }
    std::string kind;
};

std::string kindOf(Md::Element const& element)
{
    KindOf visitor;
    element.accept(visitor);
    return visitor.kind;
}

/// The element kind a meta-element describes, from its class and types.
std::string expectedKind(MM::MetaElement const& element)
{
    bool const array = element.dataType() == Id::ARRAY;
    // The class tells references from plain values, and the data type then tells array from batch.
    // In the fixture schema CHILDREN is a MetaReferenceCollection of type ARRAY, giving "array of
    // references", while FRIENDS has type BATCH, giving "batch of references".
    if (dynamic_cast<MM::MetaReferenceCollection const*>(&element) != nullptr)
        return array ? "array of references" : "batch of references";
    if (dynamic_cast<MM::MetaCollection const*>(&element) != nullptr)
        return array ? "array" : "batch";
    if (dynamic_cast<MM::MetaReferenceElement const*>(&element) != nullptr)
        return "reference";
    return "simple";
}

std::string nameOf(MM::MetaElement const& element)
{
    // Each wide character is narrowed by itself, which keeps ASCII names readable. The result only
    // labels failure messages, so no check depends on it.
    std::wstring const name = element.getProperty(L"name");
    return std::string(name.begin(), name.end());
}

TEST(ElementFactory, EveryStandardPropertyGetsTheKindItsMetaElementDescribes)
{
    SharedPtr<MM::Dictionary> const dictionary = Kavrel::MetaMetadata::standardDictionary();
    Md::MetadataSet set(Kavrel::Metadata::Structural::StructuralMetadataKeys::preface(), nullptr, nullptr);
    for (auto it = dictionary->metaElementBegin(); it != dictionary->metaElementEnd(); ++it)
    {
        MM::MetaElement const* metaElement = it->second;
        SharedPtr<MM::MetaAttribute> attribute(
            new MM::MetaAttribute(*metaElement, MM::AttributeRequiredStatus::STATUS_OPTIONAL, nullptr, nullptr));
        // The factory hands back a raw pointer that the caller owns. The element refers to set,
        // which is declared earlier and so outlives it.
        std::unique_ptr<Md::Element> made(Md::ElementFactory::create(attribute, set));
        EXPECT_EQ(expectedKind(*metaElement), kindOf(*made)) << nameOf(*metaElement);
        EXPECT_TRUE(made->empty()) << nameOf(*metaElement);
        EXPECT_EQ(attribute.get(), made->metaAttribute().get());
        EXPECT_EQ(&set, &made->metadataSet());

        // A misplaced attribute still carries its meta-element, so the kind has to come out the
        // same as for the regular attribute above. Only the attribute class differs between the
        // two calls.
        SharedPtr<MM::AbstractMetaAttribute const> misplaced(new MM::MisplacedAttribute(*metaElement));
        std::unique_ptr<Md::Element> invalid(Md::ElementFactory::create(misplaced, set));
        EXPECT_EQ(expectedKind(*metaElement), kindOf(*invalid)) << nameOf(*metaElement);
    }
}

TEST(ElementFactory, AnUnknownOrMissingAttributeGivesASimpleElement)
{
    Md::MetadataSet set(holderKey(), nullptr, nullptr);
    // An unknown attribute is built from a tag and a reason, without a meta-element to derive a
    // kind from, so the factory falls back to a simple element.
    SharedPtr<MM::AbstractMetaAttribute const> unknown(
        new MM::UnknownAttribute(tag(COUNT), MM::UnknownAttribute::REASON_INVALID_VALUE));
    EXPECT_EQ("simple", kindOf(*std::unique_ptr<Md::Element>(Md::ElementFactory::create(unknown, set))));
    EXPECT_EQ("simple", kindOf(*std::unique_ptr<Md::Element>(
                            Md::ElementFactory::create(SharedPtr<MM::AbstractMetaAttribute const>(), set))));
    // An empty pointer typed as MetaAttribute fails an assertion, whereas the empty
    // AbstractMetaAttribute pointer above gives a simple element. The static type of the pointer
    // picks the create overload, so changing it changes the result.
    EXPECT_EQ(L"px_ != 0", messageOf<Exceptions::Assertion>(
                               [&] { Md::ElementFactory::create(SharedPtr<MM::MetaAttribute>(), set); }));
}

TEST(ElementFactory, AMetaElementOfTheWrongClassForItsElementIsRefused)
{
    Md::MetadataSet set(holderKey(), nullptr, nullptr);
    SharedPtr<MM::Dictionary> dictionary = buildSchema();
    SharedPtr<MM::AbstractMetaAttribute const> simple(attributeOf(dictionary, COUNT));
    SharedPtr<MM::AbstractMetaAttribute const> references(attributeOf(dictionary, CHILDREN));
    // The constructors are called directly here, past the factory's choice of class. COUNT is
    // described by a MetaSimpleElement, which holds no reference targets, so a ReferenceElement
    // cannot be built on it even without a value.
    EXPECT_EQ(L"metaRefHolder!=0", messageOf<Exceptions::Assertion>([&] { Md::ReferenceElement(nullptr, simple, set); }));
    EXPECT_EQ(L"metaValueHolder!=0",
              messageOf<Exceptions::Assertion>([&] { Md::ArrayElement(nullptr, references, set); }));
}

TEST(ElementVisitors, GetElementVisitorIsACheckedDowncast)
{
    SharedPtr<MM::Dictionary> dictionary = buildSchema();
    std::unique_ptr<Md::MetadataSet> set = makeSet(*dictionary, holderKey(), nullptr, 0);
    // STRONG is a ReferenceElement, so this visitor finds no match and its pointer stays null
    // instead of pointing to an object of the wrong class.
    Md::Visitors::GetElementVisitor<Md::SimpleElement> simple;
    set->find(label(STRONG))->accept(simple);
    EXPECT_EQ(nullptr, simple.get());
    Md::Visitors::GetElementVisitor<Md::ReferenceElement> reference;
    static_cast<Md::MetadataSet const&>(*set).find(label(STRONG))->accept(reference);
    EXPECT_EQ(set->find(label(STRONG)), reference.get());
    Md::Visitors::GetNonConstElementVisitor<Md::BatchReferenceElement> batch;
    set->find(label(FRIENDS))->accept(batch);
    EXPECT_EQ(set->find(label(FRIENDS)), batch.get());
}

TEST(MetaElementVisitors, ForwardingReachesTheParts)
{
    SharedPtr<MM::Dictionary> dictionary = buildSchema();
    struct Case
    {
        Property property;
        bool collection;
        bool referenceCollection;
        bool referenceHolder;
    };
    // The flags follow from the class buildSchema gives each property. STRONG holds reference
    // targets without being a collection, VALUES is a collection without targets, and CHILDREN is
    // both, so it must answer to all three visitors.
    Case const cases[] = {
        {COUNT, false, false, false},  {STRONG, false, false, true},  {VALUES, true, false, false},
        {LABELS, true, false, false}, {CHILDREN, true, true, true}, {FRIENDS, true, true, true},
    };
    for (Case const& c : cases)
    {
        MM::MetaElement const& element = *dictionary->findMetaElement(label(c.property));
        // The visitors are made anew for each case, so a pointer left from an earlier element
        // cannot pass for a match.
        MM::Visitors::GetMetaElementVisitor<MM::MetaCollectionElement> collection;
        MM::Visitors::GetMetaElementVisitor<MM::MetaReferenceCollection> referenceCollection;
        MM::Visitors::GetMetaElementVisitor<MM::MetaReferenceHolder> holder;
        element.accept(collection);
        element.accept(referenceCollection);
        element.accept(holder);
        EXPECT_EQ(c.collection, collection.get() != nullptr) << c.property;
        EXPECT_EQ(c.referenceCollection, referenceCollection.get() != nullptr) << c.property;
        EXPECT_EQ(c.referenceHolder, holder.get() != nullptr) << c.property;
        if (c.collection)
        {
            // The cast gives both sides the same static type. A base part may lie at another
            // address than the MetaElement itself, so the pointers are compared as
            // MetaCollectionElement.
            EXPECT_EQ(dynamic_cast<MM::MetaCollectionElement const*>(&element), collection.get());
        }
    }
}

} // namespace
