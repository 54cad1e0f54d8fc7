/*
 * Walks the chunks of a RIFF/WAVE source in order and delivers the payload of the first data chunk
 * as one stream. The RIFF header takes the state from initial to running or invalid, nextChunk
 * stops in the data state at a data chunk, and the lack of a further chunk header ends the walk.
 * Other chunks go to the handle hooks on the way. Hooks, read and skip share the position of one
 * source.
 */
#include <Kavrel/ByteCoders/ByteCoders.h>
#include <Kavrel/Essence/Wave/WaveChunks.h>
#include <Kavrel/Essence/Wave/WaveReader.h>

#include "Exceptions/Raise.h"

#include <algorithm>
#include <cstring>

namespace Kavrel
{
namespace Essence
{
namespace Wave
{

namespace
{

unsigned int const UNKNOWN_LENGTH = 0xFFFFFFFFu;
unsigned long long const RIFF_HEADER_SIZE = 12;
unsigned long long const CHUNK_HEADER_SIZE = 8;

std::unique_ptr<DataIO::Slice> emptySlice()
{
    return std::unique_ptr<DataIO::Slice>(new DataIO::Slice());
}

} // namespace

class WaveReader::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    // Kept as read, never relied on: the walk ends where the source ends.
    unsigned int riffSize_ = 0;
    // Payload of the first data chunk delivered by read and skip.
    unsigned long long absoluteOffset_ = 0;
    // Length field of the current data chunk.
    unsigned int totalDataLength_ = 0;
    // Bytes of the current data chunk consumed. A later data chunk starts
    // again from 0, so that it is passed by its own length.
    unsigned long long dataConsumed_ = 0;
    // Data chunks met so far; only the first one is the stream.
    unsigned long long dataChunks_ = 0;

