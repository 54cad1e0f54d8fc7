#include <Kavrel/Types/Array.h>
#include <Kavrel/Types/Batch.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UInt8.h>
#include <Kavrel/Types/UTF16String.h>
#include <Kavrel/Types/UUID.h>
#include <Kavrel/Types/UniversalLabel.h>
#include <Kavrel/Types/Visitors/GetVisitor.h>

#include "PacksTestSupport.h"

#include <gtest/gtest.h>

using namespace Kavrel;
using PacksTest::Bytes;
using PacksTest::hex;

namespace
{

Bytes serialized(Types::Collection const& c)
{
    PacksTest::ByteSink sink;
    c.serialize(sink);
    return sink.bytes();
}

std::unique_ptr<Types::SimpleDataType> label(unsigned char fill)
{
    unsigned char bytes[16];
    for (unsigned char& b : bytes)
        b = fill;
    return std::unique_ptr<Types::SimpleDataType>(new Types::UniversalLabel(bytes));
}

std::unique_ptr<Types::SimpleDataType> u32(unsigned int v)
{
    return std::unique_ptr<Types::SimpleDataType>(new Types::UInt32(v));
}

unsigned int u32At(Types::Collection const& c, unsigned int i)
{
    Types::Visitors::GetVisitor<Types::UInt32> get;
    c.at(i).accept(get);
    EXPECT_NE(get.get(), nullptr);
    return get.get() ? get.get()->value() : 0;
}

} // namespace

TEST(CollectionReading, EmptyCollectionsKeepTheirElementSizeAndWriteTheSameBytes)
{
    for (std::string const text : {"00000000 00000010", "00000000 00000000"})
    {
        Bytes const wire = hex(text);
        PacksTest::ValueOver v(wire);
        Types::Batch batch(v.value(), Types::Identifiers::UL);
        EXPECT_EQ(batch.size(), 0u);
        EXPECT_EQ(batch.elementSize(), wire[7]);
        EXPECT_EQ(batch.serializedSize(), 8);
        EXPECT_EQ(serialized(batch), wire) << text;
    }
}

TEST(CollectionReading, ReadsElementsThroughTheFactoryAndWritesThemBack)
{
    Bytes const wire = hex("00000002 00000004 00000001 fffffffe");
    PacksTest::ValueOver v(wire);
    Types::Array array(v.value(), Types::Identifiers::UINT32);
    ASSERT_EQ(array.size(), 2u);
    EXPECT_EQ(array.elementSize(), 4u);
    EXPECT_EQ(u32At(array, 0), 1u);
    EXPECT_EQ(u32At(array, 1), 0xfffffffeu);
    EXPECT_EQ(serialized(array), wire);
    EXPECT_EQ(v.position(), wire.size());
}

struct ReadFailure
{
    char const* name;
    char const* wire;
    char const* message;
    char const* carried;
    Types::Identifiers::Identifier elementId;
};

TEST(CollectionReading, ShortOrIncoherentFormsFailWithWhatWasConsumed)
{
    ReadFailure const cases[] = {
        {"no count", "0000",
         "Invalid data size in collection. Not enough data to read number of elements", "0000",
         Types::Identifiers::UL},
        {"no element size", "00000001 0000",
         "Invalid data size in collection. Not enough data to read element entry size", "00000001 0000",
         Types::Identifiers::UL},
        {"zero size with elements", "00000002 00000000 abcd",
         "Incoherent size in collection. Element size is zero and element count is not zero",
         "00000002 00000000 abcd", Types::Identifiers::UL},
        // 65,536 x 65,536 overflows 32 bits: checked at full width.
        {"product beyond 32 bits", "00010000 00010000 0102",
         "Invalid data size in collection. Not enough data to read 65536 elements of size 65536",
         "00010000 00010000 0102", Types::Identifiers::UL},
        // Sixteen-byte labels in eight-byte elements.
        {"element too small for its class", "00000002 00000008 1111111111111111 2222222222222222",
         "Invalid data size in Value to create an element in the collection.",
         "00000002 00000008 1111111111111111 2222222222222222", Types::Identifiers::UUID},
    };
    for (ReadFailure const& c : cases)
    {
        SCOPED_TRACE(c.name);
        Bytes const wire = hex(c.wire);
        PacksTest::ValueOver v(wire);
        try
        {
            Types::Array array(v.value(), c.elementId);
            ADD_FAILURE() << "read";
        }
        catch (Exceptions::InvalidLength const& e)
        {
            EXPECT_EQ(std::wstring(e.message()), PacksTest::widen(c.message));
            EXPECT_EQ(PacksTest::carried(e), c.carried ? hex(c.carried) : wire);
        }
    }
}

