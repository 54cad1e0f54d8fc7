#include "Essence/Converters/S331MMuxHelpers/PCMSource.h"

#include "Essence/AES3/SubFrame.h"
#include "Exceptions/Raise.h"

#include <algorithm>

namespace Kavrel
{
namespace Essence
{
namespace Converters
{
namespace S331MMuxHelpers
{

PCMBasicSource::PCMBasicSource(unsigned char firstChannel)
    : EssenceSource(firstChannel), dumper_(channelStatus_), bitsPerSample(0), validBitsPerSample(0),
      numberOfChannels(0), samplesPerSecond_(0), numberBlockAlign_(0), bytesPerChannel_(0), mask_(0),
      statusPosition_(0)
{
    for (unsigned int& flags : statusFlags_)
        flags = 0;
}

unsigned int PCMBasicSource::nextStatusFlags()
{
    unsigned int const flags = statusFlags_[statusPosition_];
    statusPosition_ = statusPosition_ + 1 == STATUS_BLOCK_BITS ? 0 : statusPosition_ + 1;
    return flags;
}

PCMBasicSource::~PCMBasicSource() = default;

void PCMBasicSource::format(unsigned short bits, unsigned short validBits, unsigned short channels,
                            unsigned int samplesPerSecond, unsigned short blockAlign)
{
    bitsPerSample = bits;
    validBitsPerSample = validBits;
    numberOfChannels = channels;
    samplesPerSecond_ = samplesPerSecond;
    numberBlockAlign_ = blockAlign;
}

void PCMBasicSource::preload(unsigned char& channels, unsigned char& bits)
{
    specificPreload();
    KAVREL_ASSERT(samplesPerSecond_ == AES3_SAMPLES_PER_SECOND, "samplesPerSecond_ == AES3_SAMPLES_PER_SECOND");
    KAVREL_ENFORCE(numberOfChannels != 0, Exceptions::OperationNotAllowed, "numberOfChannels != 0",
                   "A PCM input must have at least one channel.");
    KAVREL_ASSERT(numberOfChannels % 2 == 0, "numberOfChannels % 2 == 0");
    // A frame of no bytes would never be used up.
    KAVREL_ENFORCE(numberBlockAlign_ != 0, Exceptions::InvalidValue, "numberBlockAlign_ != 0",
                   "A PCM input must have a block alignment of at least one byte.");
    channels = static_cast<unsigned char>(numberOfChannels & 0xFF);
    bits = static_cast<unsigned char>(validBitsPerSample & 0xFF);
    channelPairs_ = static_cast<unsigned char>(numberOfChannels / 2);

    channelStatus_.useOfAuxiliarySampleBits(
        static_cast<AES3::ChannelStatus::UseOfAuxiliarySampleBits>(bitsPerSample <= 20 ? 0 : 4));
    channelStatus_.lockIndication(false);
    channelStatus_.professionalUse(true);
    channelStatus_.samplingFrequency(Templates::Rational<int>(static_cast<int>(samplesPerSecond_), 1));
    channelStatus_.sourceWordLength(static_cast<unsigned char>(bitsPerSample & 0xFF));
    // The block does not change from here on: its bit stream is taken once,
    // as sub-frame flags, and replayed frame by frame.
    dumper_.reset();
    for (unsigned int bit = 0; bit < STATUS_BLOCK_BITS; ++bit)
    {
        bool framing = false;
        bool statusBit = false;
        dumper_.pop(framing, statusBit);
        statusFlags_[bit] = (framing ? AES3::SubFrame::BLOCK_START_BIT : 0u) |
                            (statusBit ? AES3::SubFrame::CHANNEL_STATUS_BIT : 0u);
    }
    statusPosition_ = 0;

    bytesPerChannel_ = numberBlockAlign_ / numberOfChannels;
    // The valid bits of a container sample are its most significant ones
    // (the rest is padding): the mask keeps those and clears the padding.
    unsigned int const containerBits = 8 * std::min(bytesPerChannel_, SIZE_24_BITS);
    unsigned int const keep = std::min<unsigned int>(validBitsPerSample, containerBits);
    mask_ = keep == 0 ? 0u : (((1u << keep) - 1u) << (containerBits - keep));
}

bool PCMBasicSource::loadPacket(unsigned short sampleCount)
{
    if (source().endOfStream())
        return false;
    std::unique_ptr<DataIO::Slice> slice =
        source().nextSliceAligned(1ULL * sampleCount * numberBlockAlign_, numberBlockAlign_);
    if (slice->size() == 0 || slice->size() % numberBlockAlign_ != 0)
        return false;
    buffer(std::move(slice), numberBlockAlign_);
    return true;
}

unsigned char* PCMBasicSource::writeValidSamples(unsigned char* destination)
{
    unsigned char const* frame =
        nextFrame(numberBlockAlign_, "first -> size () + currentOffsetInFirstSlice_ >= numberBlockAlign_");
    unsigned int const flags = nextStatusFlags();
    KAVREL_ASSERT(SIZE_24_BITS >= bytesPerChannel_, "SIZE_24_BITS >= bytesPerChannel");
    unsigned int const shift = 8 * (SIZE_24_BITS - bytesPerChannel_);
    unsigned int channel = firstChannel_;
    for (unsigned int k = 0; k < 2u * channelPairs_; ++k, ++channel)
    {
        unsigned int value = 0;
        for (unsigned int i = 0; i < bytesPerChannel_; ++i)
            value |= static_cast<unsigned int>(frame[i]) << (8 * i);
        frame += bytesPerChannel_;
        destination = AES3::SubFrame::encode(destination, (value & mask_) << shift, channel,
                                             (flags & AES3::SubFrame::BLOCK_START_BIT) != 0,
                                             (flags & AES3::SubFrame::CHANNEL_STATUS_BIT) != 0, false, false);
    }
    return destination;
}

namespace
{

template <unsigned int BYTES>
inline unsigned int containerSample(unsigned char const* p)
{
    if (BYTES == 3)
        return static_cast<unsigned int>(p[0]) | (static_cast<unsigned int>(p[1]) << 8) |
               (static_cast<unsigned int>(p[2]) << 16);
    if (BYTES == 2)
        return static_cast<unsigned int>(p[0]) | (static_cast<unsigned int>(p[1]) << 8);
    if (BYTES == 1)
        return p[0];
    return 0;
}

// Codes frames frames of channels channels of BYTES bytes each, the status
// flags of frame f being flags[f]. Everything lives in locals: the stores
// through unsigned char pointers would otherwise reload every member.
template <unsigned int BYTES>
void encodeFrames(unsigned char* destination, unsigned char const* frame, unsigned long long frames,
                  unsigned int blockAlign, unsigned int channels, unsigned int firstChannel, unsigned int mask,
                  unsigned int const* flags)
{
    unsigned int const shift = 8 * (3 - BYTES);
    for (unsigned long long f = 0; f < frames; ++f)
    {
        unsigned char const* in = frame + f * blockAlign;
        unsigned char* out = destination + f * BasicSource::SAMPLE_STRIDE;
        unsigned int const frameFlags = flags[f];
        for (unsigned int c = 0; c < channels; ++c, in += BYTES, out += 4)
        {
            // The mask lies inside the container, so the sample fits 24 bits.
            unsigned int const word =
                (((containerSample<BYTES>(in) & mask) << shift) << 4) | frameFlags | ((firstChannel + c) & 7u);
            AES3::SubFrame::store(out, AES3::SubFrame::withParity(word));
        }
    }
}

} // namespace

void PCMBasicSource::writeSamples(unsigned char* destination, unsigned long long count)
{
    KAVREL_ASSERT(SIZE_24_BITS >= bytesPerChannel_, "SIZE_24_BITS >= bytesPerChannel");
    unsigned int const channels = 2u * channelPairs_;
    unsigned long long i = 0;
    unsigned int flags[STATUS_BLOCK_BITS];
    while (i < count && loadedSamples != 0)
    {
        // A run of frames that lie in the first buffered slice, at most one
        // channel-status block long.
        unsigned char const* frame =
            nextFrame(numberBlockAlign_, "first -> size () + currentOffsetInFirstSlice_ >= numberBlockAlign_");
        DataIO::Slice const& first = *data_.begin();
        unsigned long long const inSlice = (first.size() - currentOffsetInFirstSlice_) / numberBlockAlign_;
        unsigned long long const run =
            std::min<unsigned long long>(std::min(count - i - 1, std::min(loadedSamples, inSlice)), STATUS_BLOCK_BITS - 1);
        currentOffsetInFirstSlice_ += run * numberBlockAlign_;
        loadedSamples -= run;
        for (unsigned long long r = 0; r <= run; ++r)
            flags[r] = nextStatusFlags();
        switch (bytesPerChannel_)
        {
        case 3:
            encodeFrames<3>(destination, frame, run + 1, numberBlockAlign_, channels, firstChannel_, mask_, flags);
            break;
        case 2:
            encodeFrames<2>(destination, frame, run + 1, numberBlockAlign_, channels, firstChannel_, mask_, flags);
            break;
        case 1:
            encodeFrames<1>(destination, frame, run + 1, numberBlockAlign_, channels, firstChannel_, mask_, flags);
            break;
        default:
            encodeFrames<0>(destination, frame, run + 1, numberBlockAlign_, channels, firstChannel_, mask_, flags);
            break;
        }
        destination += (run + 1) * SAMPLE_STRIDE;
        i += run + 1;
    }
    for (; i < count; ++i, destination += SAMPLE_STRIDE)
        writeSilence(destination, channelPairs_);
}

} // namespace S331MMuxHelpers
} // namespace Converters
} // namespace Essence
} // namespace Kavrel
