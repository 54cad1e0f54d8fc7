#include <Kavrel/Essence/Converters/PCMAudioChannelMixer.h>

#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>

#include "Exceptions/Raise.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Where the compiler can build a function for SSSE3 alone and ask the
// processor for it, a pair of 3-byte sources has a shuffling form, chosen at
// run time.
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define KAVREL_MIXER_SHUFFLE 1
#include <tmmintrin.h>
#endif

namespace Kavrel
{
namespace Essence
{
namespace Converters
{

namespace
{

// One read yields up to a second of every source, but never a block larger
// than this, whatever the rates and alignments a caller gives.
unsigned long long const MAXIMUM_READ_BYTES = 16ULL << 20;

// One source and where the mixer stands in it.
struct BlockSourceProvider
{
    KAVREL_ALLOCATION_OPERATORS

    BlockSourceProvider(Templates::SharedPtr<DataIO::SliceSource> const& s, unsigned short bits,
                        unsigned short validBits, unsigned short channels, unsigned int frequency,
                        unsigned short align)
        : source(s), bitsPerSample(bits), validBitsPerSample(validBits), numberOfChannels(channels),
          samplingFrequency(frequency), blockAlign(align), current(new DataIO::Slice()), position(0),
          endOfStream(false)
    {
    }

    unsigned long long available() const { return current->size() - position; }

    // Replaces the exhausted slice by the source's next one; false when the
    // source has run dry.
    bool refill()
    {
        unsigned long long const wish =
            std::min(std::max<unsigned long long>(1ULL * blockAlign * samplingFrequency, blockAlign),
                     MAXIMUM_READ_BYTES);
        current = source->read(wish);
        position = 0;
        if (!current || current->size() == 0)
        {
            current.reset(new DataIO::Slice());
            endOfStream = true;
        }
        return !endOfStream;
    }

