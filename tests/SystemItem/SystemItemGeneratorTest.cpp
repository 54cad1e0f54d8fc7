// The system item generator: the two packets of every content package byte
// by byte, its time codes from a start (re-based on the edit rate) or from a
// client's provider, the package metadata set provider, and its refusals.

#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/Exceptions/InvalidFormat.h>
#include <Kavrel/Exceptions/InvalidValue.h>
#include <Kavrel/GenericContainer/EditUnit.h>
#include <Kavrel/GenericContainer/Multiplexer/SystemItemGenerator.h>
#include <Kavrel/GenericContainer/TimeCodeExtendedProvider.h>
#include <Kavrel/Types/StringRepresentationEncodingType.h>
#include <Kavrel/Utils/TimeCodeExtended.h>

#include "SystemItemFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using namespace Kavrel;
using namespace SystemItemFixtures;
using ByteFixtures::toHex;
using GenericContainer::EditUnit;
using GenericContainer::Multiplexer::SystemItemGenerator;

namespace
{

// Offsets in the 97 bytes of an item: the pack's value starts at 20.
std::size_t const RATE = 21;
// Two bytes, high byte first, at offset 5 of the pack's value: 20 + 5 = 25.
std::size_t const CONTINUITY = 25;
// The value starts with 7 bytes of flags, rate and counters, then a 16-byte label and the 17-byte
// creation stamp: 20 + 7 + 16 + 17 = 60.
std::size_t const USER_STAMP = 60;
// The pack is 20 bytes of key and length plus 57 of value, so the package metadata set begins at
// 77. With an empty set of 20 bytes the item has 97.
std::size_t const SET = 77;

Types::UniversalLabel const& label()
{
    static Types::UniversalLabel const ul(L"06.0e.2b.34.04.01.01.01.0d.01.03.01.02.01.01.01",
                                          Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
    return ul;
}

// Joins the slices in chain order, so the tests need not know how the generator cuts an item into
// slices.
Bytes bytesOf(DataIO::Chain const& chain)
{
    Bytes bytes;
    for (DataIO::Slice const& slice : chain)
        bytes.insert(bytes.end(), slice.begin(), slice.end());
    return bytes;
}

// The generator appends to the record's data, so the data is cleared after copying. Without that,
// the next call would return this item and the following one together. The other fields stay for
// the caller to check.
Bytes next(SystemItemGenerator& generator, EditUnit& unit)
{
    EXPECT_TRUE(generator.nextEditUnit(unit));
    Bytes bytes = bytesOf(unit.data);
    unit.data.clear();
    return bytes;
}

Bytes next(SystemItemGenerator& generator)
{
    EditUnit unit;
    return next(generator, unit);
}

// A stamp is 17 bytes: the 81h byte, four BCD bytes, then twelve more that hold the binary groups
// or zeros.
Bytes userStamp(Bytes const& item)
{
    return Bytes(item.begin() + USER_STAMP, item.begin() + USER_STAMP + 17);
}

Bytes count(Bytes const& item)
{
    return Bytes(item.begin() + CONTINUITY, item.begin() + CONTINUITY + 2);
}

/// The stamp of a SMPTE 12M time code without binary groups: 81h, frames,
/// seconds, minutes, hours in BCD, then zeros.
Bytes stamp(std::string const& bcd)
{
    return hex("81 " + bcd) + Bytes(12, 0);
}

// A 16-byte key followed by a length in four-byte form: 83h announces three length bytes, here all
// zero.
Bytes const EMPTY_SET = hex("06 0E 2B 34 02 43 01 01 0D 01 03 01 04 01 02 00 83 00 00 00");

// Gives 01:02:03 with the frame number taken from the call count, so a stamp tells which fetch it
// came from: the first call gives frame 0, the second frame 1. It wraps to 0 after 25 calls.
class CountingProvider : public GenericContainer::TimeCodeProvider
{
public:
    Utils::TimeCode nextTimeCode() override { return Utils::TimeCode(25, 1, 2, 3, static_cast<unsigned char>(calls++ % 25), false, false); }
    void roundedFrameRate(unsigned char) override { ++rateCalls; }
    int calls = 0;
    int rateCalls = 0;
};

// Offers a plain and an extended time code with different values. The plain calls are counted to
// show which of the two the generator asks for.
class ExtendedProvider : public GenericContainer::TimeCodeExtendedProvider
{
public:
    Utils::TimeCode nextTimeCode() override
    {
        ++plainCalls;
        return Utils::TimeCode(25);
    }
    Utils::TimeCodeExtended nextTimeCodeExtended() override
    {
        Utils::TimeCodeExtended::BinaryGroups groups;
        groups.binaryGroupFlags[0] = 1;
        // Eight different values, 1 to 8, make a swapped or lost group visible in the coded bytes.
        for (int i = 0; i < 8; ++i)
            groups.binaryGroups[i] = static_cast<unsigned char>(i + 1);
        return Utils::TimeCodeExtended(25, 23, 59, 59, 24, false, groups, false, false);
    }
    void roundedFrameRate(unsigned char) override {}
    int plainCalls = 0;
};

// Hands out a fixed value, or a null slice when built with null set. Each request is counted, the
// null ones too.
class SetProvider : public GenericContainer::PackageMetadataSetProvider
{
public:
    explicit SetProvider(Bytes const& value, bool null = false) : value_(value), null_(null) {}
    std::unique_ptr<DataIO::Slice> payload() override
    {
        ++calls;
        if (null_)
            return nullptr;
        DataIO::BlockHolder block = DataIO::Memory::MemoryBlockFactory::instance()->create(value_.size());
        // An empty vector may give a null data pointer, which memcpy must not get even for zero
        // bytes.
        if (!value_.empty())
            std::memcpy(block.block()->buffer(), value_.data(), value_.size());
        return std::unique_ptr<DataIO::Slice>(new DataIO::Slice(block.block(), 0, value_.size()));
    }
    int calls = 0;

private:
    Bytes value_;
    bool null_;
};

// Keeps the key it is offered and answers with one that differs in the last byte, 7Fh, so a test
// can tell the offered key from the one written.
class KeyedSetProvider : public SetProvider
{
public:
    KeyedSetProvider() : SetProvider(hex("aa")) {}
    KLV::Key proposeKey(KLV::Key const& key) override
    {
        proposed = Bytes(key.rawBuffer(), key.rawBuffer() + 16);
        unsigned char bytes[16];
        std::memcpy(bytes, key.rawBuffer(), 16);
        bytes[15] = 0x7F;
        return KLV::Key(bytes);
    }
    Bytes proposed;
};

} // namespace

TEST(SystemItemGenerator, ThreeContentPackagesAt25FromTenHours)
{
    SystemItemGenerator generator(Templates::Rational<int>(25), Utils::TimeCode(25, 10, 0, 0, 0, false, false), label());
    generator.editRate(Templates::Rational<int>(25));
    EXPECT_TRUE(generator.preload());

    Bytes const labelBytes(label().rawBuffer(), label().rawBuffer() + 16);
    // In the flags byte 5Ch the bits 40h and 10h mark the label and the user stamp as present. Bit
    // 20h is clear, so the creation stamp is 17 zeros. The rate byte 04h is code 2, for 25,
    // shifted left by one, with the low bit free for the 1001 divisor.
    Bytes const first = packHeader() + hex("5C 04 00 00 00 00 00") + labelBytes + Bytes(17, 0) + stamp("00 00 00 10") +
                        EMPTY_SET;
    EditUnit unit;
    Bytes item = next(generator, unit);
    EXPECT_EQ(toHex(first), toHex(item));
    EXPECT_EQ(97u, item.size());
    EXPECT_TRUE(unit.valid);
    EXPECT_EQ(Templates::Rational<int>(1, 25), unit.duration);
    EXPECT_TRUE(unit.timeCode == Utils::TimeCode(25, 10, 0, 0, 0, false, false));

    item = next(generator, unit);
    EXPECT_EQ(stamp("01 00 00 10"), userStamp(item));
    EXPECT_EQ(hex("00 01"), count(item));
    EXPECT_TRUE(unit.timeCode == Utils::TimeCode(25, 10, 0, 0, 1, false, false));
    item = next(generator, unit);
    EXPECT_EQ(stamp("02 00 00 10"), userStamp(item));
    EXPECT_EQ(hex("00 02"), count(item));
    EXPECT_EQ(Templates::Rational<int>(1, 25), unit.duration);
    // After three packages this is frame 2, the time code of the package last handed out and not
    // of the one to come.
    EXPECT_TRUE(generator.currentTimeCode() == Utils::TimeCode(25, 10, 0, 0, 2, false, false));
}

// The start keeps its hours, minutes, seconds and frames when the rate changes, but the frames
// then run to 29 before the second advances.
TEST(SystemItemGenerator, AnotherEditRateRebasesTheSequenceAndTheRateByte)
{
    SystemItemGenerator generator(Templates::Rational<int>(25), Utils::TimeCode(25, 10, 0, 0, 0, false, false), label());
    generator.editRate(Templates::Rational<int>(30));
    EXPECT_EQ(Templates::Rational<int>(30), generator.editRate());
    generator.preload();
    EditUnit unit;
    Bytes item = next(generator, unit);
    EXPECT_EQ(stamp("00 00 00 10"), userStamp(item));
    EXPECT_EQ(Templates::Rational<int>(1, 30), unit.duration);
    // The packs name the packages' rate, 30 (code 3), not the 25 built with.
    EXPECT_EQ(0x06, item[RATE]);
    // One package is already out, so these 29 calls end on the thirtieth, which carries frame 29.
    // The next one rolls over to 10:00:01:00.
    for (int i = 1; i < 30; ++i)
        item = next(generator);
    EXPECT_EQ(stamp("29 00 00 10"), userStamp(item));
    EXPECT_EQ(stamp("00 01 00 10"), userStamp(next(generator)));

    SystemItemGenerator ntsc(Templates::Rational<int>(25), Utils::TimeCode(25, 1, 0, 0, 0, false, false), label());
    ntsc.editRate(Templates::Rational<int>(30000, 1001));
    ntsc.preload();
    // 30000/1001 has the same code 3 as 30, with the low bit set for the 1001 divisor: 3 * 2 + 1 =
    // 7. The time code itself counts at the rounded rate of 30.
    EXPECT_EQ(0x07, next(ntsc)[RATE]);
    EXPECT_EQ(30, ntsc.currentTimeCode().frameRate());
}

// A second preload must not fetch again, or the first package would carry frame 1 and the start
// would be lost.
TEST(SystemItemGenerator, PreloadFetchesOnceAndTheFirstPackageCarriesTheStart)
{
    SystemItemGenerator generator(Templates::Rational<int>(25), Utils::TimeCode(25, 10, 0, 0, 0, false, false), label());
    generator.editRate(Templates::Rational<int>(25));
    generator.preload();
    generator.preload();
    EXPECT_EQ(stamp("00 00 00 10"), userStamp(next(generator)));
    EXPECT_EQ(stamp("01 00 00 10"), userStamp(next(generator)));

    // Without preload the first package fetches for itself.
    SystemItemGenerator unloaded(Templates::Rational<int>(25), Utils::TimeCode(25, 10, 0, 0, 0, false, false), label());
    EXPECT_EQ(stamp("00 00 00 10"), userStamp(next(unloaded)));
}

TEST(SystemItemGenerator, AClientProviderIsAskedOncePerPackageAndNeverRebased)
{
    // The raw pointer is kept to read the counters. The shared pointer owns the provider and
    // outlives the generator, being declared before it.
    CountingProvider* counting = new CountingProvider;
    Templates::SharedPtr<GenericContainer::TimeCodeProvider> provider(counting);
    SystemItemGenerator generator(Templates::Rational<int>(25), provider, label());
    EXPECT_FALSE(generator.currentTimeCode().isDefined());
    // With a client's provider a new edit rate neither fetches a time code nor reaches the
    // provider's roundedFrameRate(). The provider goes on counting at 25 while the packages run at
    // 50.
    generator.editRate(Templates::Rational<int>(50));
    EXPECT_EQ(0, counting->calls);
    generator.preload();
    EXPECT_EQ(1, counting->calls);
    EXPECT_EQ(stamp("00 03 02 01"), userStamp(next(generator)));
    // The first package uses up the time code that preload fetched, so the count stays at 1. The
    // two packages after it fetch one each, which makes 3.
    EXPECT_EQ(1, counting->calls);
    EXPECT_EQ(stamp("01 03 02 01"), userStamp(next(generator)));
    EXPECT_EQ(stamp("02 03 02 01"), userStamp(next(generator)));
    EXPECT_EQ(3, counting->calls);
    EXPECT_EQ(0, counting->rateCalls);
}

TEST(SystemItemGenerator, BinaryGroupsComeFromAnExtendedStartOrProvider)
{
    ExtendedProvider* extended = new ExtendedProvider;
    SystemItemGenerator fromProvider(Templates::Rational<int>(25),
                                     Templates::SharedPtr<GenericContainer::TimeCodeProvider>(extended), label());
    // The stamp codes the provider's extended value, groups and flags
    // included, as the pack codes any extended time code.
    Bytes item = next(fromProvider);
    EXPECT_EQ(0, extended->plainCalls);
    GenericContainer::Timecode331M coded;
    std::memset(&coded, 0, sizeof coded);
    // The expected bytes come from the library's own coder. Asking the provider once more is
    // harmless because its extended value is the same on every call.
    GenericContainer::writeTimecode331M(coded, extended->nextTimeCodeExtended());
    EXPECT_EQ(0x81, item[USER_STAMP]);
    EXPECT_EQ(toHex(Bytes(coded.timecode.bytes, coded.timecode.bytes + 8)),
              toHex(Bytes(item.begin() + USER_STAMP + 1, item.begin() + USER_STAMP + 9)));

    Utils::TimeCodeExtended::BinaryGroups groups;
    // The first and the last group are set, so a loss at either end of the group bytes shows.
    groups.binaryGroups[0] = 0x9;
    groups.binaryGroups[7] = 0x3;
    SystemItemGenerator fromStart(Templates::Rational<int>(25),
                                  Utils::TimeCodeExtended(25, 10, 0, 0, 0, false, groups, false, false), label());
    fromStart.editRate(Templates::Rational<int>(30));
    fromStart.preload();
    // The first package is dropped, so that the one compared has been counted on from the start:
    // the groups must survive the step to frame 1 too.
    next(fromStart);
    item = next(fromStart);
    // Re-based at 30 with the start's groups: 10:00:00:01.
    std::memset(&coded, 0, sizeof coded);
    GenericContainer::writeTimecode331M(coded, Utils::TimeCodeExtended(30, 10, 0, 0, 1, false, groups, false, false));
    EXPECT_EQ(toHex(Bytes(coded.timecode.bytes, coded.timecode.bytes + 8)),
              toHex(Bytes(item.begin() + USER_STAMP + 1, item.begin() + USER_STAMP + 9)));
    // The last four of the eight coded bytes hold the binary groups. Were they zero in the item
    // and in the expected value alike, the comparison above would prove nothing about them.
    EXPECT_NE(Bytes(4, 0), Bytes(item.begin() + USER_STAMP + 5, item.begin() + USER_STAMP + 9));
    EXPECT_EQ(30, fromStart.currentTimeCode().frameRate());
}

TEST(SystemItemGenerator, PackageMetadataSetFromAProvider)
{
    SetProvider* five = new SetProvider(hex("01 02 03 04 05"));
    SystemItemGenerator generator(Templates::Rational<int>(25), Utils::TimeCode(25, 0, 0, 0, 0, false, false), label(),
                                  Templates::SharedPtr<GenericContainer::PackageMetadataSetProvider>(five));
    Bytes const item = next(generator);
    // 97 bytes with an empty set plus the 5 of the payload. The bounded size below still answers
    // 97: it does not take a provider's payload into account.
    ASSERT_EQ(102u, item.size());
    EXPECT_EQ(hex("06 0E 2B 34 02 43 01 01 0D 01 03 01 04 01 02 00 83 00 00 05 01 02 03 04 05"),
              Bytes(item.begin() + SET, item.end()));
    EXPECT_EQ(1, five->calls);
    EXPECT_EQ(97u, generator.boundedEditUnitSize());

    KeyedSetProvider* keyed = new KeyedSetProvider;
    SystemItemGenerator keyedGenerator(Templates::Rational<int>(25), Utils::TimeCode(25), label(),
                                       Templates::SharedPtr<GenericContainer::PackageMetadataSetProvider>(keyed));
    Bytes const keyedItem = next(keyedGenerator);
    // The provider is offered the default set key, and the key it returns is the one written,
    // ahead of the length 1 and the byte AAh.
    EXPECT_EQ(hex("06 0E 2B 34 02 43 01 01 0D 01 03 01 04 01 02 00"), keyed->proposed);
    EXPECT_EQ(hex("06 0E 2B 34 02 43 01 01 0D 01 03 01 04 01 02 7F 83 00 00 01 AA"),
              Bytes(keyedItem.begin() + SET, keyedItem.end()));

    SystemItemGenerator nullPayload(Templates::Rational<int>(25), Utils::TimeCode(25), label(),
                                    Templates::SharedPtr<GenericContainer::PackageMetadataSetProvider>(
                                        new SetProvider(Bytes(), true)));
    // A null payload is no error: the set is written with its default key and a length of 0.
    Bytes const nullItem = next(nullPayload);
    EXPECT_EQ(EMPTY_SET, Bytes(nullItem.begin() + SET, nullItem.end()));
}

namespace
{

// Too long a value for the set's length while tooLong is set, one byte after.
class SwitchingSetProvider : public GenericContainer::PackageMetadataSetProvider
{
public:
    std::unique_ptr<DataIO::Slice> payload() override
    {
        // Three length bytes reach 2^24 - 1 = 16777215, so 2^24 bytes are one more than the length
        // can say.
        std::size_t const size = tooLong ? (1u << 24) : 1;
        DataIO::BlockHolder block = DataIO::Memory::MemoryBlockFactory::instance()->create(size);
        std::memset(block.block()->buffer(), 0xAB, size);
        return std::unique_ptr<DataIO::Slice>(new DataIO::Slice(block.block(), 0, size));
    }
    bool tooLong = true;
};

} // namespace

// A refused package must leave nothing half done: no data in the record, no step of the continuity
// count, and the fetched time code kept for the next attempt.
TEST(SystemItemGenerator, APayloadTooLongForItsLengthLeavesTheRecordTheCountAndTheTimeCode)
{
    SwitchingSetProvider* sets = new SwitchingSetProvider;
    CountingProvider* timeCodes = new CountingProvider;
    SystemItemGenerator generator(Templates::Rational<int>(25),
                                  Templates::SharedPtr<GenericContainer::TimeCodeProvider>(timeCodes), label(),
                                  Templates::SharedPtr<GenericContainer::PackageMetadataSetProvider>(sets));
    EditUnit unit;
    EXPECT_THROW(generator.nextEditUnit(unit), Exceptions::InvalidFormat);
    EXPECT_FALSE(unit.valid);
    EXPECT_TRUE(unit.data.empty());
    // The time code had already been fetched when the payload was refused, so the generator has to
    // hold on to it.
    EXPECT_EQ(1, timeCodes->calls);

    // The next package carries the time code fetched for the refused one,
    // with count 0: no time code is skipped.
    sets->tooLong = false;
    Bytes const item = next(generator, unit);
    EXPECT_EQ(1, timeCodes->calls);
    EXPECT_EQ(stamp("00 03 02 01"), userStamp(item));
    EXPECT_EQ(hex("00 00"), count(item));
    // Skips the 16-byte key to look at the length and the value.
    EXPECT_EQ(hex("83 00 00 01 AB"), Bytes(item.begin() + SET + 16, item.end()));
    // The kept time code has gone out with the package before, so this one fetches again and gets
    // frame 1.
    EXPECT_EQ(stamp("01 03 02 01"), userStamp(next(generator)));
    EXPECT_EQ(2, timeCodes->calls);
}

TEST(SystemItemGenerator, TheRecordsOtherFieldsAndDataStay)
{
    SystemItemGenerator generator(Templates::Rational<int>(25), Utils::TimeCode(25), label());
    EditUnit unit;
    unit.counter = 7;
    unit.temporalOffset = -2;
    unit.indexFlags = 0x33;
    // The record is passed on uncleared between the two calls, so the second item lands behind the
    // first: 2 * 97 = 194 bytes.
    generator.nextEditUnit(unit);
    EXPECT_EQ(7u, unit.counter);
    EXPECT_EQ(-2, unit.temporalOffset);
    EXPECT_EQ(0x33, unit.indexFlags);
    generator.nextEditUnit(unit);
    EXPECT_EQ(194u, unit.data.data_size());
    Bytes const both = bytesOf(unit.data);
    EXPECT_EQ(hex("00 00"), count(both));
    // Cutting off the first 97 bytes puts the second item at offset 0, where the offsets used by
    // count() apply again.
    EXPECT_EQ(hex("00 01"), count(Bytes(both.begin() + 97, both.end())));
}

TEST(SystemItemGenerator, FixedAnswers)
{
    SystemItemGenerator generator(Templates::Rational<int>(50), Utils::TimeCode(50), label());
    // The questions go through the base class, as a caller that knows nothing but an
    // EssenceAnalyzer would ask them.
    GenericContainer::EssenceAnalyzer& analyzer = generator;
    EXPECT_EQ(GenericContainer::EssenceAnalyzer::SYSTEM_ITEM, analyzer.essenceAnalyzerType());
    EXPECT_TRUE(analyzer.isCBE());
    EXPECT_FALSE(analyzer.containsTemporalDependencies());
    EXPECT_EQ(4u, analyzer.itemTypeIdentifier());
    EXPECT_EQ(0u, analyzer.essenceElementType());
    EXPECT_EQ(1u, analyzer.requiredKAGSize());
    EXPECT_FALSE(analyzer.done());
    EXPECT_TRUE(analyzer.finalize());
    EXPECT_TRUE(analyzer.universalLabel() == label());
    EXPECT_EQ(Templates::Rational<int>(50), analyzer.editRate());
    EXPECT_EQ(Templates::Rational<int>(-1), analyzer.getDuration());
    EXPECT_EQ(3u, analyzer.essenceElementCount(3));

    EXPECT_EQ(0u, analyzer.maximumToSkip());
    analyzer.maximumToSkip(1234);
    EXPECT_EQ(1234u, analyzer.maximumToSkip());
    EXPECT_EQ(Templates::Rational<int>(0), analyzer.getPreChargeDuration());
    analyzer.setPreChargeDuration(Templates::Rational<int>(2, 25));
    EXPECT_EQ(Templates::Rational<int>(2, 25), analyzer.getPreChargeDuration());

    EXPECT_EQ(97u, analyzer.boundedEditUnitSize());
    // A positive size replaces the computed 97. Zero or a negative size takes the replacement
    // back, so 97 is answered again.
    analyzer.boundedEditUnitSize(200);
    EXPECT_EQ(200u, analyzer.boundedEditUnitSize());
    analyzer.boundedEditUnitSize(0);
    EXPECT_EQ(97u, analyzer.boundedEditUnitSize());
    analyzer.boundedEditUnitSize(-5);
    EXPECT_EQ(97u, analyzer.boundedEditUnitSize());
}

TEST(SystemItemGenerator, AnEmptyClientProviderFailsAtTheFirstFetch)
{
    // Neither the constructor nor the edit rate touches the empty pointer. It is first followed
    // when a time code is fetched, so the error appears in preload().
    SystemItemGenerator generator(Templates::Rational<int>(25), Templates::SharedPtr<GenericContainer::TimeCodeProvider>(),
                                  label());
    generator.editRate(Templates::Rational<int>(25));
    try
    {
        generator.preload();
        // Reached if preload() returns normally, which would otherwise let the test pass without
        // checking anything.
        ADD_FAILURE() << "fetched";
    }
    catch (Exceptions::Assertion const& e)
    {
        EXPECT_EQ(std::wstring(L"px_ != 0"), e.message());
    }
}

// A new rate has to be checked in full before anything is stored. After three refusals the rate,
// the start and the coded rate byte are still those of 30000/1001.
TEST(SystemItemGenerator, ARefusedEditRateChangesNothing)
{
    SystemItemGenerator generator(Templates::Rational<int>(30000, 1001),
                                  Utils::TimeCode(30, 10, 0, 0, 2, true, false), label());
    generator.editRate(Templates::Rational<int>(30000, 1001));
    // Drop frame at 25, no time code frame rate at 1000, and no rate at all.
    EXPECT_THROW(generator.editRate(Templates::Rational<int>(25)), Exceptions::InvalidValue);
    EXPECT_THROW(generator.editRate(Templates::Rational<int>(1000)), Exceptions::InvalidValue);
    // A rate of zero fails an assertion, unlike the two above, which are proper rates that do not
    // suit the time code and give InvalidValue.
    EXPECT_THROW(generator.editRate(Templates::Rational<int>(0)), Exceptions::Assertion);
    EXPECT_EQ(Templates::Rational<int>(30000, 1001), generator.editRate());
    generator.preload();
    EditUnit unit;
    Bytes const item = next(generator, unit);
    EXPECT_EQ(0x07, item[RATE]);
    EXPECT_EQ(Templates::Rational<int>(1001, 30000), unit.duration);
    // Frame 02 with the drop frame flag in bit 6 of the frames byte: 02h + 40h = 42h.
    EXPECT_EQ(stamp("42 00 00 10"), userStamp(item));
}

TEST(SystemItemGenerator, RebasingDropsAPlainStartsFieldPhaseAndKeepsAnExtendedStartsFlags)
{
    // At 50 frames per second the field phase sits in bit 7 of the hours
    // byte, the colour frame flag in bit 7 of the frames byte.
    SystemItemGenerator plain(Templates::Rational<int>(50), Utils::TimeCode(50, 10, 0, 0, 0, false, true), label());
    // Setting the rate the generator already has still re-bases the start, and a plain time code
    // loses its field phase in the process.
    plain.editRate(Templates::Rational<int>(50));
    EXPECT_FALSE(plain.currentTimeCode().fieldPhase());
    plain.preload();
    EXPECT_EQ(stamp("00 00 00 10"), userStamp(next(plain)));
    // At 50 two packages share one frame number and differ in the field phase: hours 10h, then 10h
    // + 80h = 90h. The third package moves on to frame 1.
    EXPECT_EQ(stamp("00 00 00 90"), userStamp(next(plain)));
    EXPECT_EQ(stamp("01 00 00 10"), userStamp(next(plain)));

    Utils::TimeCodeExtended::BinaryGroups const groups;
    SystemItemGenerator extended(Templates::Rational<int>(50),
                                 Utils::TimeCodeExtended(50, 10, 0, 0, 0, false, groups, true, true), label());
    extended.editRate(Templates::Rational<int>(50));
    EXPECT_TRUE(extended.currentTimeCode().fieldPhase());
    extended.preload();
    // Both flags of the extended start survive: the colour frame flag makes frames 00h into 80h,
    // and the field phase makes hours 10h into 90h.
    EXPECT_EQ(stamp("80 00 00 90"), userStamp(next(extended)));
}
