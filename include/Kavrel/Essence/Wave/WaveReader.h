#ifndef KAVREL_ESSENCE_WAVE_WAVEREADER_H
#define KAVREL_ESSENCE_WAVE_WAVEREADER_H

#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/DataIO/SliceReader.h>
#include <Kavrel/DataIO/SliceSource.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/SharedPtr.h>

#include <memory>
#include <string>

namespace Kavrel
{
namespace Essence
{
namespace Wave
{

/// Walks a RIFF/WAVE stream chunk by chunk and serves the payload of its
/// first 'data' chunk as its own stream: read and skip deliver those bytes,
/// as the source's own slices cut to size, and nothing else. Every other
/// chunk is announced to a hook and then stepped over; the hooks are empty
/// here, so a plain reader hands out the audio of any Wave file without
/// looking at its format. Subclasses decode what they need in the hooks.
///
/// The reader shares the source with its creator for its whole life and reads
/// it through a buffered reader of its own; nobody else may read the source
/// meanwhile. Nothing is read before the first preload, read, skip or
/// nextChunk. A stream that is not RIFF/WAVE is no error for preload, read and
/// skip (false, empty slices, 0); a 'data' length of 0xFFFFFFFF means the
/// payload runs to the end of the source. Only the first 'data' chunk is
/// delivered; later ones are announced and passed by their own length.
///
/// One thread at a time.
class KAVREL_API WaveReader : public DataIO::SliceSource
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// The walk.
    enum State : unsigned int
    {
        /// Nothing read yet.
        STATE_INITIAL = 0,
        /// The RIFF/WAVE header is accepted; the source stands before a chunk header.
        STATE_RUNNING = 1,
        /// The stream does not begin with a RIFF/WAVE header (final).
        STATE_INVALID = 2,
        /// Inside the payload of a 'data' chunk.
        STATE_DATA_CHUNK = 3,
        /// No further chunk (final).
        STATE_END = 4
    };

    /// Takes a share of source; reads nothing.
    explicit WaveReader(Templates::SharedPtr<DataIO::SliceSource> source);
    ~WaveReader() override;
    WaveReader(WaveReader const&) = delete;
    WaveReader& operator=(WaveReader const&) = delete;

    /// The next piece of the payload, at most size bytes and at most what
    /// remains of the data chunk, shared with the source (never copied; it may
    /// be shorter than asked). Walks to the data chunk first. Empty when there
    /// is no more payload: once it is delivered whole, the chunks after it are
    /// walked to the end, so that each reaches its hook. Errors of the source
    /// and of the hooks pass through.
    std::unique_ptr<DataIO::Slice> read(unsigned long long size) override;
    /// Payload bytes delivered by read and skip so far.
    unsigned long long absoluteOffset() const override;
    /// The source is exhausted, or the walk has ended.
    bool endOfStream() const override;
    /// Passes over up to size payload bytes; returns the number passed over.
    /// Walks to the data chunk only when nothing has been read yet; after a
    /// preload that stopped before the data chunk it throws
    /// Exceptions::Assertion.
    unsigned long long skip(unsigned long long size) override;

protected:
    /// Called for a 'fmt ' chunk with the source at its first body byte; what
    /// the hook leaves unread of the chunk is skipped afterwards. Reading more
    /// than chunkLength bytes is an Exceptions::Assertion.
    virtual void handleFormatChunk(unsigned long long chunkLength);
    /// The same for a 'bext' chunk.
    virtual void handleBroadcastExtensionChunk(unsigned long long chunkLength);
    /// Called when a 'data' chunk begins, in STATE_DATA_CHUNK; it must not
    /// read from the source, which stands at the first payload byte.
    virtual void handleDataChunkBegin(unsigned long long chunkLength);
    /// The same as handleFormatChunk for any other chunk; chunkId holds its
    /// four id bytes.
    virtual void handleUnknownChunk(std::basic_string<unsigned char> const& chunkId,
                                    unsigned long long chunkLength);

public:
    /// Makes sure the RIFF/WAVE header has been read: false when the stream
    /// does not begin with one or is shorter than 12 bytes. Subclasses go on
    /// until they know what they need, calling this form first.
    virtual bool preload();
    /// One step of the walk; returns the state after it. Leaving a data chunk
    /// skips the rest of its payload. On a stream that is not RIFF/WAVE it
    /// throws Exceptions::Assertion, or lets Exceptions::NotEnoughData out when
    /// the stream is shorter than 12 bytes.
    virtual State nextChunk();

protected:
    /// Walks (through the virtual preload and nextChunk) up to the next 'data'
    /// chunk, the end, or an invalid header.
    void gotoNextDataChunk();
    /// What is left of the current data chunk; 0xFFFFFFFF, always, when its
    /// length is unknown.
    unsigned long long remainingData() const;

    /// The buffered reader over the source; subclasses read chunk bodies from
    /// it, and a subclass that takes the payload itself reads it from here
    /// once gotoNextDataChunk() has left the reader in STATE_DATA_CHUNK.
    DataIO::SliceReader source_;
    State state_;

private:
    bool loadRIFFHeader();
    bool loadChunkHeader(std::basic_string<unsigned char>& chunkId, unsigned int& chunkLength);
    unsigned long long skipChunkRemainingData(unsigned long long chunkLength, unsigned long long alreadyRead);
    static bool isChunkType(unsigned char const* id, unsigned char const* label);

    class Impl;
    Templates::Pimpl<Impl> impl_;
};

} // namespace Wave
} // namespace Essence
} // namespace Kavrel

#endif
