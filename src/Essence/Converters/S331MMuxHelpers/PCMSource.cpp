#include "Essence/Converters/S331MMuxHelpers/PCMSource.h"

#include "Essence/AES3/SubFrame.h"
#include "Exceptions/Raise.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Where the compiler can build a function for AVX2 alone and ask the
// processor for it, the bulk writer has a wide form, chosen at run time.
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define KAVREL_S331M_WIDE 1
#include <immintrin.h>
#endif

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
    for (unsigned long long& flags : statusFlags_)
        flags = 0;
}

unsigned int PCMBasicSource::nextStatusFlags()
{
    unsigned int const flags = static_cast<unsigned int>(statusFlags_[statusPosition_]);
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
    // A frame of no bytes would never be used up, and one of fewer bytes
    // than channels would code every sample as a valid 0.
    KAVREL_ENFORCE(numberBlockAlign_ >= numberOfChannels, Exceptions::InvalidValue,
                   "numberBlockAlign_ >= numberOfChannels",
                   "A PCM input must have at least one byte per channel in a sample frame.");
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
        // The parity bit holds the parity of the C bit, for the bulk writer.
        unsigned long long const flags =
            (framing ? AES3::SubFrame::BLOCK_START_BIT : 0u) |
            (statusBit ? AES3::SubFrame::CHANNEL_STATUS_BIT | AES3::SubFrame::PARITY_BIT : 0u);
        statusFlags_[bit] = flags | (flags << 32);
        statusFlags_[bit + STATUS_BLOCK_BITS] = statusFlags_[bit];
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
// flags of frame f being the low half of flags[f] (whose parity bit, the
// parity of its C bit, is not used here). Everything lives in
// locals: the stores through unsigned char pointers would otherwise reload
// every member.
template <unsigned int BYTES>
void encodeFrames(unsigned char* destination, unsigned char const* frame, unsigned long long frames,
                  unsigned int blockAlign, unsigned int channels, unsigned int firstChannel, unsigned int mask,
                  unsigned long long const* flags)
{
    unsigned int const shift = 8 * (3 - BYTES);
    for (unsigned long long f = 0; f < frames; ++f)
    {
        unsigned char const* in = frame + f * blockAlign;
        unsigned char* out = destination + f * BasicSource::SAMPLE_STRIDE;
        unsigned int const frameFlags = static_cast<unsigned int>(flags[f]) & ~AES3::SubFrame::PARITY_BIT;
        for (unsigned int c = 0; c < channels; ++c, in += BYTES, out += 4)
        {
            // The mask lies inside the container, so the sample fits 24 bits.
            unsigned int const word =
                (((containerSample<BYTES>(in) & mask) << shift) << 4) | frameFlags | ((firstChannel + c) & 7u);
            AES3::SubFrame::store(out, AES3::SubFrame::withParity(word));
        }
    }
}

#if defined(__SSE2__)

// The two samples of a channel pair, BYTES bytes each, in the low 64 bits
// of a register; exactly 2 x BYTES bytes are read.
template <unsigned int BYTES>
inline __m128i loadPair(unsigned char const* p)
{
    if (BYTES == 3)
    {
        unsigned int low;
        unsigned short high;
        std::memcpy(&low, p, 4);
        std::memcpy(&high, p + 4, 2);
        return _mm_insert_epi16(_mm_cvtsi32_si128(static_cast<int>(low)), high, 2);
    }
    unsigned int both;
    std::memcpy(&both, p, 4);
    return _mm_cvtsi32_si128(static_cast<int>(both));
}

// The same as encodeFrames for 2- and 3-byte containers, four sub-frames at
// a time: one channel pair of two successive frames, so that any even
// channel count takes the same path. An odd last frame goes through
// encodeFrames.
template <unsigned int BYTES>
void encodeFramePairs(unsigned char* destination, unsigned char const* frame, unsigned long long frames,
                      unsigned int blockAlign, unsigned int channels, unsigned int firstChannel, unsigned int mask,
                      unsigned long long const* flags)
{
    static_assert(BYTES == 2 || BYTES == 3, "pairs of 2- or 3-byte samples");
    unsigned int const bits = 8 * BYTES;
    unsigned int const sampleMask = (1u << bits) - 1u;
    // Even lanes keep the first sample of a pair, odd lanes get the second.
    __m128i const first = _mm_set_epi32(0, static_cast<int>(sampleMask), 0, static_cast<int>(sampleMask));
    __m128i const second = _mm_set_epi32(static_cast<int>(sampleMask), 0, static_cast<int>(sampleMask), 0);
    __m128i const validBits = _mm_set1_epi32(static_cast<int>(mask));
    __m128i const parityBit = _mm_set1_epi32(static_cast<int>(0x80000000u));
    unsigned long long const pairsOfFrames = frames / 2;
    for (unsigned int k = 0; 2 * k < channels; ++k)
    {
        unsigned int const c = (firstChannel + 2 * k) & 7u;
        __m128i const channelNumbers =
            _mm_set_epi32(static_cast<int>((c + 1) & 7u), static_cast<int>(c), static_cast<int>((c + 1) & 7u),
                          static_cast<int>(c));
        unsigned char const* in = frame + 2 * BYTES * k;
        unsigned char* out = destination + 8 * k;
        for (unsigned long long f = 0; f < pairsOfFrames; ++f)
        {
            __m128i const v = _mm_unpacklo_epi64(loadPair<BYTES>(in), loadPair<BYTES>(in + blockAlign));
            __m128i samples = _mm_or_si128(_mm_and_si128(v, first), _mm_and_si128(_mm_slli_epi64(v, 32 - bits), second));
            samples = _mm_slli_epi32(_mm_and_si128(samples, validBits), 4 + 8 * (3 - BYTES));
            // The flags of both frames, each twice, carry the parity of
            // their C bit already; bit 31 of the running xor of the sample
            // bits adds theirs.
            __m128i const frameFlags = _mm_loadu_si128(reinterpret_cast<__m128i const*>(flags + 2 * f));
            __m128i x = samples;
            x = _mm_xor_si128(x, _mm_slli_epi32(x, 1));
            x = _mm_xor_si128(x, _mm_slli_epi32(x, 2));
            x = _mm_xor_si128(x, _mm_slli_epi32(x, 4));
            x = _mm_xor_si128(x, _mm_slli_epi32(x, 8));
            x = _mm_xor_si128(x, _mm_slli_epi32(x, 16));
            __m128i const coded = _mm_xor_si128(_mm_or_si128(samples, _mm_or_si128(frameFlags, channelNumbers)),
                                                _mm_and_si128(x, parityBit));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), coded);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + BasicSource::SAMPLE_STRIDE),
                             _mm_unpackhi_epi64(coded, coded));
            in += 2ULL * blockAlign;
            out += 2 * BasicSource::SAMPLE_STRIDE;
        }
    }
    if (frames % 2 != 0)
        encodeFrames<BYTES>(destination + (frames - 1) * BasicSource::SAMPLE_STRIDE,
                            frame + (frames - 1) * blockAlign, 1, blockAlign, channels, firstChannel, mask,
                            flags + frames - 1);
}