TEST(CollectionReading, ThreeLabelsOverFortyBytesCarryAllFortyEight)
{
    Bytes const wire = PacksTest::join(hex("00000003 00000010"), Bytes(40, 0x11));
    PacksTest::ValueOver v(wire);
    try
    {
        Types::Batch batch(v.value(), Types::Identifiers::UL);
        ADD_FAILURE() << "read";
    }
    catch (Exceptions::InvalidLength const& e)
    {
        EXPECT_EQ(std::wstring(e.message()),
                  L"Invalid data size in collection. Not enough data to read 3 elements of size 16");
        EXPECT_EQ(PacksTest::carried(e), wire);
    }
}

TEST(CollectionReading, ElementsSmallerThanTheElementSizeSkipTheRestAndWriteZeroPadding)
{
    Bytes const wire = hex("00000002 00000004 07aabbcc 09ddeeff");
    PacksTest::ValueOver v(wire);
    Types::Array array(v.value(), Types::Identifiers::UINT8);
    ASSERT_EQ(array.size(), 2u);
    EXPECT_EQ(array.elementSize(), 4u);
    EXPECT_EQ(array.at(0).serializedSize(), 1);
    EXPECT_EQ(array.at(1).rawBuffer()[0], 0x09);
    EXPECT_EQ(v.position(), wire.size());

    // Written in a form that reads back to the same values.
    Bytes const written = serialized(array);
    EXPECT_EQ(written, hex("00000002 00000004 07000000 09000000"));
    EXPECT_EQ(written.size(), array.serializedSize());
    PacksTest::ValueOver again(written);
    Types::Array reread(again.value(), Types::Identifiers::UINT8);
    EXPECT_EQ(reread.at(1).rawBuffer()[0], 0x09);
}

TEST(CollectionReading, CountsBeyondTheDataFailWithoutMakingRoomForThem)
{
    // The enclosing length announces 4 GiB; ten bytes follow.
    Bytes const wire = hex("ffffffff 00000001 01020304050607080910");
    PacksTest::ValueOver v(wire, 0xFFFFFFFFULL + 8);
    try
    {
        Types::Array array(v.value(), Types::Identifiers::UINT8);
        ADD_FAILURE() << "read";
    }
    catch (Exceptions::InvalidLength const& e)
    {
        EXPECT_EQ(std::wstring(e.message()), L"Invalid data size in Value to create an element in the collection.");
        EXPECT_EQ(PacksTest::carried(e), wire);
    }

    // Element padding that is announced but not there is no collection either.
    Bytes const truncated = hex("00000002 00000004 07aabbcc 09dd");
    PacksTest::ValueOver w(truncated, 16);
    EXPECT_THROW(Types::Array(w.value(), Types::Identifiers::UINT8), Exceptions::InvalidLength);
}

TEST(CollectionReading, FactoryFailuresOtherThanLengthPassThrough)
{
    Bytes const wire = hex("00000001 00000004 00000000");
    PacksTest::ValueOver v(wire);
    EXPECT_THROW(Types::Batch(v.value(), Types::Identifiers::KEY), Exceptions::NoFactory);
}

TEST(CollectionEditing, AppendFixesTheSizeOnceAndRefusesOtherSizes)
{
    Types::Array adopting(0);
    adopting.append(label(1));
    EXPECT_EQ(adopting.elementSize(), 16u);
    PACKS_EXPECT_THROW_MESSAGE(adopting.append(u32(1)), Exceptions::InvalidElement, "Appending an invalid element");
    EXPECT_EQ(adopting.size(), 1u);

    Types::Array fixed(16);
    PACKS_EXPECT_THROW_MESSAGE(fixed.append(u32(1)), Exceptions::InvalidElement, "Appending an invalid element");
    EXPECT_EQ(fixed.size(), 0u);

    // Emptied, the collection keeps its element size.
    adopting.remove(0);
    EXPECT_EQ(adopting.size(), 0u);
    EXPECT_THROW(adopting.append(u32(1)), Exceptions::InvalidElement);
}

TEST(CollectionEditing, InsertAtNeedsTheElementSizeAndAPositionUpToTheEnd)
{
    Types::Array array(0);
    PACKS_EXPECT_THROW_MESSAGE(array.insertAt(0, u32(9)), Exceptions::InvalidElement,
                               "Trying to insert an invalid element");
    array.append(u32(1));
    array.insertAt(1, u32(3));
    array.insertAt(0, u32(0));
    array.insertAt(2, u32(2));
    PACKS_EXPECT_THROW_MESSAGE(array.insertAt(5, u32(4)), Exceptions::IndexOutOfBounds,
                               "Trying to insert an element past the end of the data");
    ASSERT_EQ(array.size(), 4u);
    for (unsigned int i = 0; i < 4; ++i)
        EXPECT_EQ(u32At(array, i), i);
    EXPECT_EQ(serialized(array), hex("00000004 00000004 00000000 00000001 00000002 00000003"));
}

