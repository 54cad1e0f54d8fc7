/*
 * Puts a Wave header in front of a PCM stream, so that a caller reads both as one stream. The
 * constructor checks the format, encodes the header and parks it in pendingHeader_; the first read
 * hands it out and later reads go straight to source_. While pendingHeader_ is set, the stream
 * still stands inside the header, and both read and skip depend on that.
 */
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/DataIO/SliceReader.h>
#include <Kavrel/Essence/Converters/PCMToWave.h>
#include <Kavrel/Essence/Wave/WaveChunks.h>

#include "Essence/Wave/FormatCoding.h"
#include "Exceptions/Raise.h"

#include <cstring>

namespace Kavrel
{
namespace Essence
{
namespace Converters
{

namespace
{

// Stands in both size fields of the header, because the header goes out before the length of the
// PCM data is known and is not rewritten afterwards.
unsigned int const MAXIMUM_FILE_SIZE = 0xFFFFFFFFu;

} // namespace

class PCMToWave::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(Templates::SharedPtr<DataIO::SliceSource> const& pcm, WaveHeaderStructure const& header)
        : source_(pcm), waveHeaderStructure_(header)
    {
        KAVREL_ASSERT(waveHeaderStructure_.bitsPerSample % 8 == 0, "waveHeaderStructure_.bitsPerSample % 8 == 0");
        KAVREL_ASSERT(waveHeaderStructure_.numberBlockAlign >=
                          waveHeaderStructure_.numberOfChannels * waveHeaderStructure_.bitsPerSample / 8,
                      "waveHeaderStructure_.numberBlockAlign >= waveHeaderStructure_.numberOfChannels * "
                      "waveHeaderStructure_.bitsPerSample / 8");
        unsigned int const bytesPerSample = Wave::Coding::containerBytes(waveHeaderStructure_.bitsPerSample);
        if (bytesPerSample == 0)
            KAVREL_THROW(Exceptions::InvalidValue, "Number of bits per sample is not supported");
        // The block must match exactly, with no padding: two channels in 3-byte containers need a
        // block alignment of 6.
        KAVREL_ASSERT(bytesPerSample * waveHeaderStructure_.numberOfChannels == waveHeaderStructure_.numberBlockAlign,
                      "bytesPerSample * waveHeaderStructure_.numberOfChannels == waveHeaderStructure_.numberBlockAlign");
        // The format chunk gives the container bits per channel: the block
        // divided by the channels.
        KAVREL_ENFORCE(waveHeaderStructure_.numberOfChannels != 0, Exceptions::InvalidValue,
                       "waveHeaderStructure_.numberOfChannels != 0", "A Wave file needs at least one channel");
        // Runs last, so that no header is encoded from values that failed the checks above.
        buildHeader();
    }

    void buildHeader()
    {
        using namespace Wave;
        WaveHeaderStructure const& h = waveHeaderStructure_;
        Coding::FormatBody const body = Coding::encodeFormatBody(
            h.formatTag, h.numberOfChannels, h.samplesPerSecond, h.avgBytesPerSecond, h.numberBlockAlign,
            h.bitsPerSample);
        // 12 bytes for the RIFF chunk header and the WAVE label, 8 for the format chunk header,
        // the format body, and 8 for the data chunk header. A body of 16 bytes gives 44. The
        // offsets written below follow the same sum.
        headerSize_ = 12 + 8 + body.size + 8;
        DataIO::Memory::MemoryBlockFactory* const factory = DataIO::Memory::MemoryBlockFactory::instance();
        KAVREL_ASSERT(factory != nullptr, "factory_ != 0");
        DataIO::BlockHolder holder = factory->create(headerSize_);
        unsigned char* out = holder.block()->buffer();
        Coding::encodeChunkHeader(out, RIFF_CHUNK_LABEL, MAXIMUM_FILE_SIZE);
        std::memcpy(out + 8, WAVE_CHUNK_LABEL, 4);
        Coding::encodeChunkHeader(out + 12, FORMAT_CHUNK_LABEL, body.size);
        std::memcpy(out + 20, body.bytes, body.size);
        Coding::encodeChunkHeader(out + 20 + body.size, DATA_CHUNK_LABEL, MAXIMUM_FILE_SIZE);
        pendingHeader_.reset(new DataIO::Slice(holder.block(), 0, headerSize_));
    }

    DataIO::SliceReader source_;
    WaveHeaderStructure waveHeaderStructure_;
    unsigned long long headerSize_ = 0;
    std::unique_ptr<DataIO::Slice> pendingHeader_;
};

PCMToWave::PCMToWave(Templates::SharedPtr<DataIO::SliceSource> pcm, WaveHeaderStructure header)
    : impl_(new Impl(pcm, header))
{
}

PCMToWave::~PCMToWave() = default;

std::unique_ptr<DataIO::Slice> PCMToWave::read(unsigned long long size)
{
    // The header comes out whole, even if size is smaller. Moving it out leaves the pointer null,
    // which sends the next read to the source.
    if (impl_->pendingHeader_)
        return std::move(impl_->pendingHeader_);
    return impl_->source_.read(size);
}

unsigned long long PCMToWave::absoluteOffset() const
{
    return impl_->headerSize_ + impl_->source_.absoluteOffset();
}

bool PCMToWave::endOfStream() const
{
    return impl_->source_.endOfStream();
}

unsigned long long PCMToWave::skip(unsigned long long size)
{
    Impl& d = *impl_;
    if (!d.pendingHeader_)
        return d.source_.skip(size);
    unsigned long long const pending = d.pendingHeader_->size();
    if (size < pending)
    {
        // The rest of the header stays pending and is what the next read returns.
        d.pendingHeader_->chopBegin(size);
        return size;
    }
    d.pendingHeader_.reset();
    if (size == pending)
        return size;
    // Only the part beyond the header is asked of the source: with 44 bytes pending, skip(50)
    // drops the header and skips 6 bytes of PCM. The result counts what the source really skipped.
    return pending + d.source_.skip(size - pending);
}

} // namespace Converters
} // namespace Essence
} // namespace Kavrel
