#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/Templates/Enforcement.h>
#include <Kavrel/Templates/SafeCast.h>

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

using namespace Kavrel;

namespace
{

// Builds the class both with a message and from a source position alone, as
// every exception class can be built; the two give the same code.
template <class E>
int codeOf()
{
    E e("m", "f", 1);
    E const bare("f", 2);
    EXPECT_STREQ(L"", bare.message());
    EXPECT_EQ(2, bare.lineNumber());
    Exceptions::BaseException const& base = e;
    EXPECT_EQ(base.errorCode(), bare.errorCode());
    return base.errorCode();
}

} // namespace

TEST(Exceptions, EveryClassHasItsFixedCode)
{
    struct Row
    {
        int actual;
        int expected;
        char const* name;
    };
    Row const rows[] = {
        {codeOf<Exceptions::Assertion>(), 1, "Assertion"},
        {codeOf<Exceptions::BadAlloc>(), 2, "BadAlloc"},
        {codeOf<Exceptions::BrokenLink>(), 3, "BrokenLink"},
        {codeOf<Exceptions::IndexOutOfBounds>(), 4, "IndexOutOfBounds"},
        {codeOf<Exceptions::InvalidChange>(), 5, "InvalidChange"},
        {codeOf<Exceptions::InvalidElement>(), 6, "InvalidElement"},
        {codeOf<Exceptions::InvalidElementLength>(), 7, "InvalidElementLength"},
        {codeOf<Exceptions::InvalidFormat>(), 8, "InvalidFormat"},
        {codeOf<Exceptions::InvalidID>(), 9, "InvalidID"},
        {codeOf<Exceptions::InvalidIndexSegment>(), 10, "InvalidIndexSegment"},
        {codeOf<Exceptions::InvalidPosition>(), 12, "InvalidPosition"},
        {codeOf<Exceptions::InvalidLocalTag>(), 13, "InvalidLocalTag"},
        {codeOf<Exceptions::InvalidKey>(), 14, "InvalidKey"},
        {codeOf<Exceptions::InvalidMetaAttribute>(), 15, "InvalidMetaAttribute"},
        {codeOf<Exceptions::InvalidValue>(), 16, "InvalidValue"},
        {codeOf<Exceptions::AlreadySet>(), 17, "AlreadySet"},
        {codeOf<Exceptions::InvalidMetadataSet>(), 18, "InvalidMetadataSet"},
        {codeOf<Exceptions::InvalidMetaElement>(), 19, "InvalidMetaElement"},
        {codeOf<Exceptions::InvalidPartitionKind>(), 21, "InvalidPartitionKind"},
        {codeOf<Exceptions::InvalidPartitionStatus>(), 22, "InvalidPartitionStatus"},
        {codeOf<Exceptions::InvalidStructure>(), 23, "InvalidStructure"},
        {codeOf<Exceptions::KeyNotFound>(), 24, "KeyNotFound"},
        {codeOf<Exceptions::IOError>(), 26, "IOError"},
        {codeOf<Exceptions::LocalTagNotFound>(), 27, "LocalTagNotFound"},
        {codeOf<Exceptions::MetadataSetReferenceNotAllowed>(), 28, "MetadataSetReferenceNotAllowed"},
        {codeOf<Exceptions::NoFactory>(), 29, "NoFactory"},
        {codeOf<Exceptions::NotEnoughData>(), 30, "NotEnoughData"},
        {codeOf<Exceptions::NotFound>(), 31, "NotFound"},
        {codeOf<Exceptions::NotFoundInPrimer>(), 32, "NotFoundInPrimer"},
        {codeOf<Exceptions::UniversalLabelCollision>(), 34, "UniversalLabelCollision"},
        {codeOf<Exceptions::InvalidLabel>(), 35, "InvalidLabel"},
        {codeOf<Exceptions::NotImplemented>(), 37, "NotImplemented"},
        {codeOf<Exceptions::InvalidLength>(), 39, "InvalidLength"},
        {codeOf<Exceptions::InvalidType>(), 40, "InvalidType"},
        {codeOf<Exceptions::OSError>(), 41, "OSError"},
        {codeOf<Exceptions::OperationNotAllowed>(), 42, "OperationNotAllowed"},
        {codeOf<Exceptions::InvalidState>(), 43, "InvalidState"},
    };
    for (Row const& row : rows)
        EXPECT_EQ(row.expected, row.actual) << row.name;
}

TEST(Exceptions, WhatIsBuiltOnceFromTypeFileLineAndMessage)
{
    Exceptions::Assertion e("px_ != 0", "Templates/SharedPtr", 136);
    std::wstring const expected = L"Exception 'Kavrel::Exceptions::Assertion' (Templates/SharedPtr:136): px_ != 0";
    EXPECT_EQ(expected, e.what());
    wchar_t const* first = e.what();
    e.lineNumber(7);
    e.filename("other");
    EXPECT_EQ(first, e.what());
    EXPECT_EQ(expected, e.what());
    EXPECT_EQ(7, e.lineNumber());
    EXPECT_STREQ(L"other", e.filename());
}

TEST(Exceptions, WhatNamesTheClassAsWrittenInCpp)
{
    struct Row
    {
        std::wstring what;
        wchar_t const* expected;
    };
    Row const rows[] = {
        {Exceptions::InvalidFormat("m", "f", 1).what(), L"Exception 'Kavrel::Exceptions::InvalidFormat' (f:1): m"},
        {Exceptions::InvalidLength("m", "f", 2).what(), L"Exception 'Kavrel::Exceptions::InvalidLength' (f:2): m"},
        {Exceptions::IOError("m", "f", 3).what(), L"Exception 'Kavrel::Exceptions::IOError' (f:3): m"},
        {Exceptions::MetadataSetReferenceNotAllowed("m", "f", 4).what(),
         L"Exception 'Kavrel::Exceptions::MetadataSetReferenceNotAllowed' (f:4): m"},
    };
    for (Row const& row : rows)
        EXPECT_EQ(row.expected, row.what);
}

