/*
 * Exercises the single factory object that turns the bytes of a KLV value into typed objects. The
 * fixture shuts the runtime down around each test, so the factory a test gets from instance()
 * starts with the library's registrations alone. The tests follow it from creation, also under a
 * race of threads, through building each simple type and refusing wrong requests, to registrations
 * that add or replace a builder.
 */
#include <Kavrel/Initializer.h>
#include <Kavrel/Types/Batch.h>
#include <Kavrel/Types/Factories/BaseTypeFactory.h>
#include <Kavrel/Types/UInt8.h>
#include <Kavrel/Types/Unknown.h>
#include <Kavrel/Types/Visitors/GetIdentifierVisitor.h>
#include <Kavrel/Types/Visitors/GetVisitor.h>

#include "PacksTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Kavrel;
using PacksTest::Bytes;
using PacksTest::hex;
using Types::Factories::BaseTypeFactory;
namespace Id = Types::Identifiers;

namespace
{

/// Registrations live as long as the factory: tests that make their own
/// start from a fresh runtime and leave one behind.
class FactoryTest : public ::testing::Test
{
protected:
    void SetUp() override { Initializer::shutdown(); }
    // Takes registrations of buildMarker away with the factory that holds them. Otherwise a later
    // test in the same process would get the marker for its UINT8 values.
    void TearDown() override { Initializer::shutdown(); }
};

// Gives the same three bytes for any input, so a test can tell from the result alone that this
// builder ran. The new object belongs to the caller; create() hands it on in a unique_ptr.
Types::SimpleDataType* buildMarker(KLV::Value& value)
{
    Bytes const marker = hex("4b4559");
    value.skip(value.remaining());
    // The marker vector ends with this function while the tests read the bytes later, so this
    // relies on Unknown keeping its own copy.
    return new Types::Unknown(marker.data(), static_cast<unsigned int>(marker.size()));
}

} // namespace

TEST_F(FactoryTest, IsOneObjectUntilShutDown)
{
    BaseTypeFactory& first = BaseTypeFactory::instance();
    EXPECT_EQ(&BaseTypeFactory::instance(), &first);
    // The library registers no simple builder for KEY, so finding one after the restart could only
    // be a leftover of this call.
    first.registerFactory(Id::KEY, &buildMarker);
    // The reference first must not be used from here on: its factory ends with the runtime.
    Initializer::shutdown();
    // A new factory after shut-down, with the library's registrations only.
    EXPECT_FALSE(BaseTypeFactory::instance().simpleDataTypeFactoryIsRegistered(Id::KEY));
}

TEST_F(FactoryTest, ThreadsRacingForTheFirstUseShareOneFactory)
{
    // Twice: the second round races for the factory of a restarted runtime.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        // Done before any thread exists, so shut-down never overlaps a call of instance() and no
        // thread finds a factory already made.
        Initializer::shutdown();
        std::atomic<bool> go(false);
        // Sized once and never resized; each thread writes its own slot only, so the writes need
        // no lock, and join() makes them visible below.
        std::vector<BaseTypeFactory*> seen(8, nullptr);
        std::vector<std::thread> threads;
        for (std::size_t t = 0; t < seen.size(); ++t)
            threads.emplace_back([&go, &seen, t]() {
                // Holds the threads back until all are started. Without this gate the first could
                // be done with instance() before the last exists, and there would be no race.
                while (!go.load())
                    std::this_thread::yield();
                seen[t] = &BaseTypeFactory::instance();
            });
        go.store(true);
        for (std::thread& thread : threads)
            thread.join();
        for (BaseTypeFactory* factory : seen)
            EXPECT_EQ(factory, seen[0]);

        // One use of the shared factory shows that the race left it complete for simple types and
        // for collections.
        Bytes const bytes = hex("2a");
        PacksTest::ValueOver v(bytes);
        std::unique_ptr<Types::SimpleDataType> value = seen[0]->create(v.value(), Id::UINT8);
        EXPECT_EQ(value->rawBuffer()[0], 0x2a);
        EXPECT_TRUE(seen[0]->collectionDataTypeFactoryIsRegistered(Id::BATCH));
    }
}

