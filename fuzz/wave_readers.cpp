// Arbitrary bytes as a Wave stream, cut into slices of one shared block, read
// with the Wave reader (reads and skips of varying size) and with the PCM
// Wave reader (preload, the format fields, the samples). Only the errors a
// damaged file may raise are accepted; payload slices must be windows on
// the input (never copies) and the delivered count must add up.
//
// Input: one byte of options (piece size, read size, skips), then the stream.

#include <Kavrel/DataIO/BlockHolder.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/DataIO/SliceSource.h>
#include <Kavrel/Essence/Converters/S331MMuxHelpers/PCMWaveReader.h>
#include <Kavrel/Essence/Wave/WaveReader.h>
#include <Kavrel/Exceptions/Exceptions.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace Kavrel;

namespace
{

#define CHECK(cond)                                                                                \
    do                                                                                             \
    {                                                                                              \
        if (!(cond))                                                                               \
        {                                                                                          \
            std::fprintf(stderr, "failed: %s (line %d)\n", #cond, __LINE__);                       \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

// The input in one block, handed out in pieces of a fixed size.
class InputSource : public DataIO::SliceSource
{
public:
    InputSource(unsigned char const* data, std::size_t size, unsigned long long piece)
        : holder_(DataIO::Memory::MemoryBlockFactory::instance()->create(std::max<std::size_t>(size, 1))),
          size_(size), piece_(piece)
    {
        if (size != 0)
            std::memcpy(holder_.block()->buffer(), data, size);
    }
    std::unique_ptr<DataIO::Slice> read(unsigned long long) override
    {
        unsigned long long const n = std::min(piece_, size_ - offset_);
        std::unique_ptr<DataIO::Slice> s(new DataIO::Slice(holder_.block(), offset_, n));
        offset_ += n;
        return s;
    }
    unsigned long long absoluteOffset() const override { return offset_; }
    bool endOfStream() const override { return offset_ == size_; }
    unsigned long long skip(unsigned long long size) override
    {
        unsigned long long const n = std::min(size, size_ - offset_);
        offset_ += n;
        return n;
    }
    bool holds(DataIO::Slice const& s) const
    {
        unsigned char const* start = holder_.block()->buffer();
        return s.size() == 0 || (s.begin() >= start && s.end() <= start + size_);
    }
    unsigned long long size() const { return size_; }

private:
    DataIO::BlockHolder holder_;
    unsigned long long size_;
    unsigned long long piece_;
    unsigned long long offset_ = 0;
};

unsigned long long const PIECES[] = {1, 3, 8, 13, 64, 4096, 65536, ~0ULL};
unsigned long long const READS[] = {1, 7, 100, 1ULL << 20};

// Reads (and, with skips, passes over) the payload to its end.
void drain(Essence::Wave::WaveReader& reader, InputSource const& input, unsigned long long wish, bool skips)
{
    unsigned long long delivered = 0;
    // Every round delivers a byte or ends: the input bounds the rounds.
    for (unsigned long long round = 0; round <= input.size() + 2; ++round)
    {
        if (skips && round % 3 == 1)
        {
            delivered += reader.skip(wish / 2 + 1);
            CHECK(reader.absoluteOffset() == delivered);
        }
        std::unique_ptr<DataIO::Slice> s = reader.read(wish);
        CHECK(s->size() <= wish);
        CHECK(input.holds(*s));
        delivered += s->size();
        CHECK(reader.absoluteOffset() == delivered);
        if (s->size() == 0)
        {
            CHECK(reader.read(wish)->size() == 0);
            CHECK(delivered <= input.size());
            return;
        }
    }
    CHECK(!"the reader did not end");
}

void readPlain(unsigned char const* data, std::size_t size, unsigned options)
{
    InputSource* input = new InputSource(data, size, PIECES[options & 7]);
    Templates::SharedPtr<DataIO::SliceSource> shared(input);
    Essence::Wave::WaveReader reader(shared);
    try
    {
        drain(reader, *input, READS[(options >> 3) & 3], (options & 0x20) != 0);
    }
    catch (Exceptions::NotEnoughData const&)
    {
        // Not reachable through read and skip: the walk ends at a cut header.
        CHECK(!"NotEnoughData from the plain reader");
    }
}

void readPCM(unsigned char const* data, std::size_t size, unsigned options)
{
    InputSource* input = new InputSource(data, size, PIECES[(options >> 2) & 7]);
    Templates::SharedPtr<DataIO::SliceSource> shared(input);
    Essence::Converters::S331MMuxHelpers::PCMWaveReader reader(shared);
    try
    {
        if (reader.preload())
        {
            CHECK(reader.preload());
            unsigned long long sum = reader.bitsPerSample() + reader.validBitsPerSample() + reader.numberOfChannels() +
                                     reader.numberBlockAlign() + reader.samplesPerSecond() +
                                     reader.avgBytesPerSecond();
            (void)sum;
        }
        drain(reader, *input, READS[options & 3], (options & 0x40) != 0);
    }
    catch (Exceptions::InvalidFormat const&)
    {
    }
    catch (Exceptions::NotEnoughData const&)
    {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(unsigned char const* data, std::size_t size)
{
    if (size == 0)
        return 0;
    unsigned const options = data[0];
    readPlain(data + 1, size - 1, options);
    readPCM(data + 1, size - 1, options);
    return 0;
}
