/*
 * Walks the chunks of a wave file until a format chunk has been decoded, then reports the sample
 * layout found there. Format data is sorted by its tag into a plain PCM path and an extensible
 * one; both end in the same decoding step, which fills the shared Impl and raises its flag. Tags
 * other than these two end in an exception. The getters rely on that flag, so preload has to have
 * returned true before they are used.
 */
#include <Kavrel/ByteCoders/ByteCoders.h>
#include <Kavrel/Essence/Converters/S331MMuxHelpers/PCMWaveReader.h>

#include "Exceptions/Raise.h"

#include <algorithm>
#include <cstring>

namespace Kavrel
{
namespace Essence
{
namespace Converters
{
namespace S331MMuxHelpers
{

using Wave::FormatBaseChunk;
using Wave::FormatExtensibleChunk;
using Wave::FormatPCMChunk;
using Wave::FORMAT_EXTENSIBLE_PCM_LABEL;

namespace
{

// No format chunk needs more; a longer one is decoded from its first bytes
// and the rest is skipped, so that a length field alone cannot make the
// reader hold gigabytes.
unsigned long long const FORMAT_CHUNK_READ_LIMIT = 65536;

// The pointer carries no length: the caller must already know that enough bytes for T follow.
// Bytes 10 00 read as unsigned short give 16.
template <class T>
T littleEndian(unsigned char const* bytes)
{
    T value = 0;
    ByteCoders::decodeLittleEndian(bytes, value);
    return value;
}

} // namespace

class PCMWaveReader::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    unsigned short bitsPerSample = 0;
    // Equals bitsPerSample for plain PCM; an extensible chunk supplies its own value.
    unsigned short validBitsPerSample = 0;
    unsigned short numberOfChannels = 0;
    unsigned int samplesPerSecond = 0;
    unsigned short numberBlockAlign = 0;
    unsigned int avgBytesPerSecond = 0;
    // Tells preload that its walk has succeeded and known that the fields above hold decoded
    // values rather than their initial zeros.
    bool hasFormatInfo_ = false;

