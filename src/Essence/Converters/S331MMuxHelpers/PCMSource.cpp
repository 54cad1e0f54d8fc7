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
      numberOfChannels(0), samplesPerSecond_(0), numberBlockAlign_(0), bytesPerChannel_(0), mask_(0)
{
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
    bool framing = false;
    bool statusBit = false;
    dumper_.pop(framing, statusBit);
    KAVREL_ASSERT(SIZE_24_BITS >= bytesPerChannel_, "SIZE_24_BITS >= bytesPerChannel");
    unsigned int const shift = 8 * (SIZE_24_BITS - bytesPerChannel_);
    unsigned int channel = firstChannel_;
    for (unsigned int k = 0; k < 2u * channelPairs_; ++k, ++channel)
    {
        unsigned int value = 0;
        for (unsigned int i = 0; i < bytesPerChannel_; ++i)
            value |= static_cast<unsigned int>(frame[i]) << (8 * i);
        frame += bytesPerChannel_;
        destination =
            AES3::SubFrame::encode(destination, (value & mask_) << shift, channel, framing, statusBit, false, false);
    }
    return destination;
}

void PCMBasicSource::writeSamples(unsigned char* destination, unsigned long long count)
{
    KAVREL_ASSERT(SIZE_24_BITS >= bytesPerChannel_, "SIZE_24_BITS >= bytesPerChannel");
    unsigned int const shift = 8 * (SIZE_24_BITS - bytesPerChannel_);
    unsigned int const channels = 2u * channelPairs_;
    unsigned long long i = 0;
    while (i < count && loadedSamples != 0)
    {
        // A run of frames that lie in the first buffered slice.
        unsigned char const* frame =
            nextFrame(numberBlockAlign_, "first -> size () + currentOffsetInFirstSlice_ >= numberBlockAlign_");
        DataIO::Slice const& first = *data_.begin();
        unsigned long long const inSlice = (first.size() - currentOffsetInFirstSlice_) / numberBlockAlign_;
        unsigned long long const run = std::min(count - i - 1, std::min(loadedSamples, inSlice));
        currentOffsetInFirstSlice_ += run * numberBlockAlign_;
        loadedSamples -= run;
        for (unsigned long long r = 0; r <= run; ++r, ++i, destination += SAMPLE_STRIDE, frame += numberBlockAlign_)
        {
            bool framing = false;
            bool statusBit = false;
            dumper_.pop(framing, statusBit);
            unsigned int const flags = (framing ? AES3::SubFrame::BLOCK_START_BIT : 0u) |
                                       (statusBit ? AES3::SubFrame::CHANNEL_STATUS_BIT : 0u);
            unsigned char const* in = frame;
            unsigned char* out = destination;
            for (unsigned int c = 0; c < channels; ++c, in += bytesPerChannel_)
            {
                unsigned int value = 0;
                for (unsigned int b = 0; b < bytesPerChannel_; ++b)
                    value |= static_cast<unsigned int>(in[b]) << (8 * b);
                unsigned int const word = (((value & mask_) << shift) & 0xFFFFFFu) << 4;
                out = AES3::SubFrame::store(out, AES3::SubFrame::withParity(word | flags | ((firstChannel_ + c) & 7u)));
            }
        }
    }
    for (; i < count; ++i, destination += SAMPLE_STRIDE)
        writeSilence(destination, channelPairs_);
}

} // namespace S331MMuxHelpers
} // namespace Converters
} // namespace Essence
} // namespace Kavrel