#else

template <unsigned int BYTES>
void encodeFramePairs(unsigned char* destination, unsigned char const* frame, unsigned long long frames,
                      unsigned int blockAlign, unsigned int channels, unsigned int firstChannel, unsigned int mask,
                      unsigned long long const* flags)
{
    encodeFrames<BYTES>(destination, frame, frames, blockAlign, channels, firstChannel, mask, flags);
}

#endif

#if defined(KAVREL_S331M_WIDE)

// Eight samples at a time, for frames of 2, 4 or 8 channels without padding,
// whose samples follow each other: 8 x BYTES input bytes make one frame of
// eight sub-frames, two frames of four or four frames of two. The channel
// count is a template argument, so that the loop holds no test of it.
// Returns the frames coded; the rest is left to the caller.
template <unsigned int BYTES, unsigned int CHANNELS>
__attribute__((target("avx2"))) unsigned long long
encodeEightSamples(unsigned char* destination, unsigned char const* frame, unsigned long long frames,
                   unsigned int firstChannel, unsigned int mask, unsigned long long const* flags)
{
    static_assert(BYTES == 2 || BYTES == 3, "2- or 3-byte samples");
    static_assert(CHANNELS == 2 || CHANNELS == 4 || CHANNELS == 8, "2, 4 or 8 channels");
    // Each 128-bit half takes four samples: for 3-byte samples the halves
    // are loaded from bytes 0-15 and 8-23, for 2-byte ones both from bytes
    // 0-15. A sample goes into bits 0-23 of its lane, a 2-byte one into bits
    // 8-23.
    __m256i const shuffle =
        BYTES == 3 ? _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 4, 5, 6, -1, 7, 8, 9, -1,
                                      10, 11, 12, -1, 13, 14, 15, -1)
                   : _mm256_setr_epi8(-1, 0, 1, -1, -1, 2, 3, -1, -1, 4, 5, -1, -1, 6, 7, -1, -1, 8, 9, -1, -1, 10, 11,
                                      -1, -1, 12, 13, -1, -1, 14, 15, -1);
    __m256i const validBits = _mm256_set1_epi32(static_cast<int>(mask << (8 * (3 - BYTES))));
    __m256i const parityBit = _mm256_set1_epi32(static_cast<int>(0x80000000u));
    int numbers[8];
    for (unsigned int i = 0; i < 8; ++i)
        numbers[i] = static_cast<int>((firstChannel + i % CHANNELS) & 7u);
    __m256i const channelNumbers = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(numbers));
    unsigned int const framesPerStep = 8 / CHANNELS;
    unsigned long long const steps = frames / framesPerStep;
    for (unsigned long long step = 0; step < steps; ++step)
    {
        unsigned char const* in = frame + 8 * BYTES * step;
        __m128i const low = _mm_loadu_si128(reinterpret_cast<__m128i const*>(in));
        __m128i const high = BYTES == 3 ? _mm_loadu_si128(reinterpret_cast<__m128i const*>(in + 8)) : low;
        __m256i const bytes = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
        __m256i const samples =
            _mm256_slli_epi32(_mm256_and_si256(_mm256_shuffle_epi8(bytes, shuffle), validBits), 4);
        // Bit 31 of the running xor of the sample bits is their parity; the
        // flags carry the parity of their C bit already.
        __m256i x = samples;
        x = _mm256_xor_si256(x, _mm256_slli_epi32(x, 1));
        x = _mm256_xor_si256(x, _mm256_slli_epi32(x, 2));
        x = _mm256_xor_si256(x, _mm256_slli_epi32(x, 4));
        x = _mm256_xor_si256(x, _mm256_slli_epi32(x, 8));
        x = _mm256_xor_si256(x, _mm256_slli_epi32(x, 16));
        unsigned long long const* f = flags + framesPerStep * step;
        __m256i frameFlags;
        if (CHANNELS == 8)
            frameFlags = _mm256_set1_epi64x(static_cast<long long>(f[0]));
        else if (CHANNELS == 4)
            frameFlags = _mm256_permute4x64_epi64(
                _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<__m128i const*>(f))), 0x50);
        else
            frameFlags = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(f));
        __m256i const coded = _mm256_xor_si256(_mm256_or_si256(samples, _mm256_or_si256(frameFlags, channelNumbers)),
                                               _mm256_and_si256(x, parityBit));
        unsigned char* out = destination + framesPerStep * step * BasicSource::SAMPLE_STRIDE;
        if (CHANNELS == 8)
        {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), coded);
        }
        else if (CHANNELS == 4)
        {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(coded));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + BasicSource::SAMPLE_STRIDE),
                             _mm256_extracti128_si256(coded, 1));
        }
        else
        {
            __m128i const first = _mm256_castsi256_si128(coded);
            __m128i const second = _mm256_extracti128_si256(coded, 1);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), first);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + BasicSource::SAMPLE_STRIDE),
                             _mm_unpackhi_epi64(first, first));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 2 * BasicSource::SAMPLE_STRIDE), second);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 3 * BasicSource::SAMPLE_STRIDE),
                             _mm_unpackhi_epi64(second, second));
        }
    }
    return steps * framesPerStep;
}