TEST_F(FactoryTest, BuildsEveryRegisteredTypeAsItsOwnClass)
{
    // Enough bytes for every fixed form; the variable ones take them all.
    Bytes const bytes(64, 0);
    for (int n = 0; n <= Id::UTF8_CHAR_STRING; ++n)
    {
        Id::Identifier const id = static_cast<Id::Identifier>(n);
        // ARRAY and BATCH need the create() that takes an element type, and the other two have no
        // builder, so none of the four can be built here.
        if (id == Id::ARRAY || id == Id::BATCH || id == Id::KEY || id == Id::DUMMY_TO_REPLACE_EDIT_RATE)
            continue;
        SCOPED_TRACE(n);
        ASSERT_TRUE(BaseTypeFactory::instance().simpleDataTypeFactoryIsRegistered(id));
        // A fresh value for each type, because building consumes bytes from it.
        PacksTest::ValueOver v(bytes);
        std::unique_ptr<Types::SimpleDataType> value = BaseTypeFactory::instance().create(v.value(), id);
        ASSERT_NE(value.get(), nullptr);
        // The visitor reports what the object really is, so a builder registered under the wrong
        // identifier is noticed even if it returns a valid object.
        Types::Visitors::GetIdentifierVisitor identify;
        value->accept(identify);
        // Delta and index entries have no class of their own: their bytes
        // are kept as an opaque value.
        Id::Identifier const expected = (id == Id::DELTA_ENTRY_TYPE || id == Id::INDEX_ENTRY_TYPE) ? Id::UNKNOWN : id;
        EXPECT_EQ(identify.identifier(), expected);
    }
}

TEST_F(FactoryTest, ReadsOnlyTheTypesWireForm)
{
    // UINT8 takes 2a, the first of three bytes; 01 and 02 stay unread, hence the remaining count
    // of 2.
    Bytes const bytes = hex("2a 0102");
    PacksTest::ValueOver v(bytes);
    std::unique_ptr<Types::SimpleDataType> value = BaseTypeFactory::instance().create(v.value(), Id::UINT8);
    Types::Visitors::GetVisitor<Types::UInt8> get;
    value->accept(get);
    ASSERT_NE(get.get(), nullptr);
    EXPECT_EQ(get.get()->value(), 0x2a);
    EXPECT_EQ(v.value().remaining(), 2u);

    // An entry type keeps every byte it is given.
    PacksTest::ValueOver entries(bytes);
    value = BaseTypeFactory::instance().create(entries.value(), Id::INDEX_ENTRY_TYPE);
    EXPECT_EQ(Bytes(value->rawBuffer(), value->rawBuffer() + value->serializedSize()), bytes);
}

TEST_F(FactoryTest, TypesWithoutABuilderOrOfTheWrongKindAreRefused)
{
    BaseTypeFactory& factory = BaseTypeFactory::instance();
    Bytes const bytes(16, 1);
    // Both are members of the enumeration without a builder. The refusal comes before anything is
    // read, so all 16 bytes remain.
    for (Id::Identifier id : {Id::KEY, Id::DUMMY_TO_REPLACE_EDIT_RATE})
    {
        PacksTest::ValueOver v(bytes);
        PACKS_EXPECT_THROW_MESSAGE(factory.create(v.value(), id), Exceptions::NoFactory, "No Factory for type");
        EXPECT_EQ(v.value().remaining(), 16u);
    }
    // Here the kind of type is wrong, which the assertion text tells apart from a missing builder.
    for (Id::Identifier id : {Id::ARRAY, Id::BATCH})
    {
        PacksTest::ValueOver v(bytes);
        PACKS_EXPECT_THROW_MESSAGE(factory.create(v.value(), id), Exceptions::Assertion,
                                   "typeId != Identifiers::ARRAY && typeId != Identifiers::BATCH");
    }
    PacksTest::ValueOver v(bytes);
    PACKS_EXPECT_THROW_MESSAGE(factory.create(v.value(), Id::UUID, Id::UL), Exceptions::Assertion,
                               "typeId == Identifiers::ARRAY || typeId == Identifiers::BATCH");
}

