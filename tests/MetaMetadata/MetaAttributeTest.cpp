/*
 * Checks the three kinds of attribute behind AbstractMetaAttribute: one that joins an element with
 * a status, a distinguished value and a tag, one that merely refers to an element, and one that
 * holds a tag and a reason. The first two refer to their element by address, so the tests declare
 * the element first and let it outlive them. Equality and copying are tested per kind, while the
 * visitor and helper tests go through the common base. CountedValue shows when a shared value is
 * destroyed.
 */
#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/MetaMetadata/AbstractMetaAttributeVisitor.h>
#include <Kavrel/MetaMetadata/Helpers.h>
#include <Kavrel/MetaMetadata/MetaAttribute.h>
#include <Kavrel/MetaMetadata/MetaSimpleElement.h>
#include <Kavrel/MetaMetadata/MisplacedAttribute.h>
#include <Kavrel/MetaMetadata/UnknownAttribute.h>
#include <Kavrel/Templates/SharedPtr.h>

#include "MetaMetadataFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Kavrel;
using namespace Kavrel::MetaMetadata;
using namespace MetaMetadataFixtures;
namespace Id = Kavrel::Types::Identifiers;
typedef AttributeRequiredStatus Status;

namespace
{

// The number identifies the value later, when a test has to tell which one an attribute holds.
std::unique_ptr<Types::BaseType const> counted(unsigned char number)
{
    return std::unique_ptr<Types::BaseType const>(new CountedValue(number));
}

} // namespace

TEST(MetaAttribute, KeepsWhatItWasBuiltWith)
{
    MetaSimpleElement const element(label(1), Id::UUID);
    Types::LocalTag const tag3c0a = tag(0x3c, 0x0a);
    MetaAttribute attribute(element, Status::STATUS_ENCODER_REQUIRED, counted(7), &tag3c0a);
    EXPECT_EQ(&element, &attribute.metaElement());
    EXPECT_EQ(Status::STATUS_ENCODER_REQUIRED, attribute.requiredStatus());
    ASSERT_NE(nullptr, attribute.getDistinguishedValue());
    EXPECT_EQ(7u, dynamic_cast<Types::UInt8 const&>(*attribute.getDistinguishedValue()).value());
    ASSERT_NE(nullptr, attribute.staticLocalTag());
    EXPECT_NE(&tag3c0a, attribute.staticLocalTag()); // a copy
    EXPECT_TRUE(*attribute.staticLocalTag() == tag3c0a);

    MetaAttribute bare(element, Status::STATUS_OPTIONAL, nullptr, nullptr);
    EXPECT_EQ(nullptr, bare.getDistinguishedValue());
    EXPECT_EQ(nullptr, bare.staticLocalTag());
}

TEST(MetaAttribute, EqualityFollowsTheTable)
{
    MetaSimpleElement const element(label(1), Id::UUID);
    MetaSimpleElement const twin(label(1), Id::UUID);
    // Establishes that the two elements are equal in content, so a difference found below can come
    // from their identity alone.
    ASSERT_TRUE(element == twin);
    Types::LocalTag const tagA = tag(0x3c, 0x0a);
    Types::LocalTag const tagB = tag(0x3c, 0x09);

    MetaAttribute a(element, Status::STATUS_REQUIRED, counted(1), nullptr);
    // The distinguished value takes no part.
    EXPECT_TRUE(a == MetaAttribute(element, Status::STATUS_REQUIRED, counted(2), nullptr));
    EXPECT_TRUE(a == MetaAttribute(element, Status::STATUS_REQUIRED, nullptr, nullptr));
    // The same element object, not an equal one.
    EXPECT_FALSE(a == MetaAttribute(twin, Status::STATUS_REQUIRED, nullptr, nullptr));
    EXPECT_FALSE(a == MetaAttribute(element, Status::STATUS_OPTIONAL, nullptr, nullptr));

    // Tags are compared only when the first has one.
    MetaAttribute tagged(element, Status::STATUS_REQUIRED, nullptr, &tagA);
    // The order of the operands matters. With the tagged attribute on the left its tag is compared
    // and the missing one differs. With a on the left there is no tag to compare, and the result
    // is true.
    EXPECT_FALSE(tagged == a);
    EXPECT_TRUE(a == tagged);
    EXPECT_TRUE(tagged == MetaAttribute(element, Status::STATUS_REQUIRED, nullptr, &tagA));
    EXPECT_FALSE(tagged == MetaAttribute(element, Status::STATUS_REQUIRED, nullptr, &tagB));

    MetaAttribute named(element, Status::STATUS_REQUIRED, nullptr, nullptr);
    named.addProperty(L"RequiresSemanticsValidation", L"");
    // Properties count in both directions, unlike tags: one that is present on either side alone
    // makes the attributes differ.
    EXPECT_FALSE(a == named);
    EXPECT_FALSE(named == a);
}

