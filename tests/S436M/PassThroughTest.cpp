// The 436M analyzers cut a stream of VBI or ANC elements into edit units,
// byte for byte as written, show each payload array to the hook, refuse an
// array header whose size does not fit, and give an element cut short back
// to the stream whole.

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/GenericContainer/EssenceAnalyzer.h>
#include <Kavrel/Types/StringRepresentationEncodingType.h>

#include "S436MFixtures.h"

#include <StructuralFixtures.h>

#include <gtest/gtest.h>

using namespace S436MFixtures;
using K::GenericContainer::EditUnit;
using K::GenericContainer::EssenceAnalyzer;
using StructuralFixtures::messageOf;

namespace
{

/// The descriptive answers of one analyzer class.
struct Kind
{
    char const* name;
    // A plain function pointer lets one table hold both analyzer classes behind their common base.
    std::unique_ptr<S436M::S436MBaseAnalyzer> (*make)(Source, Rate);
    char const* label;
    unsigned elementType;
};

// Gives each analyzer class a factory of the same signature, so that its address fits the table.
// The caller owns the result.
template <class A>
std::unique_ptr<S436M::S436MBaseAnalyzer> make(Source source, Rate rate)
{
    return std::unique_ptr<S436M::S436MBaseAnalyzer>(new A(source, rate));
}

// The two labels differ only in their fourteenth byte, 0d for VBI and 0e for ANC. A further
// analyzer class with the same shared behaviour needs just another row.
Kind const KINDS[] = {
    {"VBI", &make<S436M::VBIDataAnalyzer>, "06.0e.2b.34.04.01.01.09.0d.01.03.01.02.0d.00.00", 1},
    {"ANC", &make<S436M::ANCPacketsAnalyzer>, "06.0e.2b.34.04.01.01.09.0d.01.03.01.02.0e.00.00", 2},
};

class EitherKind : public ::testing::TestWithParam<Kind>
{
};

std::string labelText(K::Types::UniversalLabel const& label)
{
    // Narrowing character by character is enough because dotted hexadecimal text holds only ASCII
    // characters.
    std::wstring const wide = label.toString(K::Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
    return std::string(wide.begin(), wide.end());
}

} // namespace

TEST_P(EitherKind, DescribesItselfAsADataElementOfItsKind)
{
    std::unique_ptr<S436M::S436MBaseAnalyzer> a = GetParam().make(sourceOf(emptyElement()), Rate(25));
    EXPECT_EQ(GetParam().label, labelText(a->universalLabel()));
    EXPECT_EQ(GetParam().elementType, a->essenceElementType());
    EXPECT_EQ(0x17u, a->itemTypeIdentifier());
    EXPECT_EQ(EssenceAnalyzer::DATA_ITEM, a->essenceAnalyzerType());
    EXPECT_EQ(1u, a->requiredKAGSize());
    EXPECT_FALSE(a->containsTemporalDependencies());
    EXPECT_FALSE(a->currentTimeCode().isDefined());
    EXPECT_TRUE(a->preload());
    // Setting a skip limit has no effect: the analyzer goes on reporting 0.
    a->maximumToSkip(1000);
    EXPECT_EQ(0u, a->maximumToSkip());
    EXPECT_EQ(Rate(25), a->editRate());
    a->editRate(Rate(30000, 1001));
    EXPECT_EQ(Rate(30000, 1001), a->editRate());
    // Unless told otherwise, the duration is -1 second, meaning unknown, and the pre-charge is 0.
    EXPECT_EQ(Rate(-1), a->getDuration());
    EXPECT_EQ(Rate(0), a->getPreChargeDuration());
    a->setPreChargeDuration(Rate(2, 25));
    EXPECT_EQ(Rate(2, 25), a->getPreChargeDuration());
    // The defaults of any analyzer.
    K::KLV::Key const key(a->universalLabel().rawBuffer());
    EXPECT_EQ(key, a->proposeKey(key));
    EXPECT_EQ(3u, a->essenceElementCount(3));
}

// A bound below 1 reads back as 0 and means variable size. The last case follows 28 with -1, which
// shows that a bound already set can be taken away again.
TEST_P(EitherKind, IsConstantSizeOnlyOnceABoundOfAtLeastOneIsSet)
{
    std::unique_ptr<S436M::S436MBaseAnalyzer> a = GetParam().make(sourceOf(emptyElement()), Rate(25));
    struct Case
    {
        int set;
        bool cbe;
        unsigned bounded;
    };
    EXPECT_FALSE(a->isCBE());
    EXPECT_EQ(0u, a->boundedEditUnitSize());
    for (Case c : {Case{0, false, 0}, Case{-5, false, 0}, Case{1, true, 1}, Case{28, true, 28}, Case{-1, false, 0}})
    {
        a->boundedEditUnitSize(c.set);
        EXPECT_EQ(c.cbe, a->isCBE()) << c.set;
        EXPECT_EQ(c.bounded, a->boundedEditUnitSize()) << c.set;
    }
}

// An end exactly between elements is an ordinary end: nextEditUnit() returns false and leaves the
// record empty. An element that has begun but is incomplete throws instead.
TEST_P(EitherKind, AnEmptyStreamIsDoneAtOnceAndGivesNoEditUnit)
{
    std::unique_ptr<S436M::S436MBaseAnalyzer> a = GetParam().make(sourceOf(Bytes()), Rate(25));
    EXPECT_TRUE(a->done());
    EditUnit unit;
    EXPECT_FALSE(a->nextEditUnit(unit));
    EXPECT_FALSE(unit.valid);
    EXPECT_EQ(0u, unit.data.data_size());
}

TEST_P(EitherKind, AnElementOfNoLinesIsATwoByteEditUnit)
{
    std::unique_ptr<S436M::S436MBaseAnalyzer> a = GetParam().make(sourceOf(emptyElement()), Rate(25));
    EXPECT_FALSE(a->done());
    EditUnit unit;
    // A value other than zero, so that the check below proves that nextEditUnit() writes the
    // counter.
    unit.counter = 7;
    EXPECT_TRUE(a->nextEditUnit(unit));
    EXPECT_TRUE(unit.valid);
    // The two bytes are the count of lines, here zero; nothing follows them, yet they make a full
    // edit unit of one frame.
    EXPECT_EQ(hex("00 00"), bytesOf(unit.data));
    EXPECT_EQ(0u, unit.counter);
    EXPECT_EQ(Rate(1, 25), unit.duration);
    EXPECT_TRUE(a->done());
}

// The generator puts VBI or ANC into the test names. The names must differ between rows, or the
// suite cannot be registered.
INSTANTIATE_TEST_SUITE_P(S436M, EitherKind, ::testing::ValuesIn(KINDS),
                         [](::testing::TestParamInfo<Kind> const& info) { return std::string(info.param.name); });

TEST(S436MPassThrough, AnANCPacketOfThreeFourByteElementsIsTwentyEightBytesAsWritten)
{
    RecordingANC a(sourceOf(ancOnePacket()), Rate(25));
    EditUnit unit;
    ASSERT_TRUE(a.nextEditUnit(unit));
    // 2 bytes of packet count, 14 bytes of fields before the payload and 3 x 4 bytes of payload
    // make 28. The hook gets only the payload, the edit unit all of it.
    EXPECT_EQ(28u, unit.data.data_size());
    EXPECT_EQ(ancOnePacket(), bytesOf(unit.data));
    ASSERT_EQ(1u, a.payloads.size());
    EXPECT_EQ(ancPayload(), a.payloads[0]);
    EXPECT_TRUE(a.done());
}

TEST(S436MPassThrough, ElementsFollowOneAnotherWhateverSlicesTheyArriveIn)
{
    // Three VBI elements back to back; every field boundary meets a slice
    // boundary somewhere among these cuts.
    Bytes const second = hex("00 01 00 2A 04 04 02 D0 00 00 00 02 00 00 00 02 CA FE BA BE");
    Bytes const stream = vbiTwoLines() + emptyElement() + second;
    for (size_t piece : {size_t(1), size_t(3), size_t(7), size_t(13), size_t(64)})
    {
        // A new analyzer for each cut starts with an empty payload list, so the comparison at the
        // end covers this stream alone.
        RecordingVBI a(sourceOf(stream, {piece}), Rate(30000, 1001));
        std::vector<Bytes> units;
        while (!a.done())
        {
            EditUnit unit;
            ASSERT_TRUE(a.nextEditUnit(unit)) << piece;
            // An edit unit lasts the inverse of the edit rate, whatever the size of its element.
            EXPECT_EQ(Rate(1001, 30000), unit.duration);
            units.push_back(bytesOf(unit.data));
        }
        ASSERT_EQ(3u, units.size()) << piece;
        EXPECT_EQ(vbiTwoLines(), units[0]) << piece;
        EXPECT_EQ(emptyElement(), units[1]) << piece;
        EXPECT_EQ(second, units[2]) << piece;
        // The first element brings two payloads, the empty one none and the last one a single
        // payload, 2 x 2 bytes. The list runs across elements in stream order.
        std::vector<Bytes> const payloads = {hex("11 22 33 44 55 66 77 88"), hex("AA 55 00 00"),
                                             hex("CA FE BA BE")};
        EXPECT_EQ(payloads, a.payloads) << piece;
    }
}

TEST(S436MPassThrough, TheElementIsAppendedAfterWhatTheRecordAlreadyHolds)
{
    S436M::ANCPacketsAnalyzer a(sourceOf(ancOnePacket()), Rate(50));
    EditUnit unit;
    // One byte is already in the record, so the 28 bytes of the element make it 29. A caller who
    // wants the element alone has to pass a record without data.
    unit.data.push_back(std::unique_ptr<K::DataIO::Slice>(new K::DataIO::Slice(
        K::DataIO::Memory::MemoryBlockFactory::instance()->create(1).block(), 0, 1)));
    ASSERT_TRUE(a.nextEditUnit(unit));
    EXPECT_EQ(29u, unit.data.data_size());
    EXPECT_EQ(Rate(1, 50), unit.duration);
}

// ---------------------------------------------------------------- failures

TEST(S436MPassThrough, APayloadArrayLargerThanThirtyTwoBitsIsInvalidFormatNotAWrap)
{
    // Counts and sizes whose product a 32-bit multiplication would wrap to a
    // small number (0, 2, 0xFFFFFFFE...), and the largest product allowed.
    struct Case
    {
        char const* header;
        bool refused;
    };
    Case const cases[] = {
        {"00 01 00 00 00 01 00 00", true},   // 2^16 x 2^16 = 2^32, wraps to 0
        {"80 00 00 01 00 00 00 02", true},   // wraps to 2
        {"FF FF FF FF FF FF FF FF", true},   // wraps to 1
        {"7F FF FF FF 00 00 00 03", true},   // wraps to 0x7FFFFFFD
        {"FF FF FF FF 00 00 00 01", false},  // 0xFFFFFFFF: allowed, then too short
        {"00 00 00 01 FF FF FF FF", false},
    };
    for (Case const& c : cases)
    {
        // Enough bytes after the header for any wrapped size, then another element.
        Bytes const element = hex("00 01 00 09 01 04 00 0C") + hex(c.header) + hex("01 02 03 04 05 06 07 08");
        RecordingANC a(sourceOf(element + emptyElement()), Rate(25));
        EditUnit unit;
        if (c.refused)
        {
            EXPECT_EQ("payloadSize <= 0xFFFFFFFF: Input stream is not according to format.",
                      messageOf<K::Exceptions::InvalidFormat>([&] { a.nextEditUnit(unit); }))
                << c.header;
        }
        else
        {
            // 0xFFFFFFFF is still within the limit, so the size check lets it through and the
            // reading fails for lack of bytes. The different exception type shows which check
            // stopped it.
            EXPECT_THROW(a.nextEditUnit(unit), K::Exceptions::NotEnoughData) << c.header;
        }
        EXPECT_FALSE(unit.valid) << c.header;
        EXPECT_EQ(0u, unit.data.data_size()) << c.header;
        EXPECT_TRUE(a.payloads.empty()) << c.header;
        // Nothing of the element was taken: the same refusal again.
        EXPECT_FALSE(a.done());
        // A refused element stays at the front of the stream, so calling again does not skip to
        // the next element. A caller that wants to go on has to treat the exception as final.
        EXPECT_ANY_THROW(a.nextEditUnit(unit)) << c.header;
        EXPECT_FALSE(unit.valid) << c.header;
    }
}

TEST(S436MPassThrough, AnElementCutShortIsNotEnoughDataAndIsReadWholeOnceTheRestComes)
{
    Bytes const element = ancOnePacket();
    // The cuts fall inside the packet count, right after it, inside the packet's fields, just
    // before the payload and one byte before the end.
    for (size_t cut : {size_t(1), size_t(2), size_t(9), size_t(16), size_t(27)})
    {
        Source source;
        K::DataIO::BufferSliceSource* buffer = pipe(source);
        RecordingANC a(source, Rate(25));
        write(*buffer, Bytes(element.begin(), element.begin() + long(cut)));
        EditUnit unit;
        EXPECT_EQ("Not enough data to read from the source",
                  messageOf<K::Exceptions::NotEnoughData>([&] { a.nextEditUnit(unit); }))
            << cut;
        EXPECT_FALSE(unit.valid) << cut;
        EXPECT_EQ(0u, unit.data.data_size()) << cut;
        // Even with a single byte missing, the hook has not been called, so it does not see a
        // partial payload.
        EXPECT_TRUE(a.payloads.empty()) << cut;

        write(*buffer, Bytes(element.begin() + long(cut), element.end()));
        buffer->close();
        // The same record is used again; it can be, since the failed call added nothing to it. The
        // element now starts from its first byte, not from where the data ran out.
        ASSERT_TRUE(a.nextEditUnit(unit)) << cut;
        EXPECT_EQ(element, bytesOf(unit.data)) << cut;
        // One payload in all: the failed attempt did not show it, so the second attempt does not
        // show it twice.
        EXPECT_EQ(1u, a.payloads.size()) << cut;
        EXPECT_TRUE(a.done()) << cut;
    }
}

TEST(S436MPassThrough, AnElementCutShortByTheEndOfTheStreamStaysUnread)
{
    Bytes const element = vbiTwoLines();
    S436M::VBIDataAnalyzer a(sourceOf(Bytes(element.begin(), element.end() - 1)), Rate(25));
    EditUnit unit;
    EXPECT_THROW(a.nextEditUnit(unit), K::Exceptions::NotEnoughData);
    // done() stays false while bytes are left over, so a loop that only tests done() does not end
    // on such a stream; the exception has to end it.
    EXPECT_FALSE(a.done());
    EXPECT_THROW(a.nextEditUnit(unit), K::Exceptions::NotEnoughData);
    EXPECT_FALSE(unit.valid);
}

namespace
{

/// Refuses the second payload it is shown.
class RefusingANC : public S436M::ANCPacketsAnalyzer
{
public:
    using S436M::ANCPacketsAnalyzer::ANCPacketsAnalyzer;
    // Counts the payloads over the life of the analyzer and is not reset when an edit unit fails.
    int shown = 0;

protected:
    void processPayload(K::DataIO::Slice const&) override
    {
        // Only the second call throws. When the element is read again, its payloads are numbers 3
        // and 4 and pass.
        if (++shown == 2)
            throw K::Exceptions::InvalidValue("refused", __FILE__, __LINE__);
    }
};

} // namespace

TEST(S436MPassThrough, APayloadTheHookRefusesLeavesTheElementInTheStream)
{
    // One element with two packets of 4 bytes each, 2 + 2 x 18 = 38 bytes. The first payload is
    // accepted before the second is refused, so the failure comes in the middle of the element.
    Bytes const two = hex("00 02 00 09 01 04 00 04 00 00 00 04 00 00 00 01 01 02 03 04"
                          "00 0A 01 04 00 04 00 00 00 04 00 00 00 01 05 06 07 08");
    RefusingANC a(sourceOf(two), Rate(25));
    EditUnit unit;
    EXPECT_THROW(a.nextEditUnit(unit), K::Exceptions::InvalidValue);
    EXPECT_FALSE(unit.valid);
    EXPECT_EQ(0u, unit.data.data_size());
    // The whole element comes back, including the packet already shown. A hook that gathers
    // payloads therefore sees the first one twice when an edit unit is tried again.
    ASSERT_TRUE(a.nextEditUnit(unit));
    EXPECT_EQ(two, bytesOf(unit.data));
}

TEST(S436MPassThrough, AZeroEditRateFailsWithoutTakingTheElement)
{
    S436M::VBIDataAnalyzer a(sourceOf(emptyElement()), Rate(25));
    // The rate can be set to zero without complaint; the failure comes only with the next edit
    // unit, whose duration would be 1 / 0.
    a.editRate(Rate(0));
    EditUnit unit;
    EXPECT_EQ("r_num != zero", messageOf<K::Exceptions::Assertion>([&] { a.nextEditUnit(unit); }));
    EXPECT_FALSE(unit.valid);
    a.editRate(Rate(25));
    // With a usable rate the same element is delivered, so the failed call took nothing from the
    // stream.
    EXPECT_TRUE(a.nextEditUnit(unit));
}
