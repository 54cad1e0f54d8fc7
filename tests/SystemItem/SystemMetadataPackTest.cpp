// The system metadata pack against bytes worked out by hand from the system
// item layout: rate byte, item bitmap, continuity count, label and the two
// time stamps, written and read.

#include <Kavrel/DataIO/SliceReader.h>
#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/GenericContainer/SystemMetadataPack.h>
#include <Kavrel/Types/UniversalLabel.h>
#include <Kavrel/Utils/TimeCode.h>
#include <Kavrel/Utils/TimeCodeExtended.h>

#include "SystemItemFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Kavrel;
using GenericContainer::SystemMetadataPack;
using GenericContainer::Timecode12M;
using GenericContainer::Timecode331M;
using Templates::Rational;
using namespace SystemItemFixtures;
using ByteFixtures::operator+;

namespace
{

// Offsets in the packet.
std::size_t const BITMAP = 20;
// Bit 0 is the flag for a rate divided by 1.001, bits 1 to 5 hold the rate code.
std::size_t const RATE = 21;
// Two bytes, high byte first, so the part that moves with a single increment is at CONTINUITY + 1.
std::size_t const CONTINUITY = 25;
// The label takes 16 bytes, 27 to 42, and the creation stamp follows directly.
std::size_t const LABEL = 27;
std::size_t const CREATION = 43;
// The last field: 60 plus 17 bytes ends at 77, the size of the whole packet.
std::size_t const USER = 60;
// Offsets of the same fields in the 57-byte value.
std::size_t const V = 20;

// A stamp is 17 bytes: a leading byte, eight bytes of time code and eight reserved ones. Taking
// all of them lets the tests see that the reserved part stays zero. The caller must pass a packet
// that reaches offset + 17.
Bytes stampAt(Bytes const& packet, std::size_t offset)
{
    return Bytes(packet.begin() + offset, packet.begin() + offset + 17);
}

Bytes twelveM(Utils::TimeCode const& tc)
{
    Timecode12M out;
    // The filler makes a byte that writeTimecode12M leaves out show up as ee in the comparison,
    // where zeroed memory could pass for a written 00.
    std::memset(out.bytes, 0xEE, sizeof out.bytes);
    GenericContainer::writeTimecode12M(out, tc);
    return Bytes(out.bytes, out.bytes + sizeof out.bytes);
}

// Taking the groups as a reference to an array of exactly eight makes a table of another length
// fail to compile, where a plain pointer would let the memcpy read past its end.
Utils::TimeCodeExtended::BinaryGroups groups(unsigned char f0, unsigned char f1, unsigned char f2,
                                             unsigned char const (&g)[8])
{
    Utils::TimeCodeExtended::BinaryGroups result;
    result.binaryGroupFlags[0] = f0;
    result.binaryGroupFlags[1] = f1;
    result.binaryGroupFlags[2] = f2;
    std::memcpy(result.binaryGroups, g, sizeof result.binaryGroups);
    return result;
}

// The piece is the size of the slices that the reader hands out. The default puts the 57 bytes
// into a single slice, a small one splits fields across slices. The reader is gone when this
// returns, so the tests also rely on the pack answering without it.
SystemMetadataPack readPack(Bytes const& value, std::size_t piece = 4096)
{
    std::unique_ptr<DataIO::SliceReader> reader = readerOver(value, piece);
    return SystemMetadataPack(*reader);
}

void expectTimeCode(Utils::TimeCode const& tc, unsigned rate, unsigned h, unsigned m, unsigned s, unsigned f,
                    bool dropFrame, bool fieldPhase = false)
{
    // A failed ASSERT returns from this helper only, and the calling test goes on. It stands first
    // because the fields of an undefined time code say nothing.
    ASSERT_TRUE(tc.isDefined());
    EXPECT_EQ(tc.frameRate(), rate);
    EXPECT_EQ(tc.hours(), h);
    EXPECT_EQ(tc.minutes(), m);
    EXPECT_EQ(tc.seconds(), s);
    // Above 30 frames a second this is the number of the frame pair, and the field phase tells
    // which frame of the pair is meant.
    EXPECT_EQ(tc.frames(), f);
    EXPECT_EQ(tc.dropFrame(), dropFrame);
    EXPECT_EQ(tc.fieldPhase(), fieldPhase);
}

} // namespace

// ------------------------------------------------------------------ writing

struct RateCase
{
    int num;
    int den;
    unsigned char rateByte;
};