    // The getters pass through here, so asking before a format was decoded trips the assertion.
    Impl const& known() const
    {
        KAVREL_ASSERT(hasFormatInfo_, "hasFormatInfo_");
        return *this;
    }
};

PCMWaveReader::PCMWaveReader(Templates::SharedPtr<DataIO::SliceSource> source)
    : WaveReader(source), impl_(new Impl())
{
}

PCMWaveReader::~PCMWaveReader() = default;

bool PCMWaveReader::preload()
{
    if (!WaveReader::preload())
        return false;
    if (impl_->hasFormatInfo_)
        return true;
    // Stops as soon as a format is known, leaving later chunks unread. If the walk leaves
    // STATE_RUNNING first, there was no usable format and the result is false.
    while (state_ == STATE_RUNNING)
    {
        nextChunk();
        if (impl_->hasFormatInfo_)
            return true;
    }
    return false;
}

unsigned short PCMWaveReader::bitsPerSample() const
{
    return impl_->known().bitsPerSample;
}

unsigned short PCMWaveReader::validBitsPerSample() const
{
    return impl_->known().validBitsPerSample;
}

unsigned short PCMWaveReader::numberOfChannels() const
{
    return impl_->known().numberOfChannels;
}

unsigned short PCMWaveReader::numberBlockAlign() const
{
    return impl_->known().numberBlockAlign;
}

unsigned int PCMWaveReader::samplesPerSecond() const
{
    return impl_->known().samplesPerSecond;
}

unsigned int PCMWaveReader::avgBytesPerSecond() const
{
    return impl_->known().avgBytesPerSecond;
}

void PCMWaveReader::handleFormatChunk(unsigned long long chunkLength)
{
    // Checked before any read, because the tag is taken from the first bytes whatever the format
    // turns out to be.
    KAVREL_ENFORCE(chunkLength >= sizeof(FormatBaseChunk), Exceptions::InvalidFormat,
                   "chunkLength >= sizeof (FormatBaseChunk)", "Wave file Format chunk is shorter than expected");
    std::unique_ptr<DataIO::Slice> formatChunk =
        source_.readAligned(std::min(chunkLength, FORMAT_CHUNK_READ_LIMIT));
    unsigned short const formatTag = littleEndian<unsigned short>(formatChunk->begin());
    // A-law is eight bits a sample too, but companded: multiplexing it as PCM
    // would pass noise off as audio.
    if (formatTag == Wave::FORMAT_TAG_PCM)
        handleFormatPCMChunk(std::move(formatChunk));
    else if (formatTag == Wave::FORMAT_TAG_EXTENSIBLE)
        handleFormatExtensibleChunk(std::move(formatChunk));
    else
        handleUnknownFormatChunk(formatTag, std::move(formatChunk));
}

void PCMWaveReader::handleFormatPCMChunk(std::unique_ptr<DataIO::Slice> formatChunk)
{
    // The caller only checked for the shorter base layout, while the copy below takes the full PCM
    // layout.
    KAVREL_ENFORCE(formatChunk->size() >= sizeof(FormatPCMChunk), Exceptions::InvalidFormat,
                   "formatChunk -> size () >= sizeof (FormatPCMChunk)",
                   "Wave file Format PCM chunk is shorter than expected");
    FormatPCMChunk format;
    // Copied rather than cast, so that nothing depends on how the slice's bytes are aligned.
    std::memcpy(&format, formatChunk->begin(), sizeof format);
    decodePCMFormat(format);
}

void PCMWaveReader::handleFormatExtensibleChunk(std::unique_ptr<DataIO::Slice> formatChunk)
{
    KAVREL_ENFORCE(formatChunk->size() >= sizeof(FormatExtensibleChunk), Exceptions::InvalidFormat,
                   "formatChunk -> size () >= sizeof (FormatExtensibleChunk)",
                   "Wave file Format Extensible chunk is shorter than expected");
    FormatExtensibleChunk extensible;
    std::memcpy(&extensible, formatChunk->begin(), sizeof extensible);
    // The extensible tag alone does not mean PCM; the sub-format decides. A mismatch throws before
    // any field of impl_ is touched.
    KAVREL_ENFORCE(std::memcmp(extensible.subFormat, FORMAT_EXTENSIBLE_PCM_LABEL, sizeof(FORMAT_EXTENSIBLE_PCM_LABEL)) == 0,
                   Exceptions::InvalidFormat,
                   "::memcmp (format -> subFormat, FORMAT_EXTENSIBLE_PCM_LABEL, sizeof (FORMAT_EXTENSIBLE_PCM_LABEL)) "
                   "== 0",
                   "Wave file does not contain PCM essence");
    decodePCMFormat(extensible);
    // Must follow decodePCMFormat, which sets this field to the full sample width. With 24 bits
    // stored and 20 valid, it goes from 24 to 20 here.
    impl_->validBitsPerSample = littleEndian<unsigned short>(extensible.validBitsPerSample);
}

// Both arguments are ignored: whatever the tag, the walk ends with an exception and no format is
// recorded.
void PCMWaveReader::handleUnknownFormatChunk(unsigned short, std::unique_ptr<DataIO::Slice>)
{
    KAVREL_THROW(Exceptions::InvalidFormat, "Wave file does not contain PCM essence");
}

void PCMWaveReader::decodePCMFormat(Wave::FormatPCMChunk const& format)
{
    Impl& d = *impl_;
    d.bitsPerSample = littleEndian<unsigned short>(format.bitsPerSample);
    d.numberOfChannels = littleEndian<unsigned short>(format.numberOfChannels);
    d.samplesPerSecond = littleEndian<unsigned int>(format.samplesPerSecond);
    d.numberBlockAlign = littleEndian<unsigned short>(format.blockAlign);
    d.avgBytesPerSecond = littleEndian<unsigned int>(format.avgBytesPerSecond);
    d.validBitsPerSample = d.bitsPerSample;
    // Raised last, once all the fields are filled.
    d.hasFormatInfo_ = true;
}

} // namespace S331MMuxHelpers
} // namespace Converters
} // namespace Essence
} // namespace Kavrel