TEST(CollectionEditing, AccessAndRemovalPastTheEndAreRefused)
{
    Types::Batch batch(4);
    batch.append(u32(7));
    batch.append(u32(8));
    PACKS_EXPECT_THROW_MESSAGE(batch.at(2), Exceptions::IndexOutOfBounds, "Exceptions::IndexOutOfBounds");
    Types::Batch const& constant = batch;
    EXPECT_THROW(constant.at(2), Exceptions::IndexOutOfBounds);
    PACKS_EXPECT_THROW_MESSAGE(batch.remove(2), Exceptions::IndexOutOfBounds,
                               "Trying to remove an element beyond the end of data");
    batch.remove(0);
    ASSERT_EQ(batch.size(), 1u);
    EXPECT_EQ(u32At(batch, 0), 8u);
}

TEST(CollectionEditing, CopiesAndClonesAreIndependent)
{
    Types::Batch original(0);
    original.append(u32(1));
    original.append(u32(2));

    Types::Batch copy(original);
    std::unique_ptr<Types::Collection> clone = original.clone();
    Types::Batch assigned(16);
    assigned.append(label(3));
    assigned = original;
    assigned = assigned;

    original.remove(0);
    original.append(u32(5));
    for (Types::Collection const* c : {static_cast<Types::Collection const*>(&copy), static_cast<Types::Collection const*>(clone.get()),
                                       static_cast<Types::Collection const*>(&assigned)})
    {
        EXPECT_EQ(c->elementSize(), 4u);
        EXPECT_EQ(serialized(*c), hex("00000002 00000004 00000001 00000002"));
    }
    EXPECT_EQ(serialized(original), hex("00000002 00000004 00000002 00000005"));
}

TEST(CollectionVisiting, ArraysAndBatchesDispatchToTheirOwnOverload)
{
    Types::Array array(4);
    Types::Batch batch(4);
    Types::Visitors::GetVisitor<Types::Array> getArray;
    Types::Visitors::GetVisitor<Types::Batch> getBatch;
    array.accept(getArray);
    array.accept(getBatch);
    EXPECT_EQ(getArray.get(), &array);
    EXPECT_EQ(getBatch.get(), nullptr);
    batch.accept(getBatch);
    EXPECT_EQ(getBatch.get(), &batch);
}

TEST(CollectionWriting, AWireFormBeyondSixteenBitsIsNotReportedTruncated)
{
    Types::Batch batch(16);
    for (int i = 0; i < 4095; ++i)
        batch.append(label(static_cast<unsigned char>(i)));
    EXPECT_EQ(batch.serializedSize(), 8 + 16 * 4095);
    batch.append(label(0));
    EXPECT_THROW(batch.serializedSize(), Exceptions::InvalidLength);

    // Its own count and size fields are 32-bit: the form itself is whole.
    Bytes const written = serialized(batch);
    ASSERT_EQ(written.size(), 8u + 16 * 4096);
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 8), hex("00001000 00000010"));
}

TEST(CollectionWriting, AnElementEditedBeyondTheElementSizeIsRefusedAndAShorterOneIsPadded)
{
    Types::Array array(0);
    array.append(std::unique_ptr<Types::SimpleDataType>(new Types::UTF16String(L"ab")));
    unsigned int const size = array.elementSize();
    Types::Visitors::GetVisitor<Types::UTF16String> get;
    array.at(0).accept(get);
    ASSERT_NE(get.get(), nullptr);

    *get.get() = Types::UTF16String(L"abc");
    PacksTest::ByteSink sink;
    EXPECT_THROW(array.serialize(sink), Exceptions::InvalidLength);
    EXPECT_TRUE(sink.bytes().empty());

    *get.get() = Types::UTF16String(L"a");
    Types::UTF16String const& shorter = *get.get();
    ASSERT_LT(shorter.serializedSize(), size);
    Bytes expected = hex("00000001");
    expected.push_back(0);
    expected.push_back(0);
    expected.push_back(0);
    expected.push_back(static_cast<unsigned char>(size));
    expected.insert(expected.end(), shorter.rawBuffer(), shorter.rawBuffer() + shorter.serializedSize());
    expected.resize(8 + size, 0);
    EXPECT_EQ(serialized(array), expected);
}
