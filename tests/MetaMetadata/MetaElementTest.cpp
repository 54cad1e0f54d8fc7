#include <Kavrel/Exceptions/InvalidMetaElement.h>
#include <Kavrel/MetaMetadata/MetaCollection.h>
#include <Kavrel/MetaMetadata/MetaReferenceCollection.h>
#include <Kavrel/MetaMetadata/MetaReferenceElement.h>
#include <Kavrel/MetaMetadata/MetaSimpleElement.h>
#include <Kavrel/MetaMetadata/Visitors/MetaElementVisitor.h>
#include <Kavrel/MetaMetadata/Visitors/NonConstMetaElementVisitor.h>

#include "ByteFixtures.h"
#include "MetaMetadataFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Kavrel;
using namespace Kavrel::MetaMetadata;
using namespace MetaMetadataFixtures;
using Limits = MetaCollectionElement::CollectionSizeLimits;
namespace Id = Kavrel::Types::Identifiers;

namespace
{

enum Kind
{
    SIMPLE,
    REFERENCE,
    COLLECTION,
    REFERENCE_COLLECTION
};

std::unique_ptr<MetaElement> make(Kind kind, Id::Identifier type, Id::Identifier subType, Limits limits)
{
    std::vector<KLV::Key> const keys{setKey(0x2f)};
    switch (kind)
    {
    case SIMPLE:
        return std::unique_ptr<MetaElement>(new MetaSimpleElement(label(1), type));
    case REFERENCE:
        return std::unique_ptr<MetaElement>(new MetaReferenceElement(label(1), keys, type));
    case COLLECTION:
        return std::unique_ptr<MetaElement>(new MetaCollection(label(1), limits, type, subType));
    case REFERENCE_COLLECTION:
        return std::unique_ptr<MetaElement>(new MetaReferenceCollection(label(1), limits, keys, type, subType));
    }
    return nullptr;
}

struct TypeCase
{
    Kind kind;
    Id::Identifier type;
    Id::Identifier subType;
    Limits limits;
    /// Empty: accepted.
    wchar_t const* message;
};

std::vector<TypeCase> const typeCases{
    {SIMPLE, Id::UUID, Id::UNKNOWN, Limits(), L""},
    {SIMPLE, Id::UNKNOWN, Id::UNKNOWN, Limits(), L""},
    {SIMPLE, Id::STRONG_REFERENCE, Id::UNKNOWN, Limits(),
     L"Tried to create a MetaSimpleElement with dataType: StrongReference"},
    {SIMPLE, Id::WEAK_REFERENCE, Id::UNKNOWN, Limits(),
     L"Tried to create a MetaSimpleElement with dataType: WeakReference"},
    {SIMPLE, Id::ARRAY, Id::UNKNOWN, Limits(), L"Tried to create a MetaSimpleElement with dataType: Array"},
    {SIMPLE, Id::BATCH, Id::UNKNOWN, Limits(), L"Tried to create a MetaSimpleElement with dataType: Batch"},
    {REFERENCE, Id::STRONG_REFERENCE, Id::UNKNOWN, Limits(), L""},
    {REFERENCE, Id::WEAK_REFERENCE, Id::UNKNOWN, Limits(), L""},
    {REFERENCE, Id::UUID, Id::UNKNOWN, Limits(), L"Tried to create a MetaReferenceElement with dataType: UUID"},
    {REFERENCE, Id::ARRAY, Id::STRONG_REFERENCE, Limits(),
     L"Tried to create a MetaReferenceElement with dataType: Array"},
    {COLLECTION, Id::ARRAY, Id::UL, Limits(), L""},
    {COLLECTION, Id::BATCH, Id::UINT32, Limits(4, 4), L""},
    {COLLECTION, Id::ARRAY, Id::WEAK_REFERENCE, Limits(),
     L"Tried to create a MetaCollection with dataSubType: WeakReference"},
    {COLLECTION, Id::BATCH, Id::STRONG_REFERENCE, Limits(),
     L"Tried to create a MetaCollection with dataSubType: StrongReference"},
    {COLLECTION, Id::ARRAY, Id::BATCH, Limits(), L"Tried to create a MetaCollection with dataSubType: Batch"},
    {COLLECTION, Id::UUID, Id::UL, Limits(),
     L"Tried to create a MetaCollectionElement derived class with dataType: UUID"},
    {COLLECTION, Id::ARRAY, Id::UL, Limits(5, 4),
     L"Tried to create a MetaCollectionElement derived class with invalid limits: [5;4]"},
    // The data type is checked before the limits, the limits before the item type.
    {COLLECTION, Id::INT8, Id::UL, Limits(5, 4),
     L"Tried to create a MetaCollectionElement derived class with dataType: Int8"},
    {COLLECTION, Id::BATCH, Id::ARRAY, Limits(1, 0),
     L"Tried to create a MetaCollectionElement derived class with invalid limits: [1;0]"},
    {REFERENCE_COLLECTION, Id::ARRAY, Id::WEAK_REFERENCE, Limits(), L""},
    {REFERENCE_COLLECTION, Id::BATCH, Id::STRONG_REFERENCE, Limits(0, 0xFFFFFFFFu), L""},
    {REFERENCE_COLLECTION, Id::STRONG_REFERENCE, Id::STRONG_REFERENCE, Limits(),
     L"Tried to create a MetaCollectionElement derived class with dataType: StrongReference"},
    {REFERENCE_COLLECTION, Id::BATCH, Id::UUID, Limits(),
     L"Tried to create a MetaReferenceCollection with dataType: UUID"},
    {REFERENCE_COLLECTION, Id::ARRAY, Id::STRONG_REFERENCE, Limits(5, 4),
     L"Tried to create a MetaCollectionElement derived class with invalid limits: [5;4]"},
    {REFERENCE_COLLECTION, Id::ARRAY, Id::STRONG_REFERENCE, Limits(0xFFFFFFFFu, 0xFFFFFFFEu),
     L"Tried to create a MetaCollectionElement derived class with invalid limits: [4294967295;4294967294]"},
};

} // namespace