TEST(MetaAttribute, CopiesShareTheDistinguishedValue)
{
    MetaSimpleElement const element(label(1), Id::UINT8);
    Types::LocalTag const tag3c0a = tag(0x3c, 0x0a);
    ASSERT_EQ(0, CountedValue::alive);
    {
        std::unique_ptr<MetaAttribute> source(
            new MetaAttribute(element, Status::STATUS_BEST_EFFORT, counted(5), &tag3c0a));
        source->addProperty(L"RequiresSemanticsValidation", L"yes");
        MetaAttribute copy(*source);
        MetaAttribute assigned(element, Status::STATUS_OPTIONAL, counted(6), nullptr);
        assigned = *source; // lets go of value 6
        // Values 5 and 6 were both alive before the assignment. Now value 5 is left, shared by
        // three attributes.
        EXPECT_EQ(1, CountedValue::alive);
        EXPECT_TRUE(copy == *source);
        EXPECT_TRUE(assigned == *source);
        EXPECT_EQ(source->getDistinguishedValue(), copy.getDistinguishedValue());
        // Unlike the distinguished value, the tag is held separately by each attribute, so the
        // addresses differ.
        EXPECT_NE(source->staticLocalTag(), copy.staticLocalTag());
        source.reset();
        // The copy and the assigned attribute still hold value 5, so destroying the source must
        // not free it.
        EXPECT_EQ(1, CountedValue::alive);
        EXPECT_EQ(5u, dynamic_cast<Types::UInt8 const&>(*copy.getDistinguishedValue()).value());
        EXPECT_TRUE(*assigned.staticLocalTag() == tag3c0a);
        EXPECT_EQ(std::wstring(L"yes"), assigned.getProperty(L"RequiresSemanticsValidation"));
        // The reference avoids a compiler warning about self-assignment, which has to leave the
        // attribute intact.
        MetaAttribute& self = assigned;
        assigned = self;
        EXPECT_EQ(Status::STATUS_BEST_EFFORT, assigned.requiredStatus());
    }
    EXPECT_EQ(0, CountedValue::alive);
}

TEST(MisplacedAttribute, RefersToItsElement)
{
    MetaSimpleElement const element(label(1), Id::UUID);
    MetaSimpleElement const twin(label(1), Id::UUID);
    MisplacedAttribute misplaced(element);
    EXPECT_EQ(&element, &misplaced.metaElement());
    MisplacedAttribute copy(misplaced);
    EXPECT_TRUE(copy == misplaced);
    MisplacedAttribute other(twin);
    // The twin has the same content but is another object, and identity decides. The assignment
    // below makes other refer to element and leaves the twin untouched.
    EXPECT_FALSE(other == misplaced);
    other = misplaced;
    EXPECT_EQ(&element, &other.metaElement());
}

