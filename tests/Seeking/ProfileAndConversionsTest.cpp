// The client's reading profile with its defaults, and the exact conversions
// between edit units, seconds and edit rates.

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/MXFIO/Reading/ContentStorageProfile.h>
#include <Kavrel/MXFIO/Reading/ContentStorageReaderHelpers.h>
#include <Kavrel/MXFIO/Reading/CustomElementReaderFactory.h>
#include <Kavrel/MXFIO/Writing/SystemItemKLVPacketListener.h>
#include <Kavrel/Metadata/Structural/DataDefinitionULs.h>

#include <gtest/gtest.h>

using namespace Kavrel;
using Span = Templates::Rational<long long>;
using Rate = Templates::Rational<int>;

namespace
{

// Overrides only these four queries, so whatever else the test asks is answered by the defaults of
// the base class.
class MinimalProfile : public MXFIO::ContentStorageProfile
{
public:
    KnowledgeStatus editUnitsPerPartition(unsigned long long*) const override { return KNOWLEDGESTATUS_UNKNOWN; }
    KnowledgeStatus reservedQuery(unsigned long long*) const override { return KNOWLEDGESTATUS_UNKNOWN; }
    KnowledgeStatus lastPartitionSearchRange(unsigned long long*) const override { return KNOWLEDGESTATUS_UNKNOWN; }
    KnowledgeStatus rescanInterval(unsigned int*) const override { return KNOWLEDGESTATUS_UNKNOWN; }
};

TEST(ContentStorageProfile, DefaultsOfferNoFactoryKnowNoDataDefinitionAndTrustDurations)
{
    MinimalProfile profile;
    EXPECT_EQ(nullptr, profile.customElementReaderFactory());
    // Set to true beforehand: a default that answers UNKNOWN must leave the caller's variable as
    // it was.
    bool isEssence = true;
    EXPECT_EQ(MXFIO::ContentStorageProfile::KNOWLEDGESTATUS_UNKNOWN,
              profile.isEssenceDataDefinition(Metadata::Structural::DataDefinitionULs::picture(), &isEssence));
    EXPECT_TRUE(isEssence);
    // Starts as true so that the false expected below proves that the default wrote its answer.
    bool ignore = true;
    EXPECT_EQ(MXFIO::ContentStorageProfile::KNOWLEDGESTATUS_ABSOLUTE, profile.ignoreOriginalDuration(&ignore));
    EXPECT_FALSE(ignore);
    // With nowhere to write the answer, the default reports UNKNOWN and does not dereference the
    // null pointer.
    EXPECT_EQ(MXFIO::ContentStorageProfile::KNOWLEDGESTATUS_UNKNOWN, profile.ignoreOriginalDuration(nullptr));
    // The numeric values are pinned, so reordering or inserting enumerators fails here.
    EXPECT_EQ(0, MXFIO::ContentStorageProfile::KNOWLEDGESTATUS_UNKNOWN);
    EXPECT_EQ(1, MXFIO::ContentStorageProfile::KNOWLEDGESTATUS_ESTIMATE);
    EXPECT_EQ(2, MXFIO::ContentStorageProfile::KNOWLEDGESTATUS_ABSOLUTE);
}

class KeepingListener : public MXFIO::SystemItemKLVPacketListener
{
public:
    // The packet comes by value, so the caller has to move it in and gives up ownership. Storing
    // it frees the packet kept before.
    void handleKLVPacket(std::unique_ptr<KLV::Packet> packet) override { kept = std::move(packet); }
    std::unique_ptr<KLV::Packet> kept;
};

TEST(SystemItemKLVPacketListener, TakesThePacketOver)
{
    KeepingListener listener;
    listener.handleKLVPacket(std::unique_ptr<KLV::Packet>());
    EXPECT_EQ(nullptr, listener.kept.get());
}

// One row of a conversion table. Only editUnitsConverter takes a target rate; the other tables
// fill that field with Rate(0) and never pass it on.
struct Conversion
{
    Span in;
    Rate from;
    Rate to;
    Span out;
};

TEST(ContentStorageReaderHelpers, SecondsToEditUnits)
{
    // Results stay exact fractions: 1/3 s at 30000/1001 is 10000/1001 edit units, not a rounded 9
    // or 10. A negative span is not scaled but becomes -1, so -5/2 s does not give -125/2.
    Conversion const cases[] = {{Span(2, 1), Rate(25, 1), Rate(0), Span(50, 1)},
                                {Span(1, 3), Rate(30000, 1001), Rate(0), Span(10000, 1001)},
                                {Span(-1, 1), Rate(25, 1), Rate(0), Span(-1, 1)},
                                {Span(-5, 2), Rate(25, 1), Rate(0), Span(-1, 1)},
                                {Span(0, 1), Rate(25, 1), Rate(0), Span(0, 1)}};
    for (Conversion const& c : cases)
        EXPECT_TRUE(c.out == MXFIO::seconds2EditUnits(c.in, c.from)) << c.in.num << "/" << c.in.den;
}

TEST(ContentStorageReaderHelpers, EditUnitsToSeconds)
{
    // Dividing by the rate is exact too: 1001 / (30000/1001) = 1001 * 1001 / 30000 =
    // 1002001/30000. Negative spans again become -1.
    Conversion const cases[] = {{Span(0, 1), Rate(25, 1), Rate(0), Span(0, 1)},
                                {Span(50, 1), Rate(25, 1), Rate(0), Span(2, 1)},
                                {Span(1001, 1), Rate(30000, 1001), Rate(0), Span(1002001, 30000)},
                                {Span(-5, 2), Rate(25, 1), Rate(0), Span(-1, 1)}};
    for (Conversion const& c : cases)
        EXPECT_TRUE(c.out == MXFIO::editUnits2Seconds(c.in, c.from)) << c.in.num << "/" << c.in.den;
}

TEST(ContentStorageReaderHelpers, EditUnitsBetweenRates)
{
    // The second row works out as 3 * 1001/30000 * 48000 = 24024/5. In the last row a target rate
    // of 0 gives 0 and is not refused, unlike a source rate of 0.
    Conversion const cases[] = {{Span(50, 1), Rate(25, 1), Rate(50, 1), Span(100, 1)},
                                {Span(3, 1), Rate(30000, 1001), Rate(48000, 1), Span(24024, 5)},
                                {Span(-1, 1), Rate(25, 1), Rate(50, 1), Span(-1, 1)},
                                {Span(7, 1), Rate(25, 1), Rate(0, 1), Span(0, 1)}};
    for (Conversion const& c : cases)
    {
        Span const got = MXFIO::editUnitsConverter(c.in, c.from, c.to);
        EXPECT_TRUE(c.out == got) << got.num << "/" << got.den;
    }
}

TEST(ContentStorageReaderHelpers, RatesNotAboveZeroAreRefusedEvenForANegativeSpan)
{
    // The second call has a negative span, which would give -1 with a valid rate. The rate must
    // therefore be checked first. This function raises an Assertion, the other two an
    // InvalidValue.
    EXPECT_THROW(MXFIO::seconds2EditUnits(Span(1), Rate(0, 1)), Exceptions::Assertion);
    EXPECT_THROW(MXFIO::seconds2EditUnits(Span(-1), Rate(-25, 1)), Exceptions::Assertion);
    // The exception is caught by hand because its text is compared too. FAIL is reached only if
    // nothing was thrown.
    try
    {
        MXFIO::editUnits2Seconds(Span(-1), Rate(0, 1));
        FAIL();
    }
    catch (Exceptions::InvalidValue const& e)
    {
        EXPECT_EQ(std::wstring(L"editRate > 0: Edit rate non-greater than zero."), e.message());
    }
    // The converter has two rates, and its message names the source rate as the one refused.
    try
    {
        MXFIO::editUnitsConverter(Span(-1), Rate(0, 1), Rate(25, 1));
        FAIL();
    }
    catch (Exceptions::InvalidValue const& e)
    {
        EXPECT_EQ(std::wstring(L"currentEditRate > 0: Edit rate non-greater than zero."), e.message());
    }
}

} // namespace

// A span from a file may be of any size: a result past 64 bits is refused,
// one just inside it is exact.
TEST(ContentStorageReaderHelpers, ResultsBeyondSixtyFourBitsAreRefused)
{
    // 2^62 is a valid 64-bit span, but multiplying it by 48000, or dividing it by 1/1001, goes far
    // past the limit of 2^63 - 1.
    Span const huge(1LL << 62, 1);
    EXPECT_THROW(MXFIO::seconds2EditUnits(huge, Rate(48000, 1)), Exceptions::InvalidValue);
    EXPECT_THROW(MXFIO::editUnits2Seconds(huge, Rate(1, 1001)), Exceptions::InvalidValue);
    EXPECT_THROW(MXFIO::editUnitsConverter(huge, Rate(1, 1), Rate(48000, 1)), Exceptions::InvalidValue);
    // The result 2^61 * 50 / 25 = 2^62 fits, although the product 2^61 * 50 on its own would not.
    // A check on the unreduced product would refuse this valid case.
    EXPECT_TRUE(Span(1LL << 62, 1) == MXFIO::editUnitsConverter(Span(1LL << 61, 1), Rate(25, 1), Rate(50, 1)));
}