TEST(MetaElement, ConstructorsCheckTheirTypes)
{
    for (TypeCase const& c : typeCases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " type " << c.type << " item " << c.subType);
        if (*c.message == L'\0')
        {
            std::unique_ptr<MetaElement> element = make(c.kind, c.type, c.subType, c.limits);
            EXPECT_EQ(c.type, element->dataType());
            EXPECT_TRUE(element->universalLabel() == label(1));
            if (MetaCollectionElement const* collection = dynamic_cast<MetaCollectionElement const*>(element.get()))
            {
                EXPECT_EQ(c.subType, collection->dataSubType());
                EXPECT_TRUE(collection->collectionSizeLimits() == c.limits);
            }
        }
        else
            EXPECT_EQ(std::wstring(c.message), ByteFixtures::messageOf<Exceptions::InvalidMetaElement>(
                                                   [&] { make(c.kind, c.type, c.subType, c.limits); }));
    }
}

TEST(MetaElement, RefusedAllowedValuesBelongToTheHalfBuiltElement)
{
    // Refused by the kind's own check: the holder had taken the values.
    ASSERT_EQ(0, CountedValue::alive);
    EXPECT_THROW(MetaSimpleElement(label(1), {new CountedValue(1), new CountedValue(2)}, Id::WEAK_REFERENCE),
                 Exceptions::InvalidMetaElement);
    EXPECT_EQ(0, CountedValue::alive);
    EXPECT_THROW(MetaCollection(label(1), Limits(), {new CountedValue(1)}, Id::ARRAY, Id::STRONG_REFERENCE),
                 Exceptions::InvalidMetaElement);
    EXPECT_EQ(0, CountedValue::alive);

    // Refused by the collection check, before the holder exists: the values
    // stay with the caller.
    std::vector<Types::BaseType*> values{new CountedValue(3)};
    EXPECT_THROW(MetaCollection(label(1), Limits(2, 1), values, Id::ARRAY, Id::UINT8), Exceptions::InvalidMetaElement);
    EXPECT_EQ(1, CountedValue::alive);
    delete values[0];
    EXPECT_EQ(0, CountedValue::alive);
}

