/*
 * Checks the default field values of AES3Info and the rules of its comparison operators. The
 * comparison tests start from identical stereo24() objects and change selected fields, so a result
 * can come only from those changes. One test walks a table of ordered pairs; the last covers
 * fields that comparison leaves out.
 */
#include <Kavrel/Essence/AES3/AES3Info.h>

#include <gtest/gtest.h>

using Kavrel::Essence::AES3::AES3Info;
using Kavrel::Essence::AES3::ChannelStatus;
using Kavrel::Templates::Rational;

namespace
{

// The shared baseline for comparisons. The block size matches the other fields: 2 channels of 24
// bits take 2 * 3 = 6 bytes.
AES3Info stereo24()
{
    AES3Info info;
    info.bitsPerSample = 24;
    info.numberOfChannels = 2;
    info.blockSize = 6;
    info.samplingFrequency = Rational<int>(48000);
    return info;
}

} // namespace

TEST(AES3Info, DefaultValues)
{
    AES3Info info;
    EXPECT_FALSE(info.lockIndication);
    EXPECT_EQ(info.useOfAuxiliarySampleBits, 0);
    EXPECT_EQ(info.channelMode, 0);
    EXPECT_EQ(info.audioSignalEmphasis, 0);
    for (unsigned char b : info.channelStatus.bytes)
        EXPECT_EQ(b, 0);
    // Unlike the fields above, the data type does not start at zero.
    EXPECT_EQ(info.dataType, 0xFF);
    // The cast selects the comparison of the PCMInfo base, so only the inherited fields are
    // checked here.
    EXPECT_EQ(static_cast<Kavrel::Essence::Wave::PCMInfo const&>(info), Kavrel::Essence::Wave::PCMInfo());
}

TEST(AES3Info, OrderIsLexicographicInFieldOrder)
{
    // Each pair: a < b, decided by the first field that differs.
    struct Case
    {
        // Printed when an expectation fails, to tell which row it was.
        char const* name;
        // Plain function pointers are enough because the lambdas capture nothing.
        void (*a)(AES3Info&);
        void (*b)(AES3Info&);
    };
    // Rows named "before" set the later field higher in a and the earlier field higher in b, so
    // the two disagree. In the first row a has 24 bits at 96000 and b has 32 bits at 48000: a < b
    // holds only if bits are compared before rate.
    Case const cases[] = {
        {"bits before rate", [](AES3Info& i) { i.samplingFrequency = Rational<int>(96000); },
         [](AES3Info& i) { i.bitsPerSample = 32; }},
        {"rate", [](AES3Info& i) { i.samplingFrequency = Rational<int>(44100); }, [](AES3Info&) {}},
        {"PCM before lock", [](AES3Info& i) { i.lockIndication = true; },
         [](AES3Info& i) { i.numberOfChannels = 4; }},
        {"lock false first", [](AES3Info&) {}, [](AES3Info& i) { i.lockIndication = true; }},
        {"lock before auxiliary", [](AES3Info& i) { i.useOfAuxiliarySampleBits = ChannelStatus::UseOfAuxiliarySampleBits(4); },
         [](AES3Info& i) { i.lockIndication = true; }},
        {"auxiliary", [](AES3Info& i) { i.useOfAuxiliarySampleBits = ChannelStatus::UseOfAuxiliarySampleBits(2); },
         [](AES3Info& i) { i.useOfAuxiliarySampleBits = ChannelStatus::UseOfAuxiliarySampleBits(4); }},
        {"auxiliary before mode", [](AES3Info& i) { i.channelMode = ChannelStatus::ChannelMode(9); },
         [](AES3Info& i) { i.useOfAuxiliarySampleBits = ChannelStatus::UseOfAuxiliarySampleBits(1); }},
        {"mode", [](AES3Info& i) { i.channelMode = ChannelStatus::ChannelMode(1); },
         [](AES3Info& i) { i.channelMode = ChannelStatus::ChannelMode(2); }},
        {"mode before emphasis", [](AES3Info& i) { i.audioSignalEmphasis = ChannelStatus::AudioSignalEmphasis(7); },
         [](AES3Info& i) { i.channelMode = ChannelStatus::ChannelMode(1); }},
        {"emphasis", [](AES3Info&) {}, [](AES3Info& i) { i.audioSignalEmphasis = ChannelStatus::AudioSignalEmphasis(1); }},
    };
    for (Case const& c : cases)
    {
        // Built anew for every row, so no change carries over to the next.
        AES3Info a = stereo24();
        AES3Info b = stereo24();
        c.a(a);
        c.b(b);
        EXPECT_TRUE(a < b) << c.name;
        // Together with the line above, this requires a strict order: a comparison that is true
        // both ways fails.
        EXPECT_FALSE(b < a) << c.name;
        EXPECT_FALSE(a == b) << c.name;
        EXPECT_TRUE(a != b) << c.name;
    }
}

TEST(AES3Info, EqualValuesIgnoreTheBlockAndTheDataType)
{
    AES3Info a = stereo24();
    AES3Info b = stereo24();
    // Equal but not default, so equality is also tested with a channel mode that was set.
    a.channelMode = b.channelMode = ChannelStatus::ChannelMode(3);
    // From here the objects differ only in one channel status byte and the data type.
    b.channelStatus.bytes[7] = 0x55;
    b.dataType = 28;
    EXPECT_TRUE(a == b);
    // Neither may order first, so that < agrees with ==.
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);
}
