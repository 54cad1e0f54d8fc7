#ifndef KAVREL_ESSENCE_CONVERTERS_S331MMUXHELPERS_PCMWAVEREADER_H
#define KAVREL_ESSENCE_CONVERTERS_S331MMUXHELPERS_PCMWAVEREADER_H

#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/DataIO/SliceSource.h>
#include <Kavrel/Essence/Wave/WaveChunks.h>
#include <Kavrel/Essence/Wave/WaveReader.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/SharedPtr.h>

#include <memory>

namespace Kavrel
{
namespace Essence
{
namespace Converters
{
namespace S331MMuxHelpers
{

/// A Wave reader that decodes the 'fmt ' chunk, insists on linear PCM (tag 1,
/// or tag 0xFFFE with the PCM sub-format) and offers the format fields, so
/// that the 331M multiplexer can check them before it reads a sample. The
/// samples come through the unchanged read, skip, endOfStream and
/// absoluteOffset of Wave::WaveReader.
///
/// It shares the source like its base. The format values are taken as they
/// stand (zero channels, any rate, any block alignment): judging them is the
/// multiplexer's business. Companded samples (A-law, tag 6) and other tags
/// are refused with Exceptions::InvalidFormat.
class KAVREL_API PCMWaveReader : public Wave::WaveReader
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Takes a share of source; reads nothing.
    explicit PCMWaveReader(Templates::SharedPtr<DataIO::SliceSource> source);
    ~PCMWaveReader() override;
    PCMWaveReader(PCMWaveReader const&) = delete;
    PCMWaveReader& operator=(PCMWaveReader const&) = delete;

    /// Walks the chunks until the format is known: true then, false when the
    /// stream is not RIFF/WAVE or the 'data' chunk or the end comes before a
    /// 'fmt ' chunk. A format chunk that is short or not PCM throws
    /// Exceptions::InvalidFormat (the messages of the handlers below), one cut
    /// short by the end of the stream Exceptions::NotEnoughData. Once true it
    /// returns true without reading.
    bool preload() override;

    /// The format fields; each throws Exceptions::Assertion while the format is
    /// not known.
    unsigned short bitsPerSample() const;
    /// bitsPerSample, except for an extensible chunk: its valid-bits field.
    unsigned short validBitsPerSample() const;
    unsigned short numberOfChannels() const;
    unsigned short numberBlockAlign() const;
    unsigned int samplesPerSecond() const;
    unsigned int avgBytesPerSecond() const;

protected:
    /// Reads the chunk (chunkLength bytes, or its first 65,536 bytes when it is
    /// longer) as one slice and hands it by format tag to one of the three
    /// handlers. Exceptions::InvalidFormat below 14 bytes.
    void handleFormatChunk(unsigned long long chunkLength) override;

    /// Tag 1. Exceptions::InvalidFormat below 16 bytes; bytes after the 16th
    /// are ignored.
    virtual void handleFormatPCMChunk(std::unique_ptr<DataIO::Slice> formatChunk);
    /// Tag 0xFFFE. Exceptions::InvalidFormat below 40 bytes and for a
    /// sub-format other than PCM.
    virtual void handleFormatExtensibleChunk(std::unique_ptr<DataIO::Slice> formatChunk);
    /// Any other tag, A-law included: Exceptions::InvalidFormat.
    virtual void handleUnknownFormatChunk(unsigned short formatTag, std::unique_ptr<DataIO::Slice> formatChunk);
    /// Copies the fields of format, unchecked, and makes the format known.
    virtual void decodePCMFormat(Wave::FormatPCMChunk const& format);

private:
    class Impl;
    Templates::Pimpl<Impl> impl_;
};

} // namespace S331MMuxHelpers
} // namespace Converters
} // namespace Essence
} // namespace Kavrel

#endif