TEST(SystemMetadataPack, RateByteOfEveryListedRateAndOfOthers)
{
    // The byte is the rate code shifted left by one, plus 1 for a rate over 1001: 30 has code 3
    // and gives 0x06, and 30000/1001 gives 0x07.
    RateCase const cases[] = {
        {24, 1, 0x02},      {25, 1, 0x04},        {30, 1, 0x06},       {48, 1, 0x08},
        {50, 1, 0x0A},      {60, 1, 0x0C},        {72, 1, 0x0E},       {75, 1, 0x10},
        {90, 1, 0x12},      {96, 1, 0x14},        {100, 1, 0x16},      {120, 1, 0x18},
        {24000, 1001, 0x03}, {30000, 1001, 0x07}, {48000, 1001, 0x09}, {60000, 1001, 0x0D},
        {120000, 1001, 0x19},
        // Rates without a code.
        {23, 1, 0x00},      {0, 1, 0x00},         {-25, 1, 0x00},      {1000, 1, 0x00},
        // A whole rate over another denominator is not that rate.
        {25, 2, 0x00},      {75, 2, 0x00},
        // 1000/1001 of an unlisted rate: the flag alone.
        {23000, 1001, 0x01}, {25, 1001, 0x01},
    };
    for (RateCase const& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.num) + "/" + std::to_string(c.den));
        SystemMetadataPack const pack(Rational<int>(c.num, c.den));
        Bytes const bytes = packBytes(pack);
        ASSERT_EQ(bytes.size(), 77u);
        EXPECT_EQ(bytes[RATE], c.rateByte);
        // The pack holds the rate itself beside the byte, so 23 or -25 comes back although its
        // byte is 0x00. The expected value also goes through Rational, so the check holds whether
        // or not that type changes the fraction it is given.
        EXPECT_EQ(pack.packageRate().num, Rational<int>(c.num, c.den).num);
        EXPECT_EQ(pack.packageRate().den, Rational<int>(c.num, c.den).den);
    }
}

TEST(SystemMetadataPack, FreshPackIsKeyLengthRateAndZeros)
{
    SystemMetadataPack const pack(Rational<int>(30000, 1001));
    EXPECT_EQ(pack.serializedSize(), 77u);
    // Bitmap 00, rate byte 07, then 55 zeros: with the 20 bytes of key and length this makes up
    // the 77.
    Bytes const expected = packHeader() + hex("00 07") + Bytes(55, 0);
    EXPECT_EQ(packBytes(pack), expected);
    EXPECT_FALSE(pack.pictureItem());
    EXPECT_FALSE(pack.soundItem());
    EXPECT_FALSE(pack.dataItem());
    EXPECT_FALSE(pack.controlElement());
    EXPECT_FALSE(pack.userTimecode().isDefined());
    EXPECT_FALSE(pack.creationTimecode().isDefined());
    EXPECT_EQ(pack.universalLabel(), Types::UniversalLabel(Bytes(16, 0).data()));
}

TEST(SystemMetadataPack, SerializeGivesANewBlockEachTime)
{
    SystemMetadataPack pack(Rational<int>(25));
    std::unique_ptr<DataIO::Slice> const first = pack.serialize();
    pack.incrementContinuityCount();
    std::unique_ptr<DataIO::Slice> const second = pack.serialize();
    // The first block is looked at after the count has moved on. If both calls shared their
    // memory, it would show 1 here as well.
    EXPECT_EQ(bytesOf(*first)[CONTINUITY + 1], 0);
    EXPECT_EQ(bytesOf(*second)[CONTINUITY + 1], 1);
}

TEST(SystemMetadataPack, ContinuityCountIsBigEndianAndWrapsAfter65536)
{
    SystemMetadataPack pack(Rational<int>(25));
    pack.incrementContinuityCount();
    Bytes bytes = packBytes(pack);
    EXPECT_EQ(Bytes(bytes.begin() + CONTINUITY, bytes.begin() + CONTINUITY + 2), hex("00 01"));
    // One increment is already done, so the loop starts at 1 and stops at a count of 256, the
    // first value that carries into the high byte.
    for (int i = 1; i < 256; ++i)
        pack.incrementContinuityCount();
    bytes = packBytes(pack);
    EXPECT_EQ(Bytes(bytes.begin() + CONTINUITY, bytes.begin() + CONTINUITY + 2), hex("01 00"));
    // Goes on from 256 to 65535, the largest count that two bytes can hold.
    for (int i = 256; i < 65535; ++i)
        pack.incrementContinuityCount();
    bytes = packBytes(pack);
    EXPECT_EQ(Bytes(bytes.begin() + CONTINUITY, bytes.begin() + CONTINUITY + 2), hex("ff ff"));
    pack.incrementContinuityCount();
    // 65536 increments in all: back at 0, and nothing else touched.
    EXPECT_EQ(packBytes(pack), packHeader() + hex("00 04") + Bytes(55, 0));
}

TEST(SystemMetadataPack, DropFrameUserTimecodeAt2997)
{
    SystemMetadataPack pack(Rational<int>(30000, 1001));
    pack.userTimecode(Utils::TimeCode(30, 10, 0, 0, 0, true, false));
    Bytes const bytes = packBytes(pack);
    // Setting the time code raises the bit of the user stamp by itself. The caller has no separate
    // step for it.
    EXPECT_EQ(bytes[BITMAP], 0x10);
    // After 81 come frames, seconds, minutes and hours, two decimal digits to a byte. Drop frame
    // is bit 6 of the frames byte, so frame 0 reads 40, and ten hours read 10.
    EXPECT_EQ(stampAt(bytes, USER), hex("81 40 00 00 10") + Bytes(12, 0));
    EXPECT_EQ(stampAt(bytes, CREATION), Bytes(17, 0));
    expectTimeCode(pack.userTimecode(), 30, 10, 0, 0, 0, true);
    EXPECT_FALSE(pack.creationTimecode().isDefined());
}

