#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/Exceptions/InvalidLabel.h>
#include <Kavrel/Exceptions/InvalidLength.h>
#include <Kavrel/KLV/LocalElement.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/LocalTag.h>
#include <Kavrel/Types/StrongReference.h>
#include <Kavrel/Types/UUID.h>
#include <Kavrel/Types/WeakReference.h>

#include <TypesTestBytes.h>

#include <gtest/gtest.h>

using namespace Kavrel;
using TypesTest::Bytes;
using TypesTest::hex;

namespace
{

Bytes const COUNTING = hex("00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f");
wchar_t const COUNTING_TEXT[] = L"00.01.02.03.04.05.06.07.08.09.0a.0b.0c.0d.0e.0f";

template <class T>
Bytes wire(T const& value)
{
    TypesTest::ByteSink sink;
    value.serialize(sink);
    return sink.bytes;
}

template <class R>
void checkReference()
{
    R const fromBytes(COUNTING.data());
    EXPECT_EQ(COUNTING, wire(fromBytes));
    EXPECT_EQ(16, fromBytes.size());
    EXPECT_EQ(16, fromBytes.serializedSize());
    EXPECT_EQ(COUNTING_TEXT, fromBytes.toString());

    R const fromText(COUNTING_TEXT);
    EXPECT_TRUE(fromText == fromBytes);
    R const fromUUID(Types::UUID(COUNTING.data()));
    EXPECT_TRUE(fromUUID == fromBytes);
    EXPECT_TRUE(fromBytes.uuid() == Types::UUID(COUNTING.data()));

    Bytes withTail = COUNTING;
    withTail.push_back(0xee);
    TypesTest::ByteSource source(withTail);
    KLV::Value value(source, withTail.size());
    R const fromValue(value);
    EXPECT_TRUE(fromValue == fromBytes);
    EXPECT_EQ(1u, value.remaining());

    EXPECT_EQ(0x0f, fromBytes[15]);
    EXPECT_EQ(L"position < this -> size ()", TypesTest::messageOf<Exceptions::Assertion>([&] { fromBytes[16]; }));

    Bytes low(16, 0), high(16, 0);
    low[15] = 0xff;
    high[0] = 0x01;
    EXPECT_TRUE(R(low.data()) < R(high.data()));
    EXPECT_FALSE(R(high.data()) < R(low.data()));

    R copy(fromBytes);
    copy = R(high.data());
    EXPECT_TRUE(copy == R(high.data()));
    EXPECT_EQ(COUNTING, wire(fromBytes));
    std::unique_ptr<Types::SimpleDataType> clone = fromBytes.clone();
    ASSERT_NE(nullptr, dynamic_cast<R*>(clone.get()));
    EXPECT_EQ(COUNTING, wire(*clone));

    EXPECT_EQ(L"Not enough data", TypesTest::messageOf<Exceptions::InvalidLength>([] { R r(L"00.01"); }));
    EXPECT_EQ(L"Label contains non Hexadecimal characters",
              TypesTest::messageOf<Exceptions::InvalidLabel>([] { R r(L"00.01.02.03.04.05.06.07.08.09.0a.0b.0c.0d.0e.0g"); }));
}

} // namespace

TEST(References, StrongReference)
{
    checkReference<Types::StrongReference>();
}

TEST(References, WeakReference)
{
    checkReference<Types::WeakReference>();
}

TEST(References, ReadFromAShortValueFails)
{
    Bytes bytes(15, 0x11);
    TypesTest::ByteSource source(bytes);
    KLV::Value value(source, bytes.size());
    EXPECT_EQ(L"Invalid data size in Value",
              TypesTest::messageOf<Exceptions::InvalidLength>([&] { Types::StrongReference r(value); }));
}

TEST(LocalElement, ReadsTagLengthAndValue)
{
    Bytes bytes = hex("3c 0a 00 10");
    for (int i = 0; i < 16; ++i)
        bytes.push_back(static_cast<unsigned char>(0xa0 + i));
    bytes.push_back(0x55); // the next item
    TypesTest::ByteSource source(bytes);
    KLV::Value outer(source, bytes.size());
    {
        KLV::LocalElement element(outer);
        EXPECT_TRUE(element.tag() == Types::LocalTag(hex("3c0a").data()));
        EXPECT_EQ(16, element.length());
        EXPECT_EQ(16u, element.value().remaining());
        unsigned char first[2];
        element.value().readValue(first, 2);
        EXPECT_EQ(0xa0, first[0]);
    }
    // Destroying the item skipped what was left of its bytes.
    EXPECT_EQ(1u, outer.remaining());
    EXPECT_EQ(20u, source.absoluteOffset());
}

TEST(LocalElement, UnreadItemIsSkipped)
{
    Bytes bytes = hex("80 01 00 03 aa bb cc 80 02 00 00");
    TypesTest::ByteSource source(bytes);
    KLV::Value outer(source, bytes.size());
    {
        KLV::LocalElement first(outer);
        EXPECT_EQ(3, first.length());
    }
    KLV::LocalElement second(outer);
    EXPECT_TRUE(second.tag() == Types::LocalTag(hex("8002").data()));
    EXPECT_EQ(0, second.length());
    EXPECT_TRUE(second.value().endOfStream());
}

TEST(LocalElement, ShortOuterValueFails)
{
    Bytes bytes = hex("3c 0a 00");
    TypesTest::ByteSource source(bytes);
    KLV::Value outer(source, bytes.size());
    EXPECT_EQ(L"Invalid data size in Value",
              TypesTest::messageOf<Exceptions::InvalidLength>([&] { KLV::LocalElement element(outer); }));
}

TEST(LocalElement, LengthBeyondTheOuterValueShowsWhenRead)
{
    Bytes bytes = hex("3c 0a ff ff 01 02");
    TypesTest::ByteSource source(bytes);
    KLV::Value outer(source, bytes.size());
    KLV::LocalElement element(outer);
    EXPECT_EQ(0xffff, element.length());
    unsigned char buffer[4];
    EXPECT_EQ(L"Invalid data size in Value",
              TypesTest::messageOf<Exceptions::InvalidLength>([&] { element.value().readValue(buffer, 4); }));
}
