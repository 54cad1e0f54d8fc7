#ifndef KAVREL_ESSENCE_WAVE_WAVEWRITER_H
#define KAVREL_ESSENCE_WAVE_WAVEWRITER_H

#include <Kavrel/DataIO/DataSink.h>
#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

namespace Kavrel
{
namespace Essence
{
namespace Wave
{

/// Writes a RIFF/WAVE file of interleaved PCM into a sink: "RIFF", "WAVE",
/// a 'fmt ' chunk (16 bytes up to 16 bits per sample, the 40-byte extensible
/// form above), whatever chunks a subclass adds, and the 'data' chunk. The
/// header goes out with the first samples, its sizes marked unknown
/// (0xFFFFFFFF); at the end the caller puts the sink back at the header's
/// first byte and updateHeader() writes it again with the true sizes. The
/// writer never seeks. A zero byte precedes a chunk header that would start
/// at an odd offset.
///
/// The sink is borrowed and must outlive the writer. Samples come as slices
/// (written as they are), as single values, or drained from a KLV value. Errors
/// of the sink pass through; the count of data bytes grows only after a write
/// returned. The data chunk holds at most what the 32-bit RIFF sizes can count:
/// a write beyond is refused with Exceptions::OperationNotAllowed and nothing
/// of it is written.
///
/// One thread, one sink.
class KAVREL_API WaveWriter
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Checks the format and writes nothing. Exceptions::Assertion for bits
    /// that are not whole bytes; Exceptions::InvalidValue for 0 or more than 32
    /// bits; Exceptions::Assertion when a block of all channels does not fit 16
    /// bits; Exceptions::InvalidValue without channels.
    WaveWriter(DataIO::DataSink& sink, unsigned short bitsPerSample, unsigned int samplesPerSecond,
               unsigned short numberOfChannels, unsigned short formatTag);
    WaveWriter(WaveWriter const&) = delete;
    WaveWriter& operator=(WaveWriter const&) = delete;

    /// The header if it is not written yet, then the slice's bytes.
    void write(DataIO::Slice const& samples);
    /// The header if needed, then the low bytes of sample that fill one
    /// sample container (1 to 4), least significant first.
    void writeSample(unsigned int sample);
    /// The header if needed, then the value's bytes to its end, in pieces of
    /// at most 4,096 bytes. A value that stops delivering before its end ends
    /// the drain.
    void handleData(KLV::Value& value);
    /// Ends the sample data with the zero pad byte that RIFF puts after a data
    /// chunk of odd size (nothing for an even size); call it after the last
    /// sample and before putting the sink back for updateHeader, which then
    /// counts the pad in the RIFF size. Samples written afterwards would
    /// follow the pad: they are refused with Exceptions::InvalidState.
    void finishData();
    /// Writes the whole header again, at the sink's position, with the sizes of
    /// the data written (0 when none was). Once only: a second call throws
    /// Exceptions::Assertion. Later samples are appended without touching the
    /// header.
    void updateHeader();

protected:
    /// Called during every header write, after the format chunk and before
    /// the data chunk header; writes nothing here.
    virtual void writeAdditionalChunks();

public:
    /// Bytes of the RIFF chunk other than the sample data: "WAVE", the format
    /// chunk and the data chunk header, 36 up to 16 bits, 60 above. A
    /// subclass that adds chunks adds their bytes, pad bytes included.
    virtual unsigned int headerSize() const;

    /// Frees the working state; writes nothing.
    virtual ~WaveWriter();

protected:
    /// Writes the header unless it is written already: for dataSize 0 with
    /// the unknown sizes (0xFFFFFFFF).
    void writeHeader(unsigned int dataSize);
    /// The pad byte rule, the four bytes of id, size in 4 little-endian bytes.
    void writeChunkHeader(char const* id, unsigned int size);

private:
    class Impl;
    Templates::Pimpl<Impl> impl_;
};

} // namespace Wave
} // namespace Essence
} // namespace Kavrel

#endif
