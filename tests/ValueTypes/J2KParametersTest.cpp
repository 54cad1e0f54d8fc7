#include "ValueTypesSupport.h"

#include <Kavrel/Types/DataStream.h>
#include <Kavrel/Types/J2KCodingStyleDefault.h>
#include <Kavrel/Types/J2KQuantisationDefault.h>

#include <gtest/gtest.h>

using namespace Kavrel;
using namespace ValueTypesTest;

namespace
{

Bytes bytesOf(Types::DataStream const& d)
{
    return d.value() == 0 ? Bytes() : Bytes(d.value(), d.value() + d.serializedSize());
}

template <class T>
std::wstring invalidValueOf(Bytes const& bytes)
{
    try
    {
        read<T>(bytes);
    }
    catch (Exceptions::InvalidValue const& e)
    {
        return e.message();
    }
    return L"(no exception)";
}

} // namespace

TEST(J2KCodingStyleDefault, BuiltFromFields)
{
    unsigned char const p[] = {0x05, 0x04, 0x04, 0x00, 0x01};
    Types::J2KCodingStyleDefault const c(1, 65537, p, 5);
    Bytes const expected = {0x01, 0x00, 0x01, 0x00, 0x01, 0x05, 0x04, 0x04, 0x00, 0x01};
    EXPECT_EQ(expected, serialized(c));
    EXPECT_EQ(1, c.scod());
    EXPECT_EQ(65537u, c.sGcod());
    EXPECT_EQ(Bytes(p, p + 5), bytesOf(c.spcod()));
    EXPECT_EQ(&c.spcod(), &c.spcod());
    EXPECT_TRUE(c == *read<Types::J2KCodingStyleDefault>(expected));
}

TEST(J2KCodingStyleDefault, SizeChecks)
{
    EXPECT_EQ(std::wstring(L"source.remaining () >= MINIMUM_J2KCODINGSTYLEDEFAULT_SIZE: J2KCodingStyleDefault "
                           L"size is smaller than required. J2KCodingStyleDefault must be at least 10 bytes."),
              invalidValueOf<Types::J2KCodingStyleDefault>(Bytes(9, 1)));
    EXPECT_EQ(std::wstring(L"(no exception)"), invalidValueOf<Types::J2KCodingStyleDefault>(Bytes(10, 1)));
    unsigned char const p[] = {1, 2, 3, 4};
    try
    {
        Types::J2KCodingStyleDefault c(1, 2, p, 4);
        FAIL() << "no exception";
    }
    catch (Exceptions::InvalidValue const& e)
    {
        EXPECT_EQ(std::wstring(L"spcodBufferSize >= MINIMUM_J2KCODINGSTYLEDEFAULT_SPCOD_SIZE: "
                               L"J2KCodingStyleDefault Spcod item size is smaller than required. Spcod must "
                               L"be at least 5 bytes."),
                  e.message());
    }
}

TEST(J2KCodingStyleDefault, ReadBytesAreKeptAndCopiesAreDeep)
{
    Bytes const bytes = {0x00, 0x01, 0x00, 0x00, 0x03, 0x05, 0x03, 0x03, 0x00, 0x00, 0x77, 0x88};
    std::unique_ptr<Types::J2KCodingStyleDefault> c = read<Types::J2KCodingStyleDefault>(bytes);
    EXPECT_EQ(bytes, serialized(*c));
    EXPECT_EQ(0x01000003u, c->sGcod());
    EXPECT_EQ(Bytes(bytes.begin() + 5, bytes.end()), bytesOf(c->spcod()));
    Types::J2KCodingStyleDefault copy(*c);
    EXPECT_NE(copy.rawBuffer(), c->rawBuffer());
    EXPECT_TRUE(copy == *c);
    EXPECT_EQ(bytes, serialized(*c->clone()));
    Types::J2KCodingStyleDefault shorter(*read<Types::J2KCodingStyleDefault>(
        Bytes(bytes.begin(), bytes.end() - 1)));
    EXPECT_FALSE(shorter == *c);
    copy = shorter;
    EXPECT_TRUE(copy == shorter);
    EXPECT_EQ(6u, bytesOf(copy.spcod()).size());
}

TEST(J2KCodingStyleDefault, AShortSourceFails)
{
    Bytes const bytes(12, 0x01);
    WireValue wire(bytes, 1ull << 31);
    try
    {
        Types::J2KCodingStyleDefault c(wire.value);
        FAIL() << "no exception";
    }
    catch (Exceptions::InvalidLength const& e)
    {
        EXPECT_EQ(12u, e.readDataLength());
    }
}

TEST(J2KQuantisationDefault, BuiltFromFields)
{
    unsigned char const q = 0x88;
    Types::J2KQuantisationDefault const d(0x22, &q, 1);
    EXPECT_EQ(Bytes({0x22, 0x88}), serialized(d));
    EXPECT_EQ(0x22, d.sqcd());
    EXPECT_EQ(Bytes({0x88}), bytesOf(d.sPgcd()));
    EXPECT_EQ(&d.sPgcd(), &d.sPgcd());
    try
    {
        Types::J2KQuantisationDefault empty(0x22, &q, 0);
        FAIL() << "no exception";
    }
    catch (Exceptions::InvalidValue const& e)
    {
        EXPECT_EQ(std::wstring(L"sPgcdBufferSize >= MINIMUM_J2KQUANTISATIONDEFAULT_SPGCD_SIZE: "
                               L"J2KQuantisationDefault sPgcd item size is smaller than required. Spcod must "
                               L"be at least 1 bytes."),
                  e.message());
    }
}

TEST(J2KQuantisationDefault, ReadValues)
{
    Bytes const bytes = {0x42, 0x70, 0x00, 0x68, 0xE8};
    std::unique_ptr<Types::J2KQuantisationDefault> d = read<Types::J2KQuantisationDefault>(bytes);
    EXPECT_EQ(0x42, d->sqcd());
    EXPECT_EQ(Bytes(bytes.begin() + 1, bytes.end()), bytesOf(d->sPgcd()));
    EXPECT_EQ(bytes, serialized(*d));
    Types::J2KQuantisationDefault copy(*d);
    EXPECT_TRUE(copy == *d);
    EXPECT_FALSE(copy == *read<Types::J2KQuantisationDefault>({0x42, 0x70}));
    // Sqcd alone is a value read from a file; its step sizes are empty.
    std::unique_ptr<Types::J2KQuantisationDefault> alone = read<Types::J2KQuantisationDefault>({0x40});
    EXPECT_EQ(0u, alone->sPgcd().serializedSize());
    EXPECT_EQ(Bytes({0x40}), serialized(*alone));
}

TEST(J2KQuantisationDefault, AnEmptyValueIsRefused)
{
    EXPECT_EQ(std::wstring(L"source.remaining () >= MINIMUM_J2KQUANTISATIONDEFAULT_SIZE: J2KQuantisationDefault "
                           L"size is smaller than required. J2KQuantisationDefault must be at least 1 bytes."),
              invalidValueOf<Types::J2KQuantisationDefault>(Bytes()));
}