TEST(UnknownAttribute, KeepsTagAndReason)
{
    struct ReasonRow
    {
        UnknownAttribute::Reason reason;
        int value;
    };
    // The written numbers pin the values of the enumerators, so reordering them fails here.
    for (ReasonRow row : {ReasonRow{UnknownAttribute::REASON_NOT_IN_PRIMER, 0},
                          ReasonRow{UnknownAttribute::REASON_NOT_IN_DICTIONARY, 1},
                          ReasonRow{UnknownAttribute::REASON_LOCAL_TAG_NOT_FOUND, 2},
                          ReasonRow{UnknownAttribute::REASON_INVALID_LOCAL_TAG, 3},
                          ReasonRow{UnknownAttribute::REASON_LABEL_COLLISION, 4},
                          ReasonRow{UnknownAttribute::REASON_INVALID_VALUE, 5}})
        EXPECT_EQ(row.value, static_cast<int>(row.reason));

    UnknownAttribute unknown(tag(0x80, 0x01), UnknownAttribute::REASON_NOT_IN_PRIMER);
    EXPECT_TRUE(unknown.localTag() == tag(0x80, 0x01));
    EXPECT_EQ(UnknownAttribute::REASON_NOT_IN_PRIMER, unknown.reason());
    UnknownAttribute copy(unknown);
    EXPECT_TRUE(copy == unknown);
    EXPECT_TRUE(unknown == UnknownAttribute(tag(0x80, 0x01), UnknownAttribute::REASON_NOT_IN_PRIMER));
    // Tag and reason both take part: a difference in one of them is enough.
    EXPECT_FALSE(unknown == UnknownAttribute(tag(0x80, 0x02), UnknownAttribute::REASON_NOT_IN_PRIMER));
    EXPECT_FALSE(unknown == UnknownAttribute(tag(0x80, 0x01), UnknownAttribute::REASON_INVALID_VALUE));
    copy = UnknownAttribute(tag(0x00, 0x00), UnknownAttribute::REASON_INVALID_LOCAL_TAG);
    EXPECT_EQ(UnknownAttribute::REASON_INVALID_LOCAL_TAG, copy.reason());
}

namespace
{

// Each visit appends its own word, so the text records which overloads were called and in what
// order.
class KindRecorder : public AbstractMetaAttributeVisitor
{
public:
    void visit(MetaAttribute const&) override { seen += L"attribute "; }
    void visit(MisplacedAttribute const&) override { seen += L"misplaced "; }
    void visit(UnknownAttribute const&) override { seen += L"unknown "; }
    std::wstring seen;
};

} // namespace

TEST(AbstractMetaAttribute, AcceptCallsTheVisitOfItsKind)
{
    MetaSimpleElement const element(label(1), Id::UUID);
    MetaAttribute attribute(element, Status::STATUS_REQUIRED, nullptr, nullptr);
    MisplacedAttribute misplaced(element);
    UnknownAttribute unknown(tag(0x80, 0x00), UnknownAttribute::REASON_NOT_IN_DICTIONARY);
    KindRecorder recorder;
    // The casts give the list one element type. Three different pointer types would leave the type
    // of the list undeducible.
    for (AbstractMetaAttribute const* a : {static_cast<AbstractMetaAttribute const*>(&unknown),
                                           static_cast<AbstractMetaAttribute const*>(&attribute),
                                           static_cast<AbstractMetaAttribute const*>(&misplaced)})
        a->accept(recorder);
    EXPECT_EQ(L"unknown attribute misplaced ", recorder.seen);
}

TEST(Helpers, TheMetaElementOfAnAttribute)
{
    MetaSimpleElement const element(label(1), Id::UUID);
    typedef Templates::SharedPtr<AbstractMetaAttribute const> Shared;
    Templates::SharedPtr<MetaAttribute> attribute(new MetaAttribute(element, Status::STATUS_REQUIRED, nullptr, nullptr));
    // The pointer is to a plain MetaAttribute, so this call also needs SharedPtr to convert to a
    // pointer to the const base.
    EXPECT_EQ(&element, Helpers::abstractMetaAttributeToMetaElement(attribute));
    EXPECT_EQ(&element, Helpers::abstractMetaAttributeToMetaElement(Shared(new MisplacedAttribute(element))));
    // An unknown attribute has no element, hence null. An empty pointer gives null as well, so the
    // result does not tell the two cases apart.
    EXPECT_EQ(nullptr, Helpers::abstractMetaAttributeToMetaElement(
                           Shared(new UnknownAttribute(tag(0x80, 0x00), UnknownAttribute::REASON_NOT_IN_PRIMER))));
    EXPECT_EQ(nullptr, Helpers::abstractMetaAttributeToMetaElement(Shared()));
}