TEST_F(FactoryTest, ElementTypesAreCheckedOnlyForElementsThatExist)
{
    BaseTypeFactory& factory = BaseTypeFactory::instance();
    // Element count 0, then element length 16 (hex 10), four bytes each.
    Bytes const empty = hex("00000000 00000010");
    PacksTest::ValueOver v(empty);
    std::unique_ptr<Types::Collection> batch = factory.create(v.value(), Id::BATCH, Id::ARRAY);
    EXPECT_EQ(batch->size(), 0u);
    Types::Visitors::GetVisitor<Types::Batch> get;
    batch->accept(get);
    EXPECT_NE(get.get(), nullptr);

    // The same header with count 1 and one element of 16 bytes: now the element type is checked,
    // and ARRAY is refused.
    Bytes const one = PacksTest::join(hex("00000001 00000010"), Bytes(16, 0));
    PacksTest::ValueOver w(one);
    PACKS_EXPECT_THROW_MESSAGE(factory.create(w.value(), Id::BATCH, Id::ARRAY), Exceptions::Assertion,
                               "typeId != Identifiers::ARRAY && typeId != Identifiers::BATCH");
}

TEST_F(FactoryTest, RegistrationsAddAndReplaceBuilders)
{
    BaseTypeFactory& factory = BaseTypeFactory::instance();
    EXPECT_FALSE(factory.simpleDataTypeFactoryIsRegistered(Id::ARRAY));
    EXPECT_TRUE(factory.collectionDataTypeFactoryIsRegistered(Id::ARRAY));
    EXPECT_TRUE(factory.collectionDataTypeFactoryIsRegistered(Id::BATCH));
    EXPECT_FALSE(factory.collectionDataTypeFactoryIsRegistered(Id::UL));
    EXPECT_TRUE(factory.simpleDataTypeFactoryIsRegistered(Id::DELTA_ENTRY_TYPE));
    EXPECT_TRUE(factory.simpleDataTypeFactoryIsRegistered(Id::INDEX_ENTRY_TYPE));
    EXPECT_FALSE(factory.simpleDataTypeFactoryIsRegistered(Id::KEY));

    // A number of the enumeration's range that names no type of its own.
    Id::Identifier const madeUp = static_cast<Id::Identifier>(50);
    Id::Identifier const otherMadeUp = static_cast<Id::Identifier>(51);
    EXPECT_FALSE(factory.simpleDataTypeFactoryIsRegistered(madeUp));
    // The result is true for KEY and 50, which had no builder, and for UINT8, which had one, so it
    // does not tell adding from replacing.
    EXPECT_TRUE(factory.registerFactory(Id::KEY, &buildMarker));
    EXPECT_TRUE(factory.registerFactory(Id::UINT8, &buildMarker));
    EXPECT_TRUE(factory.registerFactory(madeUp, &buildMarker));
    EXPECT_TRUE(factory.simpleDataTypeFactoryIsRegistered(madeUp));
    EXPECT_FALSE(factory.simpleDataTypeFactoryIsRegistered(otherMadeUp));
    EXPECT_FALSE(factory.collectionDataTypeFactoryIsRegistered(madeUp));
    Bytes const bytes(4, 7);
    {
        PacksTest::ValueOver v(bytes);
        PACKS_EXPECT_THROW_MESSAGE(factory.create(v.value(), otherMadeUp), Exceptions::NoFactory,
                                   "No Factory for type");
    }
    // The four bytes 07 come back as the three marker bytes each time; for UINT8 this proves that
    // the library's builder was replaced.
    for (Id::Identifier id : {Id::KEY, Id::UINT8, madeUp})
    {
        PacksTest::ValueOver v(bytes);
        std::unique_ptr<Types::SimpleDataType> value = factory.create(v.value(), id);
        EXPECT_EQ(Bytes(value->rawBuffer(), value->rawBuffer() + value->serializedSize()), hex("4b4559"));
    }
}