TEST(MetaElement, DefaultLimitsAcceptAnyCount)
{
    Limits const any;
    EXPECT_EQ(0u, any.minimum());
    EXPECT_EQ(0xFFFFFFFFu, any.maximum());
    EXPECT_TRUE(any == Limits(0, 0xFFFFFFFFu));
    EXPECT_FALSE(any == Limits(0, 3));
    EXPECT_FALSE(Limits(1, 3) == Limits(0, 3));
}

TEST(MetaElement, AllowedSetKeysKeepOrderAndRepetitions)
{
    MetaReferenceElement element(label(2), {setKey(0x3b), setKey(0x2f), setKey(0x3b)}, Id::STRONG_REFERENCE);
    std::vector<KLV::Key> const expected{setKey(0x3b), setKey(0x2f), setKey(0x3b)};
    EXPECT_EQ(expected, element.allowedMetadataSets());
    element.addAllowedMetadataSet(setKey(0x2f));
    EXPECT_EQ(4u, element.allowedMetadataSets().size());
    EXPECT_TRUE(element.allowedMetadataSets()[3] == setKey(0x2f));

    MetaReferenceCollection none(label(3), Limits(), {}, Id::BATCH, Id::WEAK_REFERENCE);
    EXPECT_TRUE(none.allowedMetadataSets().empty());
}

TEST(MetaElement, EqualityFollowsTheTable)
{
    MetaSimpleElement plain(label(1), Id::UUID);
    MetaSimpleElement withValues(label(1), {new CountedValue(9)}, Id::UUID);
    EXPECT_TRUE(plain == withValues); // allowed values take no part
    EXPECT_TRUE(static_cast<MetaValueHolder const&>(plain) == static_cast<MetaValueHolder const&>(withValues));
    EXPECT_FALSE(plain == MetaSimpleElement(label(2), Id::UUID));
    EXPECT_FALSE(plain == MetaSimpleElement(label(1), Id::UL));
    MetaSimpleElement named(plain);
    named.addProperty(L"name", L"InstanceUID");
    EXPECT_FALSE(plain == named);
    EXPECT_TRUE(plain == plain);

    MetaCollection collection(label(4), Limits(0, 8), Id::BATCH, Id::UL);
    EXPECT_TRUE(collection == MetaCollection(label(4), Limits(0, 8), {new CountedValue(1)}, Id::BATCH, Id::UL));
    EXPECT_FALSE(collection == MetaCollection(label(4), Limits(0, 9), Id::BATCH, Id::UL));
    EXPECT_FALSE(collection == MetaCollection(label(4), Limits(0, 8), Id::BATCH, Id::UUID));
    EXPECT_FALSE(collection == MetaCollection(label(4), Limits(0, 8), Id::ARRAY, Id::UL));

    MetaReferenceElement reference(label(5), {setKey(1), setKey(2)}, Id::WEAK_REFERENCE);
    EXPECT_TRUE(reference == MetaReferenceElement(label(5), {setKey(1), setKey(2)}, Id::WEAK_REFERENCE));
    EXPECT_FALSE(reference == MetaReferenceElement(label(5), {setKey(2), setKey(1)}, Id::WEAK_REFERENCE));
    EXPECT_FALSE(reference == MetaReferenceElement(label(5), {setKey(1)}, Id::WEAK_REFERENCE));
    EXPECT_FALSE(reference == MetaReferenceElement(label(5), {setKey(1), setKey(2)}, Id::STRONG_REFERENCE));

    MetaReferenceCollection references(label(6), Limits(), {setKey(1)}, Id::ARRAY, Id::STRONG_REFERENCE);
    EXPECT_TRUE(references == MetaReferenceCollection(label(6), Limits(), {setKey(1)}, Id::ARRAY, Id::STRONG_REFERENCE));
    EXPECT_FALSE(references ==
                 MetaReferenceCollection(label(6), Limits(), {setKey(1, 2)}, Id::ARRAY, Id::STRONG_REFERENCE));
    EXPECT_FALSE(references == MetaReferenceCollection(label(6), Limits(1, 5), {setKey(1)}, Id::ARRAY,
                                                       Id::STRONG_REFERENCE));
    // Across kinds only the MetaElement part is compared.
    EXPECT_TRUE(static_cast<MetaElement const&>(references) ==
                static_cast<MetaElement const&>(MetaReferenceCollection(label(6), Limits(3, 3), {}, Id::ARRAY,
                                                                        Id::WEAK_REFERENCE)));
}