TEST(Exceptions, WhatNamesThePacketTheFailureWasFoundIn)
{
    unsigned char const key[16] = {0x06, 0x0e, 0x2b, 0x34, 0x02, 0x53, 0x01, 0x01,
                                   0x0d, 0x01, 0x01, 0x01, 0x01, 0x01, 0x2f, 0x00};
    Exceptions::InvalidFormat e("bad", "f", 7);
    EXPECT_FALSE(e.hasPacket());
    EXPECT_EQ(nullptr, e.packetKey());
    // A text built before the packet is named is built again.
    EXPECT_EQ(std::wstring(L"Exception 'Kavrel::Exceptions::InvalidFormat' (f:7): bad"), e.what());
    e.packet(4096, key);
    std::wstring const expected = L"Exception 'Kavrel::Exceptions::InvalidFormat' (f:7): bad (packet at offset "
                                  L"4096, key 06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.2f.00)";
    EXPECT_EQ(expected, e.what());
    EXPECT_STREQ(L"bad", e.message());
    EXPECT_EQ(8, e.errorCode());
    // The reader nearest the failure named it: an enclosing one changes
    // nothing.
    e.packet(0, nullptr);
    EXPECT_EQ(expected, e.what());
    ASSERT_TRUE(e.hasPacket());
    EXPECT_EQ(4096u, e.packetOffset());
    ASSERT_NE(nullptr, e.packetKey());
    EXPECT_EQ(0x2f, e.packetKey()[14]);
    // Copies keep it.
    Exceptions::InvalidFormat const copy(e);
    EXPECT_EQ(expected, copy.what());

    // A packet whose key was not read is named by its offset alone.
    Exceptions::NotEnoughData keyless("Not enough data", "f", 8);
    keyless.packet(19, nullptr);
    EXPECT_EQ(std::wstring(L"Exception 'Kavrel::Exceptions::NotEnoughData' (f:8): Not enough data (packet at offset 19)"),
              keyless.what());
}

TEST(Exceptions, FileAndLineConstructorHasEmptyMessage)
{
    Exceptions::NotFound e("here", 3);
    EXPECT_STREQ(L"", e.message());
    std::wstring what = e.what();
    EXPECT_EQ(L"): ", what.substr(what.size() - 3));
}

TEST(Exceptions, InvalidLengthCarriesItsOwnCopyOfTheBytes)
{
    Exceptions::InvalidLength none("m", "f", 1);
    EXPECT_EQ(nullptr, none.readData());
    EXPECT_EQ(0u, none.readDataLength());
    Exceptions::InvalidLength const bare("f", 1);
    EXPECT_EQ(nullptr, bare.readData());
    EXPECT_EQ(0u, bare.readDataLength());

    unsigned char bytes[] = {1, 2, 3};
    Exceptions::InvalidLength with(bytes, 3, "m", "f", 1);
    bytes[0] = 9;
    Exceptions::InvalidLength copy(with);
    ASSERT_EQ(3u, copy.readDataLength());
    EXPECT_NE(with.readData(), copy.readData());
    EXPECT_EQ(1, copy.readData()[0]);
    EXPECT_EQ(3, copy.readData()[2]);
    try
    {
        throw copy;
    }
    catch (Exceptions::BaseException const& e)
    {
        EXPECT_EQ(39, e.errorCode());
    }
}

TEST(Exceptions, SafeCastNarrowsOrThrows)
{
    EXPECT_EQ(4294967295u, (Templates::safeCastThrow<unsigned int, Exceptions::IOError>(4294967295ull)));
    try
    {
        Templates::safeCastThrow<unsigned int, Exceptions::IOError>(4294967296ull);
        FAIL();
    }
    catch (Exceptions::IOError const& e)
    {
        EXPECT_STREQ(L"Type size exceeded", e.message());
    }
}

TEST(Exceptions, EnforcementFailedJoinsConditionAndExplanation)
{
    try
    {
        Templates::enforcementFailed<Exceptions::InvalidValue>("a > b", "narrow", "file", 42);
    }
    catch (Exceptions::InvalidValue const& e)
    {
        EXPECT_STREQ(L"a > b: narrow", e.message());
        EXPECT_EQ(42, e.lineNumber());
    }
    try
    {
        Templates::enforcementFailed<Exceptions::InvalidLength>("x", L"wide \u00e9", "file", 43);
    }
    catch (Exceptions::InvalidLength const& e)
    {
        EXPECT_STREQ(L"x: wide \u00e9", e.message());
        EXPECT_EQ(43, e.lineNumber());
        EXPECT_EQ(nullptr, e.readData());
    }
}

TEST(Exceptions, CopiesAndAssignmentsOwnEveryField)
{
    Exceptions::KeyNotFound original("first", "a.cpp", 1);
    wchar_t const* built = original.what();
    Exceptions::KeyNotFound copy(original);
    original.lineNumber(2);
    EXPECT_STREQ(built, copy.what());
    EXPECT_NE(built, copy.what()); // its own text, not the original's
    EXPECT_EQ(1, copy.lineNumber());

    Exceptions::KeyNotFound target("second", "b.cpp", 3);
    target = copy;
    EXPECT_STREQ(L"first", target.message());
    EXPECT_STREQ(L"a.cpp", target.filename());
    EXPECT_EQ(1, target.lineNumber());
    EXPECT_STREQ(built, target.what());
}