TEST(SystemMetadataPack, CreationTimecodeHasItsOwnBitAndStamp)
{
    SystemMetadataPack pack(Rational<int>(25));
    pack.creationTimecode(Utils::TimeCode(25, 23, 59, 58, 24, false, false));
    Bytes const bytes = packBytes(pack);
    EXPECT_EQ(bytes[BITMAP], 0x20);
    // The digits run from the smallest unit up, so 23:59:58:24 becomes 24 58 59 23. No drop frame
    // bit is added to the 24 here.
    EXPECT_EQ(stampAt(bytes, CREATION), hex("81 24 58 59 23") + Bytes(12, 0));
    EXPECT_EQ(stampAt(bytes, USER), Bytes(17, 0));
    expectTimeCode(pack.creationTimecode(), 25, 23, 59, 58, 24, false);
    EXPECT_FALSE(pack.userTimecode().isDefined());
}

TEST(SystemMetadataPack, TimecodeIsReadAtThePackageRateRoundedUp)
{
    // Frame pair 25 at 60000/1001 reads as 60 fps, second frame of the pair.
    SystemMetadataPack pack(Rational<int>(60000, 1001));
    pack.userTimecode(Utils::TimeCode(60, 1, 2, 3, 25, false, true));
    // Pair 25 is written as 25, and the field phase adds bit 7 to the seconds byte, which turns 03
    // into 83.
    EXPECT_EQ(stampAt(packBytes(pack), USER), hex("81 25 83 02 01") + Bytes(12, 0));
    expectTimeCode(pack.userTimecode(), 60, 1, 2, 3, 25, false, true);
}

TEST(SystemMetadataPack, EveryFrameOfASecondComesBackFromTheUserStamp)
{
    // Above 30 frames a second the frame digits hold the frame pair and the
    // field-phase bit the second frame of the pair: bit 7 of the hours byte
    // in the 25-frame family (50), of the seconds byte in the 30-frame
    // family (60, 59.94). The second is 10:01:00, whose first labels drop
    // frame counting skips.
    struct Stamp
    {
        unsigned frame; // within the second
        // The four bytes after the leading 81: frames, seconds, minutes and hours.
        char const* bytes;
    };
    struct Case
    {
        Rational<int> rate;
        unsigned char frameRate;
        bool dropFrame;
        // The frame label that the second starts with. Drop frame counting has no labels 0 and 1
        // at 10:01:00, so those cases start at 2.
        unsigned char firstLabel;
        unsigned frames;
        std::vector<Stamp> stamps;
    };
    // With two labels skipped, 29.97 has 28 frames in this second, and 59.94 has 28 pairs, which
    // is 56 frames. Its frame 55 is the second of pair 29: 29 plus the drop frame bit gives 69,
    // and the field phase makes the seconds byte 80.
    std::vector<Case> const cases = {
        {Rational<int>(25), 25, false, 0, 25, {{0, "00 00 01 10"}, {24, "24 00 01 10"}}},
        {Rational<int>(30000, 1001), 30, true, 2, 28, {{0, "42 00 01 10"}, {27, "69 00 01 10"}}},
        {Rational<int>(50), 50, false, 0, 50,
         {{0, "00 00 01 10"}, {1, "00 00 01 90"}, {48, "24 00 01 10"}, {49, "24 00 01 90"}}},
        {Rational<int>(60000, 1001), 60, true, 2, 56,
         {{0, "42 00 01 10"}, {1, "42 80 01 10"}, {55, "69 80 01 10"}}},
        {Rational<int>(60), 60, false, 0, 60, {{0, "00 00 01 10"}, {1, "00 80 01 10"}, {59, "29 80 01 10"}}},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.rate.num) + "/" + std::to_string(c.rate.den));
        Utils::TimeCode tc(c.frameRate, 10, 1, 0, c.firstLabel, c.dropFrame, false);
        SystemMetadataPack pack(c.rate);
        // Mismatches are counted and checked once after the loop, so a rate that goes wrong gives
        // one failure and not one for each frame.
        unsigned frames = 0, differ = 0;
        // The loop ends when the increment carries into second 1, so the number of frames is
        // itself a result, compared with the case below.
        for (; tc.seconds() == 0; ++tc, ++frames)
        {
            pack.userTimecode(tc);
            Bytes const bytes = packBytes(pack);
            for (Stamp const& s : c.stamps)
            {
                if (s.frame == frames)
                {
                    EXPECT_EQ(stampAt(bytes, USER), hex("81") + hex(s.bytes) + Bytes(12, 0)) << "frame " << frames;
                }
            }
            // As a reader of the file finds it.
            Utils::TimeCode const back = readPack(Bytes(bytes.begin() + 20, bytes.end())).userTimecode();
            // The frame counter alone would not tell a wrong rate or drop frame setting, so those
            // are compared as well as the field phase.
            if (back.toFrameCounter() != tc.toFrameCounter() || back.fieldPhase() != tc.fieldPhase() ||
                back.frameRate() != c.frameRate || back.dropFrame() != c.dropFrame)
                ++differ;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(differ, 0u);
    }
}

