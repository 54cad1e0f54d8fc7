#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/AUID.h>
#include <Kavrel/Types/Boolean.h>
#include <Kavrel/Types/Int16.h>
#include <Kavrel/Types/Int32.h>
#include <Kavrel/Types/Int64.h>
#include <Kavrel/Types/Int8.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/LocalTag.h>
#include <Kavrel/Types/Orientation.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/SignalStandard.h>
#include <Kavrel/Types/StrongReference.h>
#include <Kavrel/Types/UInt16.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UInt64.h>
#include <Kavrel/Types/UInt8.h>
#include <Kavrel/Types/UMID32.h>
#include <Kavrel/Types/UMID64.h>
#include <Kavrel/Types/UUID.h>
#include <Kavrel/Types/UniversalLabel.h>
#include <Kavrel/Types/Visitors/DelegateToBaseVisitor.h>
#include <Kavrel/Types/Visitors/GetIdentifierVisitor.h>
#include <Kavrel/Types/Visitors/GetVisitor.h>
#include <Kavrel/Types/Visitors/NonConstDelegateToBaseVisitor.h>
#include <Kavrel/Types/Visitors/NonConstNullVisitor.h>
#include <Kavrel/Types/Visitors/SerializationVisitor.h>
#include <Kavrel/Types/WeakReference.h>

#include <TypesTestBytes.h>

#include <Kavrel/Types/Array.h>
#include <Kavrel/Types/Batch.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Kavrel;
using namespace Kavrel::Types;
using TypesTest::Bytes;
using TypesTest::hex;

namespace
{

Bytes const SIXTEEN = hex("00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f");

struct Sample
{
    std::shared_ptr<SimpleDataType> value;
    Identifiers::Identifier id;
    char const* kind; // the base slot a DelegateToBaseVisitor reaches
};

std::vector<Sample> samples()
{
    Bytes const b64(64, 7);
    return {
        {std::make_shared<Boolean>(true), Identifiers::BOOLEAN, "simple"},
        {std::make_shared<Int8>(static_cast<signed char>(1)), Identifiers::INT8, "simple"},
        {std::make_shared<Int16>(static_cast<short>(1)), Identifiers::INT16, "simple"},
        {std::make_shared<Int32>(1), Identifiers::INT32, "simple"},
        {std::make_shared<Int64>(1LL), Identifiers::INT64, "simple"},
        {std::make_shared<UInt8>(static_cast<unsigned char>(1)), Identifiers::UINT8, "simple"},
        {std::make_shared<UInt16>(static_cast<unsigned short>(1)), Identifiers::UINT16, "simple"},
        {std::make_shared<UInt32>(1u), Identifiers::UINT32, "simple"},
        {std::make_shared<UInt64>(1ULL), Identifiers::UINT64, "simple"},
        {std::make_shared<Length>(1LL), Identifiers::LENGTH, "simple"},
        {std::make_shared<Position>(1LL), Identifiers::POSITION, "simple"},
        {std::make_shared<Orientation>(static_cast<unsigned char>(1)), Identifiers::ORIENTATION, "simple"},
        {std::make_shared<SignalStandard>(static_cast<unsigned char>(1)), Identifiers::SIGNAL_STANDARD, "simple"},
        {std::make_shared<UniversalLabel>(SIXTEEN.data()), Identifiers::UL, "simple"},
        {std::make_shared<UUID>(SIXTEEN.data()), Identifiers::UUID, "simple"},
        {std::make_shared<AUID>(SIXTEEN.data()), Identifiers::AUID, "simple"},
        {std::make_shared<UMID32>(b64.data()), Identifiers::UMID32, "simple"},
        {std::make_shared<UMID64>(b64.data()), Identifiers::UMID64, "simple"},
        {std::make_shared<LocalTag>(SIXTEEN.data()), Identifiers::LOCAL_TAG, "simple"},
        {std::make_shared<StrongReference>(SIXTEEN.data()), Identifiers::STRONG_REFERENCE, "reference"},
        {std::make_shared<WeakReference>(SIXTEEN.data()), Identifiers::WEAK_REFERENCE, "reference"},
    };
}

class RecordingVisitor : public Visitors::DelegateToBaseVisitor
{
public:
    using DelegateToBaseVisitor::visit;
    void visit(Collection const&) override { seen += "collection "; }
    void visit(SimpleDataType const&) override { seen += "simple "; }
    void visit(Reference const& value) override
    {
        seen += "reference ";
        DelegateToBaseVisitor::visit(value);
    }
    std::string seen;
};

class NonConstRecordingVisitor : public Visitors::NonConstDelegateToBaseVisitor
{
public:
    using NonConstDelegateToBaseVisitor::visit;
    void visit(Collection&) override { seen += "collection "; }
    void visit(SimpleDataType&) override { seen += "simple "; }
    std::string seen;
};

} // namespace

TEST(Visitors, EachValueReportsItsOwnIdentifier)
{
    for (Sample const& s : samples())
    {
        Visitors::GetIdentifierVisitor visitor;
        static_cast<SimpleDataType const&>(*s.value).accept(visitor);
        EXPECT_EQ(s.id, visitor.identifier()) << Identifiers::identifierToString(s.id);
    }
    EXPECT_EQ(Identifiers::UNKNOWN, Visitors::GetIdentifierVisitor().identifier());
}

