/*
 * Reads a Wave stream and cuts its PCM data into edit units, and describes the sound in the
 * metadata. The edit rate must be set before preload, which walks the reader to the data chunk and
 * works out the samples per unit, the unit count and the size limits. setMetadata and nextEditUnit
 * depend on that result: the first throws without it, the second returns false. The sample total
 * and the delivered count decide when the stream is done, and the total is lowered if the data
 * ends early.
 */
#include <Kavrel/GenericContainer/WaveAnalyzer.h>

#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/DataIO/SliceSource.h>
#include <Kavrel/Essence/Converters/S331MMuxHelpers/PCMWaveReader.h>
#include <Kavrel/Essence/SampleCountSelector.h>
#include <Kavrel/GenericContainer/EditUnit.h>
#include <Kavrel/GenericContainer/MetadataBuilder.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/DataDefinitionULs.h>
#include <Kavrel/Metadata/Structural/MultipleDescriptor.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/StandardLabels.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Metadata/Structural/WAVEAudioEssenceDescriptor.h>
#include <Kavrel/Types/Boolean.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/UInt16.h>
#include <Kavrel/Types/UInt32.h>

#include <Kavrel/Utils/GreatestCommonDivider.h>

#include "Exceptions/Raise.h"
#include "GenericContainer/OwnTrackBuilder.h"

#include <limits>
#include <memory>

namespace Kavrel
{
namespace GenericContainer
{

namespace
{

typedef Templates::Rational<int> R;
namespace St = Metadata::Structural;

/// The PCM reader that also learns the length of the data chunk and can be
/// walked up to it before the first sample is taken.
class DataWaveReader : public Essence::Converters::S331MMuxHelpers::PCMWaveReader
{
public:
    explicit DataWaveReader(Templates::SharedPtr<DataIO::SliceSource> source) : PCMWaveReader(source) {}

    /// True when the reader stands at the first byte of the data chunk.
    bool toData()
    {
        gotoNextDataChunk();
        return state_ == STATE_DATA_CHUNK;
    }
    /// The data chunk's announced length; 0xFFFFFFFF when it runs to the end.
    unsigned long long dataLength() const { return dataLength_; }

protected:
    // Only notes the length; preload fetches it through dataLength once toData has succeeded.
    void handleDataChunkBegin(unsigned long long chunkLength) override { dataLength_ = chunkLength; }

private:
    unsigned long long dataLength_ = 0;
};

} // namespace

// Keeps the reader, the values copied from its header and the delivery state together. The cadence
// built here is provisional: preload replaces it using the real sample rate and edit rate.
class WaveAnalyzer::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(Templates::SharedPtr<DataIO::SliceSource> source, Wrapping wrapping)
        : reader(source), wrapping(wrapping), rate(25), cadence(R(48000), R(25))
    {
    }