TEST(SystemMetadataPack, LabelSetsItsBitAndIsReadWhateverTheBit)
{
    Types::UniversalLabel const label(L"06.0e.2b.34.04.01.01.01.0d.01.03.01.02.01.05.01",
                                      Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
    SystemMetadataPack pack(Rational<int>(25));
    pack.universalLabel(label);
    Bytes const bytes = packBytes(pack);
    // 0x40 is the label's bit, the only one set, as no item or time code has been given to this
    // pack.
    EXPECT_EQ(bytes[BITMAP], 0x40);
    EXPECT_EQ(Bytes(bytes.begin() + LABEL, bytes.begin() + LABEL + 16),
              hex("06 0e 2b 34 04 01 01 01 0d 01 03 01 02 01 05 01"));
    EXPECT_EQ(pack.universalLabel(), label);

    Bytes value(57, 0);
    // Offsets in the value are packet offsets less 20, so the label starts at 7. The bitmap byte
    // stays 0: the label's bit is clear, and the label has to come back all the same.
    for (int i = 0; i < 16; ++i)
        value[LABEL - V + i] = static_cast<unsigned char>(i + 1);
    SystemMetadataPack const read = readPack(value);
    EXPECT_EQ(read.universalLabel(), Types::UniversalLabel(value.data() + LABEL - V));
}

TEST(SystemMetadataPack, ItemBitsSetAndClear)
{
    struct Bit
    {
        // Setter and getter share one name, and the member pointer types of these two fields are
        // what picks the overload in the table below.
        void (SystemMetadataPack::*set)(bool);
        bool (SystemMetadataPack::*get)() const;
        unsigned char mask;
    };
    Bit const bits[] = {
        {&SystemMetadataPack::pictureItem, &SystemMetadataPack::pictureItem, 0x08},
        {&SystemMetadataPack::soundItem, &SystemMetadataPack::soundItem, 0x04},
        {&SystemMetadataPack::dataItem, &SystemMetadataPack::dataItem, 0x02},
        {&SystemMetadataPack::controlElement, &SystemMetadataPack::controlElement, 0x01},
    };
    for (Bit const& bit : bits)
    {
        SCOPED_TRACE(int(bit.mask));
        SystemMetadataPack pack(Rational<int>(25));
        // The user time code puts 0x10 into the bitmap first, so a setter that overwrites the byte
        // shows up. With the picture item on, the byte has to be 0x18, and 0x10 again once it is
        // off.
        pack.userTimecode(Utils::TimeCode(25, 0, 0, 0, 0, false, false));
        (pack.*bit.set)(true);
        EXPECT_TRUE((pack.*bit.get)());
        EXPECT_EQ(packBytes(pack)[BITMAP], 0x10 | bit.mask);
        (pack.*bit.set)(false);
        EXPECT_FALSE((pack.*bit.get)());
        EXPECT_EQ(packBytes(pack)[BITMAP], 0x10);
    }
}

TEST(SystemMetadataPack, SystemItemOfPictureAndSoundHasBitmap5C)
{
    SystemMetadataPack pack(Rational<int>(25));
    pack.pictureItem(true);
    pack.soundItem(true);
    pack.universalLabel(Types::UniversalLabel(hex("06 0e 2b 34 04 01 01 01 0d 01 03 01 02 01 01 01").data()));
    pack.userTimecode(Utils::TimeCode(25, 10, 0, 0, 0, false, false));
    // Label 0x40, user time code 0x10, picture 0x08 and sound 0x04 add up to 0x5C.
    EXPECT_EQ(packBytes(pack)[BITMAP], 0x5C);
}

// The bit goes into the bitmap before the time code is checked, and the exception does not take it
// back. Code that catches the assertion therefore holds a pack whose bitmap announces the stamp.
TEST(SystemMetadataPack, UndefinedTimecodeFailsAfterSettingTheBit)
{
    SystemMetadataPack pack(Rational<int>(25));
    EXPECT_THROW(pack.userTimecode(Utils::TimeCode()), Exceptions::Assertion);
    EXPECT_EQ(packBytes(pack)[BITMAP], 0x10);
    EXPECT_THROW(pack.creationTimecode(Utils::TimeCode()), Exceptions::Assertion);
    // 0x20 from this call joins the 0x10 that the failed call before it left behind.
    EXPECT_EQ(packBytes(pack)[BITMAP], 0x30);
}

TEST(SystemMetadataPack, PackageRateSetterRecodesOnlyTheRateByte)
{
    SystemMetadataPack pack(Rational<int>(25));
    pack.pictureItem(true);
    // A stamp holds digits and no rate, so a 30 fps time code goes into a 25 fps pack without
    // complaint.
    pack.userTimecode(Utils::TimeCode(30, 1, 0, 0, 0, false, false));
    pack.incrementContinuityCount();
    Bytes before = packBytes(pack);
    pack.packageRate(Rational<int>(30000, 1001));
    Bytes const after = packBytes(pack);
    EXPECT_EQ(after[RATE], 0x07);
    EXPECT_EQ(pack.packageRate().num, 30000);
    EXPECT_EQ(pack.packageRate().den, 1001);
    // Patching the rate byte in the old packet and comparing the whole shows that bitmap, count
    // and stamps stayed as they were.
    before[RATE] = 0x07;
    EXPECT_EQ(after, before);
    // The unchanged stamp is now read at the new rate, 30000/1001 rounded up to 30.
    expectTimeCode(pack.userTimecode(), 30, 1, 0, 0, 0, false);
    pack.packageRate(Rational<int>(23));
    // A rate without a code clears the byte, so the earlier 0x07 must not linger.
    EXPECT_EQ(packBytes(pack)[RATE], 0x00);
}

TEST(SystemMetadataPack, CopiesAreIndependent)
{
    SystemMetadataPack pack(Rational<int>(25));
    pack.pictureItem(true);
    SystemMetadataPack copy(pack);
    copy.incrementContinuityCount();
    copy.soundItem(true);
    EXPECT_EQ(packBytes(pack), packHeader() + hex("08 04") + Bytes(55, 0));
    // The sound bit turns bitmap 08 into 0c. The rate byte, three zero bytes and the count 00 01
    // follow, and the other 50 bytes are zero. The original above shows neither change.
    EXPECT_EQ(packBytes(copy), packHeader() + hex("0c 04 00 00 00 00 01") + Bytes(50, 0));

    SystemMetadataPack assigned(Rational<int>(50));
    assigned = copy;
    EXPECT_EQ(packBytes(assigned), packBytes(copy));
    // The rate must travel with the bytes: the target was built at 50, and a stale value here
    // would have its stamps read at the wrong rate.
    EXPECT_EQ(assigned.packageRate().num, 25);
    assigned.incrementContinuityCount();
    // The count of the assigned pack is now 2 and that of its source still 1, so the two share no
    // memory.
    EXPECT_NE(packBytes(assigned), packBytes(copy));
}

// ------------------------------------------------------------ 12M coding

struct TwelveMCase
{
    char const* what;
    Utils::TimeCode tc;
    char const* bytes;
};

TEST(SystemMetadataPack, Timecode12MOfPlainTimecodes)
{
    // The first four bytes are frames, seconds, minutes and hours as decimal digits, the last four
    // hold the user bits, which a plain time code leaves zero. Drop frame adds 0x40 to the frames
    // byte, so frame 4 reads 44. Frame counter 1 at 60 fps is the second frame of pair 0: its
    // digits are all zero and only the field phase bit in byte 1 remains.
    TwelveMCase const cases[] = {
        {"25 fps", Utils::TimeCode(25, 23, 59, 59, 24, false, false), "24 59 59 23 00 00 00 00"},
        {"30 fps drop frame", Utils::TimeCode(30, 1, 2, 3, 4, true, false), "44 03 02 01 00 00 00 00"},
        {"24 fps", Utils::TimeCode(24, 12, 34, 56, 17, false, false), "17 56 34 12 00 00 00 00"},
        // Field phase: byte 3 bit 7 at 25 and 50, byte 1 bit 7 otherwise.
        {"50 fps field phase", Utils::TimeCode(50, 12, 34, 56, 21, false, true), "21 56 34 92 00 00 00 00"},
        {"60 fps field phase", Utils::TimeCode(60, 1, 2, 3, 4, true, true), "44 83 02 01 00 00 00 00"},
        {"60 fps second frame of pair 0", Utils::TimeCode(60, static_cast<long long>(1), false),
         "00 80 00 00 00 00 00 00"},
    };
    for (TwelveMCase const& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(twelveM(c.tc), hex(c.bytes));
    }
}

TEST(SystemMetadataPack, Timecode12MOfExtendedTimecodes)
{
    unsigned char const counting[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The low nibbles are 1, f, 3, 4, 5, 0, a and f, and joined in pairs they give 1f 34 50 af.
    // The high nibbles differ from zero in most entries, so one that leaks through changes the
    // result.
    unsigned char const wide[8] = {0xF1, 0x2F, 0x13, 0x34, 0x05, 0x60, 0x7A, 0xFF};
    unsigned char const none[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    // The time code is held as what it is: a plain one would lose the user bits.
    struct ExtendedCase
    {
        char const* what;
        Utils::TimeCodeExtended tc;
        char const* bytes;
    };
    // In the first case the colour frame bit makes frames 15 into 95, flag 0 makes seconds 30 into
    // b0, flag 2 makes minutes 20 into a0, and flag 1 makes hours 10 into 50. Flag 1 sits in bit 6
    // of the hours byte in both families. Groups 1 to 8 fill the last four bytes, two to a byte.
    ExtendedCase const cases[] = {
        // PAL: flag 0 in byte 1, flag 2 in byte 2, field phase in byte 3.
        {"25 fps all flags", Utils::TimeCodeExtended(25, 10, 20, 30, 15, false, groups(1, 1, 1, counting), true, false),
         "95 b0 a0 50 12 34 56 78"},
        {"25 fps flag 0", Utils::TimeCodeExtended(25, 10, 20, 30, 15, false, groups(1, 0, 0, none), false, false),
         "15 b0 20 10 00 00 00 00"},
        {"25 fps flag 2", Utils::TimeCodeExtended(25, 10, 20, 30, 15, false, groups(0, 0, 1, none), false, false),
         "15 30 a0 10 00 00 00 00"},
        {"50 fps field phase", Utils::TimeCodeExtended(50, 0, 0, 0, 1, false, groups(0, 0, 0, none), false, true),
         "01 00 00 80 00 00 00 00"},
        // Otherwise: field phase in byte 1, flag 0 in byte 2, flag 2 in byte 3.
        {"30 fps flag 0", Utils::TimeCodeExtended(30, 10, 20, 30, 15, true, groups(1, 0, 0, none), false, false),
         "55 30 a0 10 00 00 00 00"},
        {"30 fps flag 1", Utils::TimeCodeExtended(30, 10, 20, 30, 15, false, groups(0, 1, 0, none), false, false),
         "15 30 20 50 00 00 00 00"},
        {"30 fps flag 2", Utils::TimeCodeExtended(30, 10, 20, 30, 15, false, groups(0, 0, 1, none), false, false),
         "15 30 20 90 00 00 00 00"},
        {"60 fps field phase", Utils::TimeCodeExtended(60, 0, 0, 0, 1, false, groups(0, 0, 0, none), false, true),
         "01 80 00 00 00 00 00 00"},
        {"24 fps colour frame", Utils::TimeCodeExtended(24, 0, 0, 0, 0, false, groups(0, 0, 0, none), true, false),
         "80 00 00 00 00 00 00 00"},
        // Only bit 0 of a flag and the low nibble of a group count.
        {"masked", Utils::TimeCodeExtended(30, 0, 0, 0, 0, false, groups(0xFE, 0xFE, 0xFE, wide), false, false),
         "00 00 00 00 1f 34 50 af"},
    };
    for (ExtendedCase const& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The helper takes a reference to the plain time code type, so the writer has to find the
        // flags and groups behind it.
        EXPECT_EQ(twelveM(c.tc), hex(c.bytes));
    }
}

TEST(SystemMetadataPack, Timecode331MLeavesTheReservedBytes)
{
    Timecode331M stamp;
    // writeTimecode331M writes nine of the 17 bytes, the user bits included, and leaves the last
    // eight as they were. The filler makes that visible. Whoever wants zeros there has to clear
    // the stamp before the call.
    std::memset(&stamp, 0xAA, sizeof stamp);
    GenericContainer::writeTimecode331M(stamp, Utils::TimeCode(25, 10, 0, 0, 1, false, false));
    unsigned char const* p = reinterpret_cast<unsigned char const*>(&stamp);
    EXPECT_EQ(Bytes(p, p + 17), hex("81 01 00 00 10 00 00 00 00 aa aa aa aa aa aa aa aa"));
}

TEST(SystemMetadataPack, ExtendedUserTimecodeCarriesItsUserBits)
{
    unsigned char const counting[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    SystemMetadataPack pack(Rational<int>(25));
    pack.userTimecode(Utils::TimeCodeExtended(25, 10, 20, 30, 15, false, groups(1, 1, 1, counting), true, false));
    // The same eight bytes as in the 25 fps case with all flags, now behind the leading 81, and
    // the reserved bytes are still zero.
    EXPECT_EQ(stampAt(packBytes(pack), USER), hex("81 95 b0 a0 50 12 34 56 78") + Bytes(8, 0));
    // Read back as a plain time code: the flags are not read.
    expectTimeCode(pack.userTimecode(), 25, 10, 20, 30, 15, false);
}

// ------------------------------------------------------------------ reading

TEST(SystemMetadataPack, ReadingKeepsTheValueAndWritesTheStandardKeyAndLength)
{
    // Seven bytes of bitmap, rate, three more bytes and count, then the label and two stamps of 17
    // bytes make 57. Bitmap 5c has the bits of label, user time code, picture and sound, but not
    // 0x20 of the creation stamp.
    Bytes const value = hex("5c 04 01 12 34 ec b6") + hex("06 0e 2b 34 04 01 01 03 0d 01 03 01 02 7f 01 00") +
                        hex("81 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10") +
                        hex("81 00 30 58 23 00 00 00 00 00 00 00 00 00 00 00 00");
    ASSERT_EQ(value.size(), 57u);
    // Fields straddle slices of 5 bytes.
    SystemMetadataPack const pack = readPack(value, 5);
    // The value comes out byte for byte, including the three bytes behind the rate, the reserved
    // bytes and a creation stamp that the bitmap does not announce. A pack that was rebuilt from
    // its decoded fields would lose them.
    EXPECT_EQ(packBytes(pack), packHeader() + value);
    EXPECT_EQ(pack.packageRate().num, 25);
    EXPECT_EQ(pack.packageRate().den, 1);
    EXPECT_TRUE(pack.pictureItem());
    EXPECT_TRUE(pack.soundItem());
    EXPECT_FALSE(pack.dataItem());
    EXPECT_FALSE(pack.controlElement());
    EXPECT_EQ(pack.universalLabel(), Types::UniversalLabel(value.data() + 7));
    expectTimeCode(pack.userTimecode(), 25, 23, 58, 30, 0, false);
    // The creation stamp's bit is clear: its bytes are not read.
    EXPECT_FALSE(pack.creationTimecode().isDefined());
}

struct ReadRateCase
{
    unsigned char rateByte;
    int num;
    int den;
};

TEST(SystemMetadataPack, RateDecodedFromTheRateByte)
{
    // Bit 0 is taken off as the flag and the next five bits are looked up: 0x19 is code 12 with
    // the flag, so 120 becomes 120000/1001. A missing rate reads as 0/1, which keeps the
    // denominator from being zero.
    ReadRateCase const cases[] = {
        {0x02, 24, 1},     {0x04, 25, 1},         {0x06, 30, 1},     {0x08, 48, 1},       {0x0A, 50, 1},
        {0x0C, 60, 1},     {0x0E, 72, 1},         {0x10, 75, 1},     {0x12, 90, 1},       {0x14, 96, 1},
        {0x16, 100, 1},    {0x18, 120, 1},        {0x03, 24000, 1001}, {0x07, 30000, 1001}, {0x0D, 60000, 1001},
        {0x19, 120000, 1001},
        // Code 0 and codes past the table are no rate, with or without the flag.
        {0x00, 0, 1},      {0x01, 0, 1},          {0x1A, 0, 1},      {0x1F, 0, 1},        {0x3E, 0, 1},
        // Bits 6 and 7 are not part of the code.
        {0xC4, 25, 1},
    };
    for (ReadRateCase const& c : cases)
    {
        SCOPED_TRACE(int(c.rateByte));
        Bytes value(57, 0);
        value[RATE - V] = c.rateByte;
        SystemMetadataPack const pack = readPack(value);
        EXPECT_EQ(pack.packageRate().num, c.num);
        EXPECT_EQ(pack.packageRate().den, c.den);
        // The byte read is kept as it is and not coded anew from the rate: 0xC4 decodes to 25 and
        // is still written as 0xC4, not 0x04.
        EXPECT_EQ(packBytes(pack)[RATE], c.rateByte);
    }
}

TEST(SystemMetadataPack, CreationTimecodeIsUndefinedWhileItsBitIsClear)
{
    Bytes value(57, 0);
    // A usable rate, so that an undefined time code below can come only from the clear bits.
    value[RATE - V] = 0x04;
    Bytes const stamp = hex("81 05 04 03 02");
    std::copy(stamp.begin(), stamp.end(), value.begin() + (CREATION - V));
    std::copy(stamp.begin(), stamp.end(), value.begin() + (USER - V));
    EXPECT_FALSE(readPack(value).creationTimecode().isDefined());
    EXPECT_FALSE(readPack(value).userTimecode().isDefined());
    // Both time code bits at once, 0x20 for creation and 0x10 for user. The same bytes that gave
    // nothing before now read as 02:03:04:05.
    value[BITMAP - V] = 0x30;
    expectTimeCode(readPack(value).creationTimecode(), 25, 2, 3, 4, 5, false);
    expectTimeCode(readPack(value).userTimecode(), 25, 2, 3, 4, 5, false);
}

TEST(SystemMetadataPack, RateCodeZeroGivesNoTimecode)
{
    // A time code cannot run at 0 frames per second.
    Bytes value(57, 0);
    // Both bits are set here, so only the rate can be the reason for an undefined time code.
    value[BITMAP - V] = 0x30;
    // Code 15 with the flag. It is past the end of the table, so the rate decodes to 0 just as
    // code 0 does.
    value[RATE - V] = 0x1F;
    Bytes const stamp = hex("81 05 04 03 02");
    std::copy(stamp.begin(), stamp.end(), value.begin() + (USER - V));
    SystemMetadataPack const pack = readPack(value);
    EXPECT_FALSE(pack.userTimecode().isDefined());
    EXPECT_FALSE(pack.creationTimecode().isDefined());
    // The same for a writing pack at a rate that no time code can run at.
    for (int rate : {0, -25, 256, 1000})
    {
        SCOPED_TRACE(rate);
        // Without the extra parentheses this line would declare a function named written with a
        // parameter named rate.
        SystemMetadataPack written((Rational<int>(rate)));
        // The setter does not fail at such a rate. Only reading the stamp back gives an undefined
        // time code.
        written.userTimecode(Utils::TimeCode(25, 1, 0, 0, 0, false, false));
        EXPECT_FALSE(written.userTimecode().isDefined());
    }
    SystemMetadataPack highest((Rational<int>(255)));
    highest.userTimecode(Utils::TimeCode(25, 1, 0, 0, 0, false, false));
    // 255 still works, and the time code takes its rate from the pack, not from the 25 it was
    // written with.
    expectTimeCode(highest.userTimecode(), 255, 1, 0, 0, 0, false);
}

TEST(SystemMetadataPack, StampThatTheRateDoesNotAdmitIsAnInvalidValue)
{
    struct Case
    {
        char const* what;
        unsigned char rateByte;
        char const* stamp;
    };
    // Each stamp breaks one rule of its rate. At 25 fps the frames end at 24, so 25 is one too
    // many, and 40 is frame 0 with the drop frame bit, which that rate does not have.
    Case const cases[] = {
        {"frames 25 at 25 fps", 0x04, "81 25 00 00 00"},
        {"minutes digit F", 0x04, "81 00 00 5f 00"},
        {"seconds 60", 0x04, "81 00 60 00 00"},
        {"hours 24", 0x04, "81 00 00 00 24"},
        {"drop frame at 25 fps", 0x04, "81 40 00 00 00"},
    };
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.what);
        Bytes value(57, 0);
        value[BITMAP - V] = 0x10;
        value[RATE - V] = c.rateByte;
        Bytes const stamp = hex(c.stamp);
        std::copy(stamp.begin(), stamp.end(), value.begin() + (USER - V));
        // Building the pack succeeds, since the stamps are not looked at yet. The exception comes
        // from the getter, so the rest of such a pack can still be read.
        SystemMetadataPack const pack = readPack(value);
        EXPECT_THROW(pack.userTimecode(), Exceptions::InvalidValue);
    }
}

TEST(SystemMetadataPack, ReadingTakesExactly57Bytes)
{
    Bytes const bytes = Bytes(57, 0) + hex("ab cd");
    // With slices of 7 bytes the value ends one byte into the ninth slice, so the reader must stop
    // inside a slice.
    std::unique_ptr<DataIO::SliceReader> reader = readerOver(bytes, 7);
    SystemMetadataPack const pack(*reader);
    EXPECT_EQ(reader->absoluteOffset(), 57u);
    // The two bytes behind the value are still there for whoever reads next.
    EXPECT_EQ(bytesOf(*reader->readAligned(2)), hex("ab cd"));
}

TEST(SystemMetadataPack, ShortValueIsNotEnoughDataAndKeepsTheBytes)
{
    for (std::size_t size : {std::size_t(0), std::size_t(1), std::size_t(56)})
    {
        SCOPED_TRACE(size);
        std::unique_ptr<DataIO::SliceReader> reader = readerOver(Bytes(size, 0x11), 5);
        // The pack needs a name here: without one the statement would declare a pointer called
        // reader and construct nothing.
        EXPECT_THROW(SystemMetadataPack pack(*reader), Exceptions::NotEnoughData);
        // A short value is refused as a whole. With 56 bytes many fields would be complete, yet
        // the reader has not moved, and the caller can read the same bytes again.
        EXPECT_EQ(reader->absoluteOffset(), 0u);
        // With size 0 there is nothing left to read back.
        if (size > 0)
        {
            EXPECT_EQ(bytesOf(*reader->readAligned(size)), Bytes(size, 0x11));
        }
    }
    std::unique_ptr<DataIO::SliceReader> reader = readerOver(Bytes(56, 0), 8);
    EXPECT_EQ(ByteFixtures::messageOf<Exceptions::NotEnoughData>([&] { SystemMetadataPack pack(*reader); }),
              L"Not enough data to read from the source");
}

TEST(SystemMetadataPack, WrittenPackReadsBack)
{
    SystemMetadataPack pack(Rational<int>(30000, 1001));
    pack.pictureItem(true);
    pack.dataItem(true);
    pack.universalLabel(Types::UniversalLabel(hex("06 0e 2b 34 04 01 01 01 0d 01 03 01 02 01 7f 01").data()));
    pack.creationTimecode(Utils::TimeCode(30, 9, 59, 59, 29, true, false));
    // 10:01:00:02 is the first label of that minute in drop frame counting, as 0 and 1 are
    // skipped.
    pack.userTimecode(Utils::TimeCode(30, 10, 1, 0, 2, true, false));
    // 300 is 0x012c, with two different bytes that are not zero, so swapped bytes or a lost carry
    // would show.
    for (int i = 0; i < 300; ++i)
        pack.incrementContinuityCount();
    Bytes const bytes = packBytes(pack);
    // The constructor takes the value alone, so key and length, 20 bytes, are cut off. Slices of 3
    // bytes split the label and both stamps.
    SystemMetadataPack const read = readPack(Bytes(bytes.begin() + 20, bytes.end()), 3);
    // Comparing the whole packet also covers the continuity count, which the checks on single
    // fields below do not read from the pack.
    EXPECT_EQ(packBytes(read), bytes);
    EXPECT_EQ(read.packageRate().num, 30000);
    EXPECT_EQ(read.packageRate().den, 1001);
    EXPECT_TRUE(read.pictureItem());
    EXPECT_FALSE(read.soundItem());
    EXPECT_TRUE(read.dataItem());
    EXPECT_EQ(read.universalLabel(), pack.universalLabel());
    expectTimeCode(read.creationTimecode(), 30, 9, 59, 59, 29, true);
    expectTimeCode(read.userTimecode(), 30, 10, 1, 0, 2, true);
    EXPECT_EQ(Bytes(bytes.begin() + CONTINUITY, bytes.begin() + CONTINUITY + 2), hex("01 2c"));
}
