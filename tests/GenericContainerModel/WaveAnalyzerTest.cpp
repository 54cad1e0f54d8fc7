// The Wave analyzer cuts the PCM of a Wave stream into edit units: whole
// units of the rate, the sample cadence of fractional rates, a short last
// unit for what is left, and the bytes in order, shared with the stream.

#include <Kavrel/GenericContainer/EditUnit.h>
#include <Kavrel/GenericContainer/WaveAnalyzer.h>
#include <Kavrel/Exceptions/Exceptions.h>

#include <S302MFixtures.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

namespace GC = Kavrel::GenericContainer;
using S302MFixtures::Bytes;
typedef Kavrel::Templates::Rational<int> R;

void le(Bytes& b, unsigned long v, int width)
{
    for (int i = 0; i < width; ++i)
        b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

/// A RIFF/WAVE stream: 'fmt ' of the tag, 48 kHz, then 'data' with samples
/// sample frames of blockAlign bytes counting up.
Bytes wave(unsigned int samples, unsigned int channels, unsigned int bits, unsigned int tag = 1)
{
    unsigned int const align = channels * bits / 8;
    Bytes data;
    for (unsigned long i = 0; i < static_cast<unsigned long>(samples) * align; ++i)
        data.push_back(static_cast<unsigned char>(i * 7));
    Bytes b{'R', 'I', 'F', 'F'};
    le(b, 4 + 8 + 16 + 8 + data.size(), 4);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    le(b, 16, 4);
    le(b, tag, 2);
    le(b, channels, 2);
    le(b, 48000, 4);
    le(b, 48000 * align, 4);
    le(b, align, 2);
    le(b, bits, 2);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    le(b, data.size(), 4);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

struct CadenceCase
{
    char const* name;
    R rate;
    unsigned int samples;
    std::vector<unsigned int> units;
    bool cbe;
};

TEST(WaveAnalyzer, CutsThePCMIntoTheEditUnitsOfTheRate)
{
    std::vector<CadenceCase> const cases = {
        {"whole_units_at_25", R(25), 3840, {1920, 1920}, true},
        {"short_last_unit_at_25", R(25), 3841, {1920, 1920, 1}, false},
        // The library's cadence carries the fraction of 1601.6 (800.8)
        // samples a unit and rounds down: 1601, 1602, 1601, 1602, 1602.
        {"cadence_at_30000_1001", R(30000, 1001), 9600, {1601, 1602, 1601, 1602, 1602, 1592}, false},
        {"cadence_at_60000_1001", R(60000, 1001), 2403, {800, 801, 801, 1}, false},
    };
    for (CadenceCase const& c : cases)
    {
        SCOPED_TRACE(c.name);
        Bytes const stream = wave(c.samples, 2, 24);
        GC::WaveAnalyzer analyzer(S302MFixtures::sourceOf(stream, {1000}), GC::WaveAnalyzer::WRAPPING_FRAME);
        analyzer.editRate(c.rate);
        ASSERT_TRUE(analyzer.preload());
        EXPECT_EQ(2u, analyzer.channelCount());
        EXPECT_EQ(24u, analyzer.quantizationBits());
        EXPECT_EQ(6u, analyzer.blockAlign());
        EXPECT_EQ(c.units.size(), analyzer.editUnitCount());
        EXPECT_EQ(c.cbe, analyzer.isCBE());
        EXPECT_EQ(R(static_cast<int>(c.units.size()) * c.rate.den, c.rate.num), analyzer.getDuration());

        Bytes all;
        std::vector<unsigned int> cut;
        for (;;)
        {
            GC::EditUnit unit;
            if (!analyzer.nextEditUnit(unit))
                break;
            EXPECT_EQ(R(c.rate.den, c.rate.num), unit.duration);
            Bytes const bytes = S302MFixtures::bytesOf(unit.data);
            cut.push_back(static_cast<unsigned int>(bytes.size() / 6));
            all.insert(all.end(), bytes.begin(), bytes.end());
        }
        EXPECT_EQ(c.units, cut);
        EXPECT_TRUE(analyzer.done());
        EXPECT_EQ(Bytes(stream.end() - c.samples * 6, stream.end()), all);
    }
}

TEST(WaveAnalyzer, RefusesWhatIsNoPCMWave)
{
    GC::WaveAnalyzer notWave(S302MFixtures::sourceOf(Bytes(64, 0x55)), GC::WaveAnalyzer::WRAPPING_FRAME);
    EXPECT_FALSE(notWave.preload());

    GC::WaveAnalyzer alaw(S302MFixtures::sourceOf(wave(10, 1, 8, 6)), GC::WaveAnalyzer::WRAPPING_CLIP);
    EXPECT_THROW(alaw.preload(), Kavrel::Exceptions::InvalidFormat);

    // An edit rate above the sampling rate would make units without samples.
    GC::WaveAnalyzer fast(S302MFixtures::sourceOf(wave(10, 1, 16)), GC::WaveAnalyzer::WRAPPING_FRAME);
    fast.editRate(R(96000));
    EXPECT_FALSE(fast.preload());

    EXPECT_THROW(GC::WaveAnalyzer(Kavrel::Templates::SharedPtr<Kavrel::DataIO::SliceSource>(),
                                  GC::WaveAnalyzer::WRAPPING_FRAME),
                 Kavrel::Exceptions::InvalidValue);
}

} // namespace
