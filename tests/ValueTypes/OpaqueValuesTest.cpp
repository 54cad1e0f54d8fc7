/*
 * Runs the same typed tests over three value classes that carry raw bytes without interpreting
 * them, so a rule stated once holds for each of the three. Values are built from a buffer through
 * make or from a KLV value through WireValue and read, and serialized turns them back into bytes
 * for comparison. The failure tests have WireValue claim more bytes than its source holds, then
 * check the exception's message and the partial data it carries.
 */
#include "ValueTypesSupport.h"

#include <Kavrel/Types/DataStream.h>
#include <Kavrel/Types/DataValue.h>
#include <Kavrel/Types/Unknown.h>
#include <Kavrel/Types/Visitors/NullVisitor.h>

#include <gtest/gtest.h>

#include <typeinfo>

using namespace Kavrel;
using namespace ValueTypesTest;

namespace
{

template <class T>
class OpaqueValues : public ::testing::Test
{
};

typedef ::testing::Types<Types::DataStream, Types::DataValue, Types::Unknown> OpaqueClasses;
TYPED_TEST_SUITE(OpaqueValues, OpaqueClasses);

template <class T>
T make(Bytes const& bytes)
{
    // The vector's size is narrowed to unsigned int here. An empty vector may give a null pointer
    // together with length 0.
    return T(bytes.data(), (unsigned int)bytes.size());
}

/// Records which overload a value dispatched to.
struct WhichVisitor : Types::Visitors::NullVisitor
{
    // Each text must occur inside typeid's name for the class, because the dispatch test searches
    // for it there. That name is implementation-defined and often decorated, so comparing for
    // equality would not work.
    void visit(Types::DataStream const&) override { name = "DataStream"; }
    void visit(Types::DataValue const&) override { name = "DataValue"; }
    void visit(Types::Unknown const&) override { name = "Unknown"; }
    std::string name;
};

} // namespace

TYPED_TEST(OpaqueValues, KeepsEveryByteOfTheValueAndWritesItBack)
{
    // The zeros would cut the value short if it were treated as C text, and 0xFF and 0x80 would
    // show a sign problem.
    Bytes const bytes = {0x00, 0xFF, 0x10, 0x00, 0x7F, 0x80, 0x01};
    WireValue wire(bytes);
    TypeParam value(wire.value);
    EXPECT_EQ(0u, wire.value.remaining());
    EXPECT_EQ(7u, value.serializedSize());
    EXPECT_EQ(bytes, serialized(value));
    EXPECT_EQ(bytes, serialized(*value.clone()));
    EXPECT_EQ(bytes, serialized(make<TypeParam>(bytes)));
}

TYPED_TEST(OpaqueValues, AnEmptyValueHasNoBytes)
{
    Bytes const none;
    std::unique_ptr<TypeParam> value = read<TypeParam>(none);
    // No buffer is kept for zero bytes, so callers must check the size before they use the
    // pointer.
    EXPECT_EQ(nullptr, value->rawBuffer());
    EXPECT_EQ(nullptr, value->value());
    EXPECT_EQ(0u, value->serializedSize());
    EXPECT_TRUE(serialized(*value).empty());
    EXPECT_TRUE(make<TypeParam>(none) == *value);
}

TYPED_TEST(OpaqueValues, OrderIsBytewiseWithThePrefixFirst)
{
    TypeParam const a = make<TypeParam>({0x01, 0x02});
    EXPECT_TRUE(a < make<TypeParam>({0x01, 0x02, 0x00}));
    EXPECT_TRUE(a < make<TypeParam>({0x01, 0x03}));
    EXPECT_FALSE(a < make<TypeParam>({0x01, 0x02}));
    EXPECT_TRUE(a == make<TypeParam>({0x01, 0x02}));
    EXPECT_FALSE(a == make<TypeParam>({0x01, 0x02, 0x00}));
    // The first differing byte decides before the length does: 01 is below 02, although the left
    // value is longer.
    EXPECT_TRUE(make<TypeParam>({0x01, 0xFF, 0xFF}) < make<TypeParam>({0x02}));
    EXPECT_FALSE(make<TypeParam>({0x02}) < make<TypeParam>({0x01, 0xFF, 0xFF}));
}

TYPED_TEST(OpaqueValues, CopiesAreDeep)
{
    TypeParam a = make<TypeParam>({0x01, 0x02});
    TypeParam b(a);
    EXPECT_NE(a.rawBuffer(), b.rawBuffer());
    b = make<TypeParam>({0x09});
    EXPECT_EQ(Bytes({0x01, 0x02}), serialized(a));
    // Self-assignment must not release the buffer before copying from it, or the 09 would be lost.
    b = b;
    EXPECT_EQ(Bytes({0x09}), serialized(b));
}

TYPED_TEST(OpaqueValues, AShortSourceFailsWithTheBytesItHad)
{
    // The value announces far more than the source holds: what arrived is
    // reported and nothing near the announced size is allocated.
    Bytes const bytes(70000, 0xAB);
    // 0xFFFFFFF0 still fits in 32 bits, so this length passes the size limit and fails only
    // because data is missing.
    WireValue wire(bytes, 0xFFFFFFF0ull);
    try
    {
        TypeParam value(wire.value);
        FAIL() << "no exception";
    }
    catch (Exceptions::InvalidLength const& e)
    {
        EXPECT_EQ(std::wstring(L"Invalid data size in Value"), e.message());
        EXPECT_EQ(70000u, e.readDataLength());
        ASSERT_NE(nullptr, e.readData());
        EXPECT_EQ(0xAB, e.readData()[69999]);
    }
}

TYPED_TEST(OpaqueValues, ALengthBeyond32BitsIsRefused)
{
    Bytes const bytes(4, 0);
    // 2^32 is the first length that needs a 33rd bit; cut to 32 bits it would become 0. The
    // exception carries no data, although four bytes were available.
    WireValue wire(bytes, 0x100000000ull);
    try
    {
        TypeParam value(wire.value);
        FAIL() << "no exception";
    }
    catch (Exceptions::InvalidLength const& e)
    {
        EXPECT_EQ(std::wstring(L"Type size exceeded"), e.message());
        EXPECT_EQ(0u, e.readDataLength());
    }
}

TYPED_TEST(OpaqueValues, AWireFormBeyond16BitsIsNotWrittenTruncated)
{
    Bytes const bytes(65536, 0x11);
    WireValue wire(bytes);
    TypeParam value(wire.value);
    DataIO::Memory::MemoryDataSink sink;
    EXPECT_THROW(value.serialize(sink), Exceptions::InvalidLength);
    // The offset is still 0, so the length check has to come before the first byte is written.
    EXPECT_EQ(0u, sink.absoluteOffset());
    // One byte less still fits.
    Bytes const largest(65535, 0x11);
    EXPECT_EQ(largest, serialized(make<TypeParam>(largest)));
}

TYPED_TEST(OpaqueValues, DispatchesToItsOwnOverload)
{
    WhichVisitor visitor;
    make<TypeParam>({0x01}).accept(visitor);
    EXPECT_EQ(std::string(typeid(TypeParam).name()).find(visitor.name) != std::string::npos, true);
}