    Templates::SharedPtr<DataIO::SliceSource> source;
    unsigned short bitsPerSample;
    unsigned short validBitsPerSample;
    unsigned short numberOfChannels;
    unsigned int samplingFrequency;
    unsigned short blockAlign;
    std::unique_ptr<DataIO::Slice> current;
    unsigned long long position;
    bool endOfStream;
};

template <unsigned int N>
void copyColumn(unsigned char* out, unsigned long long outStride, unsigned char const* in, unsigned long long frames)
{
    for (unsigned long long f = 0; f < frames; ++f, out += outStride, in += N)
        std::memcpy(out, in, N);
}

// Copies frames sample frames of size bytes each into the output frames,
// outStride bytes apart. The usual sizes get a copy of fixed size, which
// the compiler turns into a move or two instead of a call per frame.
void copyColumn(unsigned char* out, unsigned long long outStride, unsigned char const* in, unsigned long long size,
                unsigned long long frames)
{
    switch (size)
    {
    case 1:
        return copyColumn<1>(out, outStride, in, frames);
    case 2:
        return copyColumn<2>(out, outStride, in, frames);
    case 3:
        return copyColumn<3>(out, outStride, in, frames);
    case 4:
        return copyColumn<4>(out, outStride, in, frames);
    case 6:
        return copyColumn<6>(out, outStride, in, frames);
    case 8:
        return copyColumn<8>(out, outStride, in, frames);
    default:
        for (unsigned long long f = 0; f < frames; ++f, out += outStride, in += size)
            std::memcpy(out, in, size);
    }
}

// A sample frame size interleavePair takes.
bool pairable(unsigned int size)
{
    return size >= 2 && size <= 4;
}

// Interleaves frames frames of two sources of sizeA and sizeB bytes (each
// pairable), the usual pair of mono channels, in one pass:
// a frame is two loads and one store of 8 bytes instead of two copies of a
// few bytes each in two passes over the output. The loads take a byte or so
// past the sample, inside the source's next frame, and the store writes into
// the next output frame, so the last frame goes the plain way.
#if defined(KAVREL_MIXER_SHUFFLE)

// Four frames of two 3-byte sources at a time, as two shuffles of each
// source into the 24 output bytes. A load takes 16 bytes for the 12 of four
// samples, so a step is taken only while the source holds them. Returns the
// frames interleaved; the rest is left to the caller.
__attribute__((target("ssse3"))) unsigned long long
shufflePairOf3(unsigned char* out, unsigned char const* a, unsigned char const* b, unsigned long long frames)
{
    __m128i const firstFromA = _mm_setr_epi8(0, 1, 2, -1, -1, -1, 3, 4, 5, -1, -1, -1, 6, 7, 8, -1);
    __m128i const firstFromB = _mm_setr_epi8(-1, -1, -1, 0, 1, 2, -1, -1, -1, 3, 4, 5, -1, -1, -1, 6);
    __m128i const restFromA = _mm_setr_epi8(-1, -1, 9, 10, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    __m128i const restFromB = _mm_setr_epi8(7, 8, -1, -1, -1, 9, 10, 11, -1, -1, -1, -1, -1, -1, -1, -1);
    unsigned long long done = 0;
    for (; done + 6 <= frames; done += 4, a += 12, b += 12, out += 24)
    {
        __m128i const fromA = _mm_loadu_si128(reinterpret_cast<__m128i const*>(a));
        __m128i const fromB = _mm_loadu_si128(reinterpret_cast<__m128i const*>(b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_or_si128(_mm_shuffle_epi8(fromA, firstFromA), _mm_shuffle_epi8(fromB, firstFromB)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16),
                         _mm_or_si128(_mm_shuffle_epi8(fromA, restFromA), _mm_shuffle_epi8(fromB, restFromB)));
    }
    return done;
}

bool shuffling()
{
    static bool const available = __builtin_cpu_supports("ssse3") != 0;
    return available;
}

#endif

void interleavePair(unsigned char* out, unsigned char const* a, unsigned int sizeA, unsigned char const* b,
                    unsigned int sizeB, unsigned long long frames)
{
#if defined(KAVREL_MIXER_SHUFFLE)
    if (sizeA == 3 && sizeB == 3 && shuffling())
    {
        unsigned long long const done = shufflePairOf3(out, a, b, frames);
        out += 6 * done;
        a += 3 * done;
        b += 3 * done;
        frames -= done;
    }
#endif
    if (frames == 0)
        return;
    unsigned long long const maskA = (1ULL << (8 * sizeA)) - 1;
    unsigned long long const maskB = (1ULL << (8 * sizeB)) - 1;
    unsigned int const shift = 8 * sizeA;
    unsigned int const frameSize = sizeA + sizeB;
    for (unsigned long long f = 0; f + 1 < frames; ++f, out += frameSize, a += sizeA, b += sizeB)
    {
        unsigned int sampleA;
        unsigned int sampleB;
        std::memcpy(&sampleA, a, 4);
        std::memcpy(&sampleB, b, 4);
        unsigned long long const word = (sampleA & maskA) | ((sampleB & maskB) << shift);
        std::memcpy(out, &word, 8);
    }
    std::memcpy(out, a, sizeA);
    std::memcpy(out + sizeA, b, sizeB);
}

} // namespace

class PCMAudioChannelMixer::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl() : absoluteOffset(0), samplingFrequency(0), frameSize(0), endOfStream(false) {}

    bool anyDry() const { return endOfStream; }

    // Whole frames that every source's current slice still holds.
    unsigned long long framesAtHand(unsigned long long wanted) const
    {
        for (auto const& p : sources_)
            wanted = std::min(wanted, p->available() / p->blockAlign);
        return wanted;
    }

    // One frame, each source's sample frame joined across its slices; false
    // (the frame being dropped) when a source runs dry on the way.
    bool slowFrame(unsigned char* out)
    {
        for (auto const& p : sources_)
        {
            unsigned long long need = p->blockAlign;
            while (need > 0)
            {
                if (p->available() == 0 && !p->refill())
                {
                    endOfStream = true;
                    return false;
                }
                unsigned long long const n = std::min(need, p->available());
                std::memcpy(out, p->current->begin() + p->position, n);
                out += n;
                p->position += n;
                need -= n;
            }
        }
        return true;
    }

    unsigned long long absoluteOffset;
    unsigned int samplingFrequency;
    // Wider than the 16 bits of one block alignment, so that many sources
    // cannot wrap it and shrink the block under the frames written into it.
    unsigned long long frameSize;
    bool endOfStream;
    std::vector<std::unique_ptr<BlockSourceProvider>> sources_;
};

PCMAudioChannelMixer::PCMAudioChannelMixer() : impl_(new Impl) {}

PCMAudioChannelMixer::~PCMAudioChannelMixer() = default;

void PCMAudioChannelMixer::addSource(Templates::SharedPtr<DataIO::SliceSource> source, unsigned short bitsPerSample,
                                     unsigned short validBitsPerSample, unsigned short numberOfChannels,
                                     unsigned int samplingFrequency, unsigned short blockAlign)
{
    Impl& d = *impl_;
    // A frame of no bytes would let a read run on without ever ending.
    KAVREL_ENFORCE(blockAlign != 0, Exceptions::InvalidValue, "blockAlign != 0",
                   "A source must have a block alignment of at least one byte.");
    KAVREL_ENFORCE(source.get() != nullptr, Exceptions::InvalidValue, "source.get () != 0",
                   "A mixer source must not be null.");
    std::unique_ptr<BlockSourceProvider> provider(new BlockSourceProvider(
        source, bitsPerSample, validBitsPerSample, numberOfChannels, samplingFrequency, blockAlign));
    if (!d.sources_.empty())
    {
        BlockSourceProvider const& first = *d.sources_.front();
        KAVREL_ENFORCE(first.bitsPerSample == provider->bitsPerSample, Exceptions::OperationNotAllowed,
                       "(*firstSource) -> bitsPerSample () == sourceProvider -> bitsPerSample ()",
                       "Different bits per sample received");
        KAVREL_ENFORCE(first.samplingFrequency == provider->samplingFrequency, Exceptions::OperationNotAllowed,
                       "(*firstSource) -> samplingFrequency () == sourceProvider -> samplingFrequency ()",
                       "Different sampling frequency received");
    }
    d.sources_.reserve(d.sources_.size() + 1);
    d.samplingFrequency = samplingFrequency;
    d.frameSize += blockAlign;
    d.sources_.push_back(std::move(provider));
}

unsigned long PCMAudioChannelMixer::size() const
{
    return static_cast<unsigned long>(impl_->sources_.size());
}

std::unique_ptr<DataIO::Slice> PCMAudioChannelMixer::read(unsigned long long)
{
    Impl& d = *impl_;
    if (d.endOfStream || d.sources_.empty())
        return std::unique_ptr<DataIO::Slice>(new DataIO::Slice());

    unsigned long long const framesWanted =
        std::max<unsigned long long>(1, std::min<unsigned long long>(1ULL * d.samplingFrequency * d.sources_.size(),
                                                                     MAXIMUM_READ_BYTES / d.frameSize));
    DataIO::Memory::MemoryBlockFactory* factory = DataIO::Memory::MemoryBlockFactory::instance();
    KAVREL_ASSERT(factory != nullptr, "factory_ != 0");
    DataIO::BlockHolder block = factory->create(framesWanted * d.frameSize);
    unsigned char* const start = block.block()->buffer();
    unsigned char* out = start;

    unsigned long long frames = 0;
    while (frames < framesWanted && !d.endOfStream)
    {
        unsigned long long const run = d.framesAtHand(framesWanted - frames);
        if (run == 0)
        {
            if (!d.slowFrame(out))
                break;
            out += d.frameSize;
            ++frames;
            continue;
        }
        if (d.sources_.size() == 2 && pairable(d.sources_[0]->blockAlign) && pairable(d.sources_[1]->blockAlign))
        {
            BlockSourceProvider& a = *d.sources_[0];
            BlockSourceProvider& b = *d.sources_[1];
            interleavePair(out, a.current->begin() + a.position, a.blockAlign, b.current->begin() + b.position,
                           b.blockAlign, run);
            a.position += run * a.blockAlign;
            b.position += run * b.blockAlign;
            out += run * d.frameSize;
            frames += run;
            continue;
        }
        unsigned long long column = 0;
        for (auto const& p : d.sources_)
        {
            copyColumn(out + column, d.frameSize, p->current->begin() + p->position, p->blockAlign, run);
            p->position += run * p->blockAlign;
            column += p->blockAlign;
        }
        out += run * d.frameSize;
        frames += run;
    }

    unsigned long long const written = static_cast<unsigned long long>(out - start);
    d.absoluteOffset += written;
    if (written == 0)
        return std::unique_ptr<DataIO::Slice>(new DataIO::Slice());
    return std::unique_ptr<DataIO::Slice>(new DataIO::Slice(block.block(), 0, written));
}

unsigned long long PCMAudioChannelMixer::absoluteOffset() const
{
    return impl_->absoluteOffset;
}

bool PCMAudioChannelMixer::endOfStream() const
{
    return impl_->endOfStream;
}

unsigned long long PCMAudioChannelMixer::skip(unsigned long long)
{
    throw Exceptions::NotImplemented("", __FILE__, __LINE__);
}

} // namespace Converters
} // namespace Essence
} // namespace Kavrel