bool wideCoding()
{
    static bool const available = __builtin_cpu_supports("avx2") != 0;
    return available;
}

#endif

// The bulk coder for 2- and 3-byte containers: the wide form where it
// applies, then four sub-frames at a time.
template <unsigned int BYTES>
void encodeRun(unsigned char* destination, unsigned char const* frame, unsigned long long frames,
               unsigned int blockAlign, unsigned int channels, unsigned int firstChannel, unsigned int mask,
               unsigned long long const* flags)
{
#if defined(KAVREL_S331M_WIDE)
    if ((channels == 2 || channels == 4 || channels == 8) && blockAlign == channels * BYTES && wideCoding())
    {
        unsigned long long const done =
            channels == 2   ? encodeEightSamples<BYTES, 2>(destination, frame, frames, firstChannel, mask, flags)
            : channels == 4 ? encodeEightSamples<BYTES, 4>(destination, frame, frames, firstChannel, mask, flags)
                            : encodeEightSamples<BYTES, 8>(destination, frame, frames, firstChannel, mask, flags);
        destination += done * BasicSource::SAMPLE_STRIDE;
        frame += done * blockAlign;
        frames -= done;
        flags += done;
    }
#endif
    if (frames != 0)
        encodeFramePairs<BYTES>(destination, frame, frames, blockAlign, channels, firstChannel, mask, flags);
}

} // namespace

void PCMBasicSource::writeSamples(unsigned char* destination, unsigned long long count)
{
    KAVREL_ASSERT(SIZE_24_BITS >= bytesPerChannel_, "SIZE_24_BITS >= bytesPerChannel");
    unsigned int const channels = 2u * channelPairs_;
    unsigned long long i = 0;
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
        // The block is kept twice over, so that the flags of any run lie
        // in one piece.
        unsigned long long const* const flags = statusFlags_ + statusPosition_;
        statusPosition_ = static_cast<unsigned int>((statusPosition_ + run + 1) % STATUS_BLOCK_BITS);
        switch (bytesPerChannel_)
        {
        case 3:
            encodeRun<3>(destination, frame, run + 1, numberBlockAlign_, channels, firstChannel_, mask_, flags);
            break;
        case 2:
            encodeRun<2>(destination, frame, run + 1, numberBlockAlign_, channels, firstChannel_, mask_, flags);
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