    DataWaveReader reader;
    // Affects only the label and the element type. nextEditUnit cuts the data into edit units for
    // clip wrapping just as for frame wrapping.
    Wrapping wrapping;
    R rate;
    Essence::SampleCountSelector cadence;
    std::uint64_t maximumToSkip = 0;
    bool loaded = false;
    unsigned int sampleRate = 0, channels = 0, bits = 0, align = 0;
    /// Sample frames of the data chunk, and of those the ones delivered.
    unsigned long long samples = 0, delivered = 0;
    // Stays 0 when the length is open.
    unsigned long long units = 0;
    // True only if every unit holds the same number of samples and the last one is full.
    bool constant = false;
    // Upper limit in bytes for one edit unit, not the size of the current one.
    std::uint32_t bounded = 0;
    std::unique_ptr<OwnTrackBuilder> builder;
};

WaveAnalyzer::WaveAnalyzer(Templates::SharedPtr<DataIO::SliceSource> source, Wrapping wrapping)
{
    KAVREL_ENFORCE(source.get() != nullptr, Exceptions::InvalidValue, "source != 0",
                   "A Wave analyzer needs a stream to read.");
    impl_.reset(new Impl(source, wrapping));
}

WaveAnalyzer::~WaveAnalyzer() = default;

// Takes effect only before a successful preload, as the cadence and unit count are not worked out
// again afterwards.
void WaveAnalyzer::editRate(R const& rate)
{
    impl_->rate = rate;
}

void WaveAnalyzer::maximumToSkip(std::uint64_t maximum)
{
    impl_->maximumToSkip = maximum;
}

std::uint64_t WaveAnalyzer::maximumToSkip() const
{
    return impl_->maximumToSkip;
}

// Returns false for a header it cannot use, a rate that is not positive, a missing data chunk or
// less than one sample per unit. Zero block align or sample rate must be refused because both are
// used as divisors or factors further on, and the sample rate has to fit the int of the rational
// type.
bool WaveAnalyzer::preload()
{
    Impl& m = *impl_;
    // The reader already stands in the data chunk, so going through the steps below again would
    // move it on and lose the samples.
    if (m.loaded)
        return true;
    if (!m.reader.preload() || m.reader.numberBlockAlign() == 0 || m.reader.samplesPerSecond() == 0 ||
        m.reader.samplesPerSecond() > static_cast<unsigned int>(std::numeric_limits<int>::max()) ||
        !(m.rate > R(0)) || !m.reader.toData())
        return false;
    m.sampleRate = m.reader.samplesPerSecond();
    m.channels = m.reader.numberOfChannels();
    m.bits = m.reader.bitsPerSample();
    m.align = m.reader.numberBlockAlign();
    // A length of 0xFFFFFFFF (a stream still being written when its header
    // was made) runs to the end of the source: the count stays open.
    unsigned long long const length = m.reader.dataLength();
    // The division drops an incomplete sample frame at the end of the chunk.
    m.samples = length == 0xFFFFFFFFull ? std::numeric_limits<unsigned long long>::max() : length / m.align;

    // Every edit unit must hold a sample, or the stream would never end.
    long long per = static_cast<long long>(m.sampleRate) * m.rate.den, round = m.rate.num;
    if (per < round)
        return false;
    m.cadence = Essence::SampleCountSelector(R(static_cast<int>(m.sampleRate)), m.rate);
    m.bounded = static_cast<std::uint32_t>(m.cadence.maximumSampleCount()) * m.align;
    if (m.samples != std::numeric_limits<unsigned long long>::max())
    {
        // The cadence repeats every `round` edit units, which hold `per`
        // samples (per / round in lowest terms): whole rounds first, then
        // the rest unit by unit, the last one possibly short.
        long long const g = Utils::greatestCommonDivider(per, round);
        per /= g;
        round /= g;
        unsigned long long left = m.samples;
        // With 20000 samples and 8008 for every five units, two whole rounds give 10 units and
        // leave 3984 samples. These fill two more units and part of a third, making 13.
        m.units = left / static_cast<unsigned long long>(per) * static_cast<unsigned long long>(round);
        left %= static_cast<unsigned long long>(per);
        Essence::SampleCountSelector count = m.cadence;
        for (; left > 0; count.nextElement(), ++m.units)
            left -= count.currentSampleCount() < left ? count.currentSampleCount() : left;
        // At 1920 samples per unit, 3840 samples are constant but 5000 are not, because the third
        // unit holds only 1160.
        m.constant = !m.cadence.isVBE() && m.samples % m.cadence.currentSampleCount() == 0;
    }
    m.loaded = true;
    return true;
}

// Creates the essence track and a descriptor filled from the header values, and throws if preload
// has not succeeded. The builder is kept in impl_ and replaced on a further call.
bool WaveAnalyzer::setMetadata(Metadata::PartitionMetadata& metadata, St::SourcePackage* sourcePackage,
                               std::uint32_t trackNumber, std::uint32_t trackID)
{
    Impl& m = *impl_;
    KAVREL_ENFORCE(m.loaded, Exceptions::InvalidState, "loaded", "The Wave analyzer was not preloaded.");
    m.builder.reset(new OwnTrackBuilder(metadata, sourcePackage, trackNumber, trackID, m.rate, getDuration()));
    St::TimelineTrack* track = m.builder->createEssenceTrack(St::DataDefinitionULs::audio(), trackNumber);
    St::WAVEAudioEssenceDescriptor* d = St::createMetadataSet<St::WAVEAudioEssenceDescriptor>(
        metadata, St::StructuralMetadataKeys::waveAudioEssenceDescriptor());
    Types::Rational const rate(m.rate.num, m.rate.den), audioRate(static_cast<int>(m.sampleRate), 1);
    Types::Length const duration(static_cast<long long>(m.units));
    Types::Boolean const locked(true);
    // The average byte rate is sample rate times block align: 48000 Hz with 4 bytes per sample
    // frame gives 192000.
    Types::UInt32 const channels(m.channels), bits(m.bits), bps(m.sampleRate * m.align);
    Types::UInt16 const align(static_cast<unsigned short>(m.align));
    Types::UniversalLabel const ul = universalLabel();
    d->sampleRate(&rate);
    // With an open length the unit count is unknown, so the duration is left out rather than
    // written as 0.
    if (m.samples != std::numeric_limits<unsigned long long>::max())
        d->containerDuration(&duration);
    d->essenceContainer(&ul);
    d->audioSamplingRate(&audioRate);
    d->lockedUnlocked(&locked);
    d->channelCount(&channels);
    d->quantizationBits(&bits);
    d->blockAlign(&align);
    d->avgBps(&bps);
    d->linkedTrack(track);
    // Runs after the standard values are set, so they can still be changed, and before the
    // descriptor is attached to the package.
    customizeDescriptor(*d);
    m.builder->setDescriptorToPackage(d);
    return true;
}

// Fills the unit with the samples the cadence asks for, or with what remains for the last one:
// 5000 samples at 1920 per unit come out as 1920, 1920 and 1160. Slices are appended to unit.data,
// so the caller should pass a unit with no data in it. Returns false at the end of the stream.
bool WaveAnalyzer::nextEditUnit(EditUnit& unit)
{
    Impl& m = *impl_;
    if (!m.loaded || m.delivered >= m.samples)
        return false;
    unsigned long long const want = m.cadence.currentSampleCount();
    unsigned long long const samples = m.samples - m.delivered < want ? m.samples - m.delivered : want;
    unsigned long long left = samples * m.align;
    // One read may return fewer bytes than asked for, so it is repeated until the unit is full or
    // nothing more comes.
    while (left > 0)
    {
        std::unique_ptr<DataIO::Slice> slice = m.reader.read(left);
        if (!slice || slice->size() == 0)
            break;
        left -= slice->size();
        unit.data.push_back(std::move(slice));
    }
    unsigned long long const got = samples * m.align - left;
    if (got < m.align)
    {
        // The data chunk ended early: this is the end of the stream.
        unit.data.clear();
        // Makes done() true from here on. A stream of open length that ends exactly between two
        // units is noticed only at this point.
        m.samples = m.delivered;
        return false;
    }
    // The data stopped inside this unit. Lowering the total to what was really read makes this the
    // last unit.
    if (left > 0)
        m.samples = m.delivered + got / m.align;
    m.delivered += got / m.align;
    // A short last unit still stands for one edit unit of the track.
    unit.duration = R(m.rate.den, m.rate.num);
    unit.counter = 1;
    unit.valid = true;
    unit.indexFlags = 0x80;
    unit.temporalOffset = 0;
    // Moves on only after a unit was delivered, which keeps the cadence in step with the units.
    m.cadence.nextElement();
    return true;
}

bool WaveAnalyzer::finalize()
{
    return true;
}

// Must agree with essenceElementType, which makes the same choice from the wrapping.
Types::UniversalLabel WaveAnalyzer::universalLabel() const
{
    return impl_->wrapping == WRAPPING_CLIP ? St::EssenceContainerULs::clipWrappedBroadcastWaveAudioData()
                                          : St::EssenceContainerULs::frameWrappedBroadcastWaveAudioData();
}

bool WaveAnalyzer::isCBE() const
{
    return impl_->constant;
}

std::uint32_t WaveAnalyzer::boundedEditUnitSize() const
{
    return impl_->bounded;
}

bool WaveAnalyzer::containsTemporalDependencies() const
{
    return false;
}

R WaveAnalyzer::editRate() const
{
    return impl_->rate;
}

Utils::TimeCode WaveAnalyzer::currentTimeCode() const
{
    return Utils::TimeCode();
}

std::uint8_t WaveAnalyzer::itemTypeIdentifier() const
{
    return 0x16;
}

std::uint8_t WaveAnalyzer::essenceElementType() const
{
    return impl_->wrapping == WRAPPING_CLIP ? 0x02 : 0x01;
}

std::uint32_t WaveAnalyzer::requiredKAGSize() const
{
    return 1;
}

// False before preload, so a stream not yet opened is not mistaken for a finished one.
bool WaveAnalyzer::done()
{
    return impl_->loaded && impl_->delivered >= impl_->samples;
}

// Replaces the limit worked out by preload, so it has to be called after it; a negative size
// becomes 0.
void WaveAnalyzer::boundedEditUnitSize(int size)
{
    impl_->bounded = size < 0 ? 0 : static_cast<std::uint32_t>(size);
}

// Length in seconds, units divided by the edit rate: 13 units at 30000/1001 give 13013/30000. The
// result is -1 before preload, for an open length, and when the numerator exceeds an int, which
// with a denominator of 1001 happens above 2145338 units.
R WaveAnalyzer::getDuration() const
{
    Impl const& m = *impl_;
    if (!m.loaded || m.samples == std::numeric_limits<unsigned long long>::max())
        return R(-1);
    unsigned long long const num = m.units * static_cast<unsigned long long>(m.rate.den);
    if (num > static_cast<unsigned long long>(std::numeric_limits<int>::max()))
        return R(-1);
    return R(static_cast<int>(num), m.rate.num);
}

unsigned int WaveAnalyzer::samplesPerSecond() const
{
    return impl_->sampleRate;
}

unsigned int WaveAnalyzer::channelCount() const
{
    return impl_->channels;
}

unsigned int WaveAnalyzer::quantizationBits() const
{
    return impl_->bits;
}

unsigned int WaveAnalyzer::blockAlign() const
{
    return impl_->align;
}

// The count worked out by preload, not the number of units delivered so far.
unsigned long long WaveAnalyzer::editUnitCount() const
{
    return impl_->units;
}

} // namespace GenericContainer
} // namespace Kavrel
