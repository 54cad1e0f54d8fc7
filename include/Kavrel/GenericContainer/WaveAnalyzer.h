#ifndef KAVREL_GENERICCONTAINER_WAVEANALYZER_H
#define KAVREL_GENERICCONTAINER_WAVEANALYZER_H

#include <Kavrel/Export.h>
#include <Kavrel/GenericContainer/EssenceAnalyzer.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/SharedPtr.h>

namespace Kavrel
{
namespace DataIO
{
class SliceSource;
}
namespace GenericContainer
{

/// The linear PCM of a Wave/BWF stream as the sound element of a generic
/// container (SMPTE 382M), frame wrapped or clip wrapped: the analyzer a
/// client hands to a Multiplexer::Mux or a ClipWrapper::Wrapper for a Wave
/// file, with nothing to write of its own.
///
/// Each edit unit holds the samples of one edit unit of the container's
/// rate; at a rate that does not divide the sampling rate (30000/1001,
/// 60000/1001) the counts follow the sample cadence of
/// Essence::SampleCountSelector (1602, 1601, 1602, 1601, 1602 at 48 kHz and
/// 30000/1001). When the data does not end on an edit unit, the last one is
/// short and holds what is left: no sample is dropped. The descriptor is a
/// WAVEAudioEssenceDescriptor filled from the 'fmt ' chunk.
///
/// Shares the source with the client, reads it once from its start through the
/// library's Wave reader and hands its slices on without copying them.
/// preload() refuses a stream that is not RIFF/WAVE, has no 'fmt ' or 'data'
/// chunk, or has a block alignment of 0 (false); a format that is not linear
/// PCM is Exceptions::InvalidFormat (as is a chunk shorter than the Wave
/// reader needs). A data chunk that ends before its announced length ends the stream
/// there. One thread at a time.
class KAVREL_API WaveAnalyzer : public SoundAnalyzer
{
    KAVREL_ALLOCATION_OPERATORS
public:
    enum Wrapping
    {
        /// One element per edit unit (essence-container label
        /// 06.0e.2b.34.04.01.01.01.0d.01.03.01.02.06.01.00).
        WRAPPING_FRAME = 0,
        /// The whole stream as one element (...02.06.02.00).
        WRAPPING_CLIP = 1
    };

    /// Reads nothing yet. Exceptions::InvalidValue for a null source.
    WaveAnalyzer(Templates::SharedPtr<DataIO::SliceSource> source, Wrapping wrapping);
    ~WaveAnalyzer() override;
    WaveAnalyzer(WaveAnalyzer const&) = delete;
    WaveAnalyzer& operator=(WaveAnalyzer const&) = delete;

    void editRate(Templates::Rational<int> const& rate) override;
    void maximumToSkip(std::uint64_t maximum) override;
    std::uint64_t maximumToSkip() const override;
    bool preload() override;
    bool setMetadata(Metadata::PartitionMetadata& metadata, Metadata::Structural::SourcePackage* sourcePackage,
                     std::uint32_t trackNumber, std::uint32_t trackID) override;
    bool nextEditUnit(EditUnit& editUnit) override;
    bool finalize() override;
    Types::UniversalLabel universalLabel() const override;
    /// True when every edit unit holds the same samples and the data ends on
    /// an edit unit.
    bool isCBE() const override;
    std::uint32_t boundedEditUnitSize() const override;
    bool containsTemporalDependencies() const override;
    Templates::Rational<int> editRate() const override;
    Utils::TimeCode currentTimeCode() const override;
    std::uint8_t itemTypeIdentifier() const override;
    std::uint8_t essenceElementType() const override;
    std::uint32_t requiredKAGSize() const override;
    bool done() override;
    void boundedEditUnitSize(int size) override;
    /// Seconds of the whole stream in edit units of the container's rate;
    /// -1/1 before preload or when they do not fit.
    Templates::Rational<int> getDuration() const override;

    /// The format read by preload (0 before).
    unsigned int samplesPerSecond() const;
    unsigned int channelCount() const;
    unsigned int quantizationBits() const;
    unsigned int blockAlign() const;
    /// Edit units the stream makes at the container's rate (0 before preload).
    unsigned long long editUnitCount() const;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace GenericContainer
} // namespace Kavrel

#endif
