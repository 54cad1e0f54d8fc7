/*
 * Pins the table that ties type names to identifiers and byte sizes, then the 16-bit limit on the
 * wire form of a simple value. The table tests compare literal cases in both directions and add a
 * round trip over the identifiers up to UTF8_CHAR_STRING. The serialization tests feed a local
 * value class of chosen length into a sink that records the bytes and counts the writes. No state
 * passes from one test to another.
 */
#include <Kavrel/Exceptions/InvalidLength.h>
#include <Kavrel/Exceptions/InvalidType.h>
#include <Kavrel/Types/Identifiers/Identifier.h>
#include <Kavrel/Types/SimpleDataType.h>

#include <TypesTestBytes.h>

#include <gtest/gtest.h>

using namespace Kavrel;
using namespace Kavrel::Types::Identifiers;

TEST(Identifiers, NamesToIdentifiers)
{
    struct Case
    {
        wchar_t const* name;
        Identifier id;
    };
    // Lookup is exact: a change of case or a trailing space gives UNKNOWN. Note that the ISO7 name
    // is spelt with "bit" and the ISO8 name with "Bit". Three names lead to
    // J2K_PICTURE_COMPONENT_TYPE.
    Case const cases[] = {
        {L"", UNKNOWN},
        {L"Unknown", UNKNOWN},
        {L"uint8", UNKNOWN},
        {L"UInt8 ", UNKNOWN},
        {L"UInt8", UINT8},
        {L"UL", UL},
        {L"Array", ARRAY},
        {L"UTF8CharString", UTF8_CHAR_STRING},
        {L"J2KPictureComponent", J2K_PICTURE_COMPONENT_TYPE},
        {L"J2KComponentSizingArray", J2K_PICTURE_COMPONENT_TYPE},
        {L"J2KPictureComponentType", J2K_PICTURE_COMPONENT_TYPE},
        {L"ISO7bitCharString", ISO7_BIT_CHAR_STRING},
        {L"ISO7BitCharString", UNKNOWN},
        {L"ISO8BitCharString", ISO8_BIT_CHAR_STRING},
        {L"ISO8bitCharString", UNKNOWN},
        {L"Key", KEY},
        {L"DUMMY_TO_REPLACE_EDIT_RATE", DUMMY_TO_REPLACE_EDIT_RATE},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.id, stringToIdentifier(c.name)) << std::wstring(c.name).size();
    // Null is treated like a name that is not in the table.
    EXPECT_EQ(UNKNOWN, stringToIdentifier(nullptr));

    // Every name leads back to its identifier.
    for (int i = 0; i <= UTF8_CHAR_STRING; ++i)
        EXPECT_EQ(i, stringToIdentifier(identifierToString(static_cast<Identifier>(i))));
    EXPECT_STREQ(L"", identifierName[43]);
}

TEST(Identifiers, IdentifiersToNames)
{
    EXPECT_STREQ(L"Key", identifierToString(KEY));
    EXPECT_STREQ(L"DUMMY_TO_REPLACE_EDIT_RATE", identifierToString(DUMMY_TO_REPLACE_EDIT_RATE));
    EXPECT_STREQ(L"UTF8CharString", identifierToString(UTF8_CHAR_STRING));
    EXPECT_STREQ(L"Array", identifierToString(ARRAY));
    EXPECT_STREQ(L"", identifierToString(static_cast<Identifier>(43)));
    // A value outside the table must give an empty string, not null; EXPECT_STREQ tells the two
    // apart.
    EXPECT_STREQ(L"", identifierToString(static_cast<Identifier>(-1)));
    EXPECT_EQ(L"J2KPictureComponentType", j2kPictureComponentTypeXSDLoader2);
}