    bool unknownLength() const { return totalDataLength_ == UNKNOWN_LENGTH; }
    bool inFirstDataChunk(State state) const { return state == STATE_DATA_CHUNK && dataChunks_ == 1; }
};

WaveReader::WaveReader(Templates::SharedPtr<DataIO::SliceSource> source)
    : source_(source), state_(STATE_INITIAL), impl_(new Impl())
{
}

WaveReader::~WaveReader() = default;

// May deliver fewer bytes than asked, so the counters move by the size of the slice. Once the
// payload is used up, the call walks the rest of the source to its end and returns an empty slice.
std::unique_ptr<DataIO::Slice> WaveReader::read(unsigned long long size)
{
    gotoNextDataChunk();
    if (state_ != STATE_DATA_CHUNK)
        return emptySlice();
    Impl& d = *impl_;
    unsigned long long const remaining = remainingData();
    if (d.inFirstDataChunk(state_) && remaining != 0)
    {
        // For an unknown length remainingData is a fixed number and no cap. Otherwise a chunk of
        // 1000 bytes with 700 consumed cuts a request for 500 to 300.
        unsigned long long const toRead = d.unknownLength() ? size : std::min(remaining, size);
        std::unique_ptr<DataIO::Slice> slice = source_.nextSlice(toRead);
        KAVREL_ASSERT(toRead >= slice->size(), "toRead >= count");
        d.absoluteOffset_ += slice->size();
        d.dataConsumed_ += slice->size();
        return slice;
    }
    // The payload is complete: the chunks after it still reach their hooks.
    while (nextChunk() != STATE_END)
    {
    }
    return emptySlice();
}

unsigned long long WaveReader::absoluteOffset() const
{
    return impl_->absoluteOffset_;
}

bool WaveReader::endOfStream() const
{
    return source_.endOfStream() || state_ == STATE_END;
}

// Returns the distance the source moved, which is shorter than asked when the source ends early.
// nextChunk also passes the first data chunk this way, so absoluteOffset_ covers payload that no
// read delivered.
unsigned long long WaveReader::skip(unsigned long long size)
{
    if (state_ == STATE_INITIAL)
        gotoNextDataChunk();
    if (state_ == STATE_INVALID || state_ == STATE_END)
        return 0;
    KAVREL_ASSERT(state_ == STATE_DATA_CHUNK, "state_ == STATE_DATA_CHUNK");
    Impl& d = *impl_;
    // A later data chunk is no part of the stream.
    if (!d.inFirstDataChunk(state_))
        return 0;
    unsigned long long const toSkip = d.unknownLength() ? size : std::min(remainingData(), size);
    unsigned long long const before = source_.absoluteOffset();
    source_.skip(toSkip);
    unsigned long long const after = source_.absoluteOffset();
    KAVREL_ASSERT(after >= before, "after >= before");
    d.absoluteOffset_ += after - before;
    d.dataConsumed_ += after - before;
    return after - before;
}

// The default leaves the body unread, and nextChunk then skips all of it. An override may read
// from the source, but not beyond the length it is given.
void WaveReader::handleFormatChunk(unsigned long long)
{
}

void WaveReader::handleBroadcastExtensionChunk(unsigned long long)
{
}

void WaveReader::handleDataChunkBegin(unsigned long long)
{
}

void WaveReader::handleUnknownChunk(std::basic_string<unsigned char> const&, unsigned long long)
{
}

// A false result is final: loadRIFFHeader leaves STATE_INVALID behind, and later calls return
// false without touching the source.
bool WaveReader::preload()
{
    if (state_ == STATE_INVALID)
        return false;
    if (state_ != STATE_INITIAL)
        return true;
    try
    {
        return loadRIFFHeader();
    }
    catch (Exceptions::NotEnoughData const&)
    {
        return false;
    }
}

// Passes what is left of the current data chunk, then reads one chunk header. The body of a data
// chunk is left in place for read and skip; any other body has been skipped on return.
WaveReader::State WaveReader::nextChunk()
{
    if (state_ == STATE_INVALID || state_ == STATE_END)
        return state_;
    if (state_ == STATE_INITIAL)
        loadRIFFHeader();
    Impl& d = *impl_;
    if (state_ == STATE_DATA_CHUNK)
    {
        if (d.dataChunks_ == 1)
        {
            if (d.unknownLength())
            {
                // The payload runs to the end of the source, however long.
                while (skip(~0ULL) != 0)
                {
                }
            }
            else
                skip(remainingData());
        }
        else if (d.unknownLength())
        {
            // A later data chunk has to move the source directly: the reader's own skip returns 0
            // for it, and its samples would then be read as chunk headers.
            while (source_.skip(~0ULL) != 0)
            {
            }
        }
        else
            d.dataConsumed_ += skipChunkRemainingData(d.totalDataLength_, d.dataConsumed_);
        state_ = STATE_RUNNING;
    }
    KAVREL_ASSERT(state_ == STATE_RUNNING, "state_ == STATE_RUNNING");

    std::basic_string<unsigned char> chunkId;
    unsigned int chunkLength = 0;
    if (endOfStream() || !loadChunkHeader(chunkId, chunkLength))
    {
        state_ = STATE_END;
        return state_;
    }
    state_ = STATE_RUNNING;
    // The distance moved from here tells how much of the body a hook has read: 16 bytes out of 40
    // leave 24 to skip.
    unsigned long long const bodyStart = source_.absoluteOffset();
    if (isChunkType(chunkId.data(), FORMAT_CHUNK_LABEL))
        handleFormatChunk(chunkLength);
    else if (isChunkType(chunkId.data(), BEXT_CHUNK_LABEL))
        handleBroadcastExtensionChunk(chunkLength);
    else if (isChunkType(chunkId.data(), DATA_CHUNK_LABEL))
    {
        d.totalDataLength_ = chunkLength;
        d.dataConsumed_ = 0;
        ++d.dataChunks_;
        // The counters and the state are set before the hook runs, so that they already describe
        // this chunk and not the one before.
        state_ = STATE_DATA_CHUNK;
        handleDataChunkBegin(chunkLength);
        return state_;
    }
    else
        handleUnknownChunk(chunkId, chunkLength);
    skipChunkRemainingData(chunkLength, source_.absoluteOffset() - bodyStart);
    return state_;
}

void WaveReader::gotoNextDataChunk()
{
    preload();
    while (state_ == STATE_RUNNING)
        nextChunk();
}

// For an unknown length the result stays the same however much was consumed. It is never 0 then,
// which keeps read from taking the payload as complete.
unsigned long long WaveReader::remainingData() const
{
    Impl const& d = *impl_;
    if (d.unknownLength())
        return UNKNOWN_LENGTH;
    KAVREL_ASSERT(d.totalDataLength_ >= d.dataConsumed_, "totalDataLength_ >= absoluteOffset_");
    return d.totalDataLength_ - d.dataConsumed_;
}

bool WaveReader::loadRIFFHeader()
{
    // Set first, so that both a short source, whose exception leaves this method early, and a
    // wrong label end up invalid; only a full match changes it.
    state_ = STATE_INVALID;
    std::unique_ptr<DataIO::Slice> header = source_.readAligned(RIFF_HEADER_SIZE);
    unsigned char const* bytes = header->begin();
    if (!isChunkType(bytes, RIFF_CHUNK_LABEL) || !isChunkType(bytes + 8, WAVE_CHUNK_LABEL))
        return false;
    ByteCoders::decodeLittleEndian(bytes + 4, impl_->riffSize_);
    state_ = STATE_RUNNING;
    return true;
}

bool WaveReader::loadChunkHeader(std::basic_string<unsigned char>& chunkId, unsigned int& chunkLength)
{
    for (;;)
    {
        if (source_.endOfStream())
            return false;
        std::unique_ptr<DataIO::Slice> header;
        try
        {
            header = source_.readAligned(CHUNK_HEADER_SIZE);
        }
        catch (Exceptions::NotEnoughData const&)
        {
            return false;
        }
        unsigned char const* bytes = header->begin();
        if (bytes[0] == 0)
        {
            // Zero bytes between chunks (the pad byte after an odd-sized
            // chunk) are stepped over one by one: the window is read again
            // from the first byte that is not zero.
            unsigned long long zeros = 1;
            while (zeros < CHUNK_HEADER_SIZE && bytes[zeros] == 0)
                ++zeros;
            // If the window holds one zero, the id LIST and three bytes of its length, one byte is
            // dropped and seven go back, so the next window starts at the L.
            header->chopBegin(zeros);
            source_.unget(std::move(header));
            continue;
        }
        chunkId.assign(bytes, 4);
        ByteCoders::decodeLittleEndian(bytes + 4, chunkLength);
        return true;
    }
}

// The assertion catches a hook that read beyond its chunk, where the unsigned difference would
// wrap to a huge skip.
unsigned long long WaveReader::skipChunkRemainingData(unsigned long long chunkLength, unsigned long long alreadyRead)
{
    KAVREL_ASSERT(chunkLength >= alreadyRead, "chunkLength >= alreadyRead");
    return source_.skip(chunkLength - alreadyRead);
}

bool WaveReader::isChunkType(unsigned char const* id, unsigned char const* label)
{
    return std::memcmp(id, label, 4) == 0;
}

} // namespace Wave
} // namespace Essence
} // namespace Kavrel