TEST(MetaElement, AssignmentCopiesEveryPart)
{
    MetaSimpleElement source(label(7), {new CountedValue(1), new CountedValue(2)}, Id::UINT8);
    source.addProperty(L"name", L"Kind");
    MetaSimpleElement target(label(8), Id::UTF16_CHAR_STRING);
    target.addProperty(L"other", L"x");
    target = source;
    EXPECT_TRUE(target.universalLabel() == label(7));
    EXPECT_EQ(Id::UINT8, target.dataType());
    EXPECT_EQ(std::wstring(L"Kind"), target.getProperty(L"name"));
    EXPECT_TRUE(target == source);
    EXPECT_EQ(source.enumeration(), target.enumeration());
    EXPECT_EQ(2, CountedValue::alive);
    MetaSimpleElement& self = target;
    target = self;
    EXPECT_EQ(2u, target.enumeration().size());

    MetaReferenceCollection referenceSource(label(9), Limits(1, 2), {setKey(3)}, Id::BATCH, Id::WEAK_REFERENCE);
    MetaReferenceCollection referenceTarget(label(10), Limits(), {}, Id::ARRAY, Id::STRONG_REFERENCE);
    referenceTarget = referenceSource;
    EXPECT_TRUE(referenceTarget == referenceSource);
    EXPECT_EQ(Id::WEAK_REFERENCE, referenceTarget.dataSubType());
    EXPECT_EQ(2u, referenceTarget.collectionSizeLimits().maximum());

    MetaCollection collectionTarget(label(11), Limits(), Id::ARRAY, Id::UL);
    collectionTarget = MetaCollection(label(12), Limits(0, 1), {new CountedValue(5)}, Id::BATCH, Id::UINT8);
    EXPECT_EQ(Id::BATCH, collectionTarget.dataType());
    ASSERT_EQ(1u, collectionTarget.enumeration().size());
    EXPECT_EQ(3, CountedValue::alive);
}

TEST(MetaElement, CopiesNeverDestroyAValueTwice)
{
    ASSERT_EQ(0, CountedValue::alive);
    {
        std::unique_ptr<MetaSimpleElement> source(
            new MetaSimpleElement(label(1), {new CountedValue(1), new CountedValue(2)}, Id::UINT8));
        MetaSimpleElement copy(*source);
        MetaSimpleElement assigned(label(2), {new CountedValue(3)}, Id::UINT8);
        assigned = *source; // lets go of its own value
        EXPECT_EQ(2, CountedValue::alive);
        source.reset();
        ASSERT_EQ(2u, copy.enumeration().size());
        EXPECT_EQ(1u, static_cast<Types::UInt8*>(copy.enumeration()[0])->value());
        EXPECT_EQ(2u, static_cast<Types::UInt8*>(assigned.enumeration()[1])->value());

        MetaCollection collection(label(3), Limits(), {new CountedValue(4)}, Id::ARRAY, Id::UINT8);
        {
            MetaCollection inner(collection);
            MetaValueHolder holder(inner);
            EXPECT_EQ(collection.enumeration(), holder.enumeration());
        }
        EXPECT_EQ(3, CountedValue::alive);
    }
    EXPECT_EQ(0, CountedValue::alive);
}