TEST(Identifiers, TypeSizes)
{
    struct Case
    {
        Identifier id;
        unsigned size;
    };
    // Sizes are in bytes on the wire. The number in UMID32 counts bytes but the one in UINT32
    // counts bits, hence 32 and 4. A rational is two 32-bit numbers, a product version five 16-bit
    // ones.
    Case const fixed[] = {{BOOLEAN, 1},         {INT8, 1},          {INT16, 2},          {INT32, 4},
                          {INT64, 8},           {UINT8, 1},         {UINT16, 2},         {UINT32, 4},
                          {UINT64, 8},          {LENGTH, 8},        {POSITION, 8},       {ORIENTATION, 1},
                          {SIGNAL_STANDARD, 1}, {KEY, 16},          {UL, 16},            {UUID, 16},
                          {AUID, 16},           {UMID32, 32},       {UMID64, 64},        {LOCAL_TAG, 2},
                          {RATIONAL, 8},        {TIMESTAMP_TYPE, 8}, {PRODUCT_VERSION_TYPE, 10},
                          {VERSION_TYPE, 2},    {UTF16, 2},         {STRONG_REFERENCE, 16},
                          {WEAK_REFERENCE, 16}, {RGBA_LAYOUT, 16},  {J2K_PICTURE_COMPONENT_TYPE, 3}};
    for (Case const& c : fixed)
        EXPECT_EQ(c.size, typeSize(c.id)) << identifierToString(c.id);
    // Types without a fixed size must throw, so that no caller can take a returned number for a
    // real size.
    for (Identifier id : {ARRAY, BATCH, DATA_STREAM, DUMMY_TO_REPLACE_EDIT_RATE, ISO7_BIT_CHAR_STRING, UNKNOWN,
                          UTF16_CHAR_STRING, DELTA_ENTRY_TYPE, INDEX_ENTRY_TYPE, DATA_VALUE, J2K_CODING_STYLE_DEFAULT,
                          J2K_QUANTISATION_DEFAULT, ISO8_BIT_CHAR_STRING, UTF8_CHAR_STRING, static_cast<Identifier>(43)})
        EXPECT_EQ(L"Type has a variable size.", TypesTest::messageOf<Exceptions::InvalidType>([id] { typeSize(id); }));
}

namespace
{

// A simple value of any length, the way the variable-size values count
// their bytes.
class LongValue : public Types::SimpleDataType
{
public:
    // The fill byte is arbitrary, as the tests look only at how many bytes arrive.
    explicit LongValue(std::size_t size) : bytes_(size, 0x42) {}
    void accept(Types::Visitors::Visitor&) const override {}
    void accept(Types::Visitors::NonConstVisitor&) override {}
    unsigned char const* rawBuffer() const override { return bytes_.data(); }
    // The helper does the narrowing from size_t, and its refusal of large sizes is what the last
    // test relies on.
    unsigned short serializedSize() const override { return checkedSerializedSize(bytes_.size()); }
    std::unique_ptr<Types::SimpleDataType> clone() const override { return nullptr; }

private:
    std::vector<unsigned char> bytes_;
};

} // namespace

TEST(SimpleDataType, SerializeWritesTheWholeWireFormOnce)
{
    // Both ends of the range are covered. An empty value still makes one write, of no bytes.
    for (std::size_t size : {std::size_t(0), std::size_t(1), std::size_t(65535)})
    {
        TypesTest::ByteSink sink;
        LongValue(size).serialize(sink);
        EXPECT_EQ(1, sink.writes);
        EXPECT_EQ(size, sink.bytes.size());
    }
}

TEST(SimpleDataType, WireFormBeyondSixteenBitsIsRefusedNotTruncated)
{
    // Cut to 16 bits these sizes would become 0, 10 and 3392, each a believable length. The
    // exception must come before the first write, so that no part of the value reaches the sink.
    for (std::size_t size : {std::size_t(65536), std::size_t(65536 + 10), std::size_t(200000)})
    {
        TypesTest::ByteSink sink;
        LongValue value(size);
        EXPECT_THROW(value.serialize(sink), Exceptions::InvalidLength);
        EXPECT_TRUE(sink.bytes.empty());
        EXPECT_EQ(0, sink.writes);
    }
}