TEST(Visitors, DelegationReachesTheBaseSlots)
{
    for (Sample const& s : samples())
    {
        RecordingVisitor visitor;
        static_cast<SimpleDataType const&>(*s.value).accept(visitor);
        std::string const expected = std::string(s.kind) == "reference" ? "reference simple " : "simple ";
        EXPECT_EQ(expected, visitor.seen) << Identifiers::identifierToString(s.id);

        NonConstRecordingVisitor writable;
        s.value->accept(writable);
        EXPECT_EQ("simple ", writable.seen);
    }
}

TEST(Visitors, CollectionsReachTheCollectionSlot)
{
    Array array(16);
    Batch batch(16);
    RecordingVisitor visitor;
    static_cast<Array const&>(array).accept(visitor);
    static_cast<Batch const&>(batch).accept(visitor);
    EXPECT_EQ("collection collection ", visitor.seen);

    NonConstRecordingVisitor writable;
    array.accept(writable);
    batch.accept(writable);
    EXPECT_EQ("collection collection ", writable.seen);

    std::vector<unsigned char> bytes;
    Visitors::SerializationVisitor serializer(bytes);
    static_cast<Array const&>(array).accept(serializer);
    EXPECT_TRUE(bytes.empty());
}

TEST(Visitors, GetVisitorCapturesOnlyItsOwnClass)
{
    UInt16 const small(static_cast<unsigned short>(3));
    Visitors::GetVisitor<UInt32> wrongWidth;
    small.accept(wrongWidth);
    EXPECT_EQ(nullptr, wrongWidth.get());

    // A derived class dispatches to its own overload, never the base's.
    Orientation const orientation(static_cast<unsigned char>(2));
    Visitors::GetVisitor<UInt8> base;
    orientation.accept(base);
    EXPECT_EQ(nullptr, base.get());
    Visitors::GetVisitor<Orientation> own;
    orientation.accept(own);
    EXPECT_EQ(&orientation, own.get());

    UUID uuid(SIXTEEN.data());
    Visitors::GetVisitor<UUID const> constUUID;
    uuid.accept(static_cast<Visitors::Visitor&>(constUUID));
    EXPECT_EQ(&uuid, constUUID.get());

    StrongReference const strong(SIXTEEN.data());
    Visitors::GetVisitor<WeakReference const> weak;
    strong.accept(weak);
    EXPECT_EQ(nullptr, weak.get());
    Visitors::GetVisitor<StrongReference> strongGet;
    strong.accept(strongGet);
    EXPECT_EQ(&strong, strongGet.get());
}

TEST(Visitors, SerializationVisitorAppendsWireBytes)
{
    std::vector<unsigned char> bytes;
    Visitors::SerializationVisitor visitor(bytes);
    WeakReference(SIXTEEN.data()).accept(visitor);
    EXPECT_EQ(SIXTEEN, bytes);
    StrongReference(SIXTEEN.data()).accept(visitor);
    Int16(static_cast<short>(-2)).accept(visitor);
    Boolean(true).accept(visitor);
    Bytes expected = SIXTEEN;
    expected.insert(expected.end(), SIXTEEN.begin(), SIXTEEN.end());
    for (unsigned char b : {0xff, 0xfe, 0x01})
        expected.push_back(b);
    EXPECT_EQ(expected, bytes);
}

TEST(Visitors, StrongAndWeakReachDifferentOverloads)
{
    StrongReference const strong(SIXTEEN.data());
    WeakReference const weak(SIXTEEN.data());
    Visitors::GetIdentifierVisitor a, b;
    strong.accept(a);
    weak.accept(b);
    EXPECT_EQ(Identifiers::STRONG_REFERENCE, a.identifier());
    EXPECT_EQ(Identifiers::WEAK_REFERENCE, b.identifier());
    std::vector<unsigned char> sa, sb;
    Visitors::SerializationVisitor va(sa), vb(sb);
    strong.accept(va);
    weak.accept(vb);
    EXPECT_EQ(sa, sb);
}

namespace
{

// Each handles one class and leaves every other to its null base.
class UInt32Counter : public Visitors::NullVisitor
{
public:
    using Visitors::NullVisitor::visit;
    void visit(UInt32 const&) override { ++count; }
    int count = 0;
};

class UInt32Setter : public Visitors::NonConstNullVisitor
{
public:
    using Visitors::NonConstNullVisitor::visit;
    void visit(UInt32& value) override
    {
        value = UInt32(0xAABBCCDDu);
        ++count;
    }
    int count = 0;
};

Bytes wireOf(SimpleDataType const& value)
{
    return Bytes(value.rawBuffer(), value.rawBuffer() + value.serializedSize());
}

} // namespace

TEST(Visitors, NullVisitorsIgnoreEverything)
{
    std::vector<Sample> const values = samples();
    std::vector<Bytes> before;
    for (Sample const& s : values)
        before.push_back(wireOf(*s.value));

    Visitors::NullVisitor constVisitor;
    Visitors::NonConstNullVisitor writableVisitor;
    UInt32Counter counter;
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        SCOPED_TRACE(Identifiers::identifierToString(values[i].id));
        SimpleDataType& value = *values[i].value;
        static_cast<SimpleDataType const&>(value).accept(constVisitor);
        value.accept(writableVisitor);
        EXPECT_EQ(wireOf(value), before[i]);
        static_cast<SimpleDataType const&>(value).accept(counter);
    }
    // Only the one overload counted; every other slot stayed null.
    EXPECT_EQ(counter.count, 1);

    UInt32Setter setter;
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        SCOPED_TRACE(Identifiers::identifierToString(values[i].id));
        values[i].value->accept(setter);
        EXPECT_EQ(wireOf(*values[i].value), values[i].id == Identifiers::UINT32 ? hex("aa bb cc dd") : before[i]);
    }
    EXPECT_EQ(setter.count, 1);
}