namespace
{

/// Records which visit each accept reached.
class Recorder : public Visitors::MetaElementVisitor, public Visitors::NonConstMetaElementVisitor
{
public:
    void visit(MetaSimpleElement const&) override { seen += L"simple "; }
    void visit(MetaCollection const&) override { seen += L"collection "; }
    void visit(MetaReferenceElement const&) override { seen += L"reference "; }
    void visit(MetaReferenceCollection const&) override { seen += L"references "; }
    void visit(MetaValueHolder const&) override { seen += L"values "; }
    void visit(MetaReferenceHolder const&) override { seen += L"keys "; }
    void visit(MetaCollectionElement const&) override { seen += L"collection-element "; }
    void visit(MetaSimpleElement&) override { seen += L"SIMPLE "; }
    void visit(MetaCollection&) override { seen += L"COLLECTION "; }
    void visit(MetaReferenceElement&) override { seen += L"REFERENCE "; }
    void visit(MetaReferenceCollection&) override { seen += L"REFERENCES "; }
    void visit(MetaValueHolder&) override { seen += L"VALUES "; }
    void visit(MetaReferenceHolder&) override { seen += L"KEYS "; }
    void visit(MetaCollectionElement&) override { seen += L"COLLECTION-ELEMENT "; }

    std::wstring seen;
};

} // namespace

TEST(MetaElement, AcceptCallsOnlyTheVisitOfItsOwnKind)
{
    std::vector<std::unique_ptr<MetaElement> > elements;
    elements.push_back(make(SIMPLE, Id::UUID, Id::UNKNOWN, Limits()));
    elements.push_back(make(COLLECTION, Id::ARRAY, Id::UL, Limits()));
    elements.push_back(make(REFERENCE, Id::WEAK_REFERENCE, Id::UNKNOWN, Limits()));
    elements.push_back(make(REFERENCE_COLLECTION, Id::BATCH, Id::STRONG_REFERENCE, Limits()));
    Recorder recorder;
    for (std::unique_ptr<MetaElement> const& element : elements)
    {
        MetaElement const& constant = *element;
        constant.accept(static_cast<Visitors::MetaElementVisitor&>(recorder));
        element->accept(static_cast<Visitors::NonConstMetaElementVisitor&>(recorder));
    }
    EXPECT_EQ(L"simple SIMPLE collection COLLECTION reference REFERENCE references REFERENCES ", recorder.seen);
}

TEST(MetaElement, RefusalsNameTheRefusingClass)
{
    struct SourceCase
    {
        std::function<void()> build;
        wchar_t const* source;
    };
    std::vector<SourceCase> const cases{
        {[] { MetaSimpleElement(label(1), Id::ARRAY); }, L"MetaMetadata/MetaSimpleElement.cpp"},
        {[] { MetaReferenceElement(label(1), {}, Id::UL); }, L"MetaMetadata/MetaReferenceElement.cpp"},
        {[] { MetaCollection(label(1), Limits(), Id::ARRAY, Id::WEAK_REFERENCE); }, L"MetaMetadata/MetaCollection.cpp"},
        {[] { MetaReferenceCollection(label(1), Limits(), {}, Id::ARRAY, Id::UL); },
         L"MetaMetadata/MetaReferenceCollection.cpp"},
        {[] { MetaCollection(label(1), Limits(), Id::UL, Id::UL); }, L"MetaMetadata/MetaCollectionElement.cpp"},
        {[] { MetaReferenceCollection(label(1), Limits(2, 1), {}, Id::ARRAY, Id::STRONG_REFERENCE); },
         L"MetaMetadata/MetaCollectionElement.cpp"},
    };
    for (SourceCase const& c : cases)
    {
        try
        {
            c.build();
            ADD_FAILURE() << "accepted";
        }
        catch (Exceptions::InvalidMetaElement const& e)
        {
            EXPECT_EQ(std::wstring(c.source), e.filename());
            EXPECT_EQ(19, e.errorCode());
        }
    }
}
