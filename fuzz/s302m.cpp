// Fuzz target: arbitrary bytes, cut into slices of fuzzed sizes, are decoded
// as an SMPTE 302M stream by S302M::Source (read and readSamples), converted
// as a Wave file by WaveToS302M and decoded back, and pushed bit by bit into a
// ChannelStatusLoader whose complete block a ChannelStatusDumper must replay.
// Errors must be the library's typed exceptions; the decoded sizes must agree
// with the stream's description and never exceed what the input can hold.

#include <Kavrel/DataIO/BufferSliceSource.h>
#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/Essence/AES3/ChannelStatus.h>
#include <Kavrel/Essence/AES3/ChannelStatusDumper.h>
#include <Kavrel/Essence/AES3/ChannelStatusLoader.h>
#include <Kavrel/Essence/AES3/S302M/Source.h>
#include <Kavrel/Essence/Converters/WaveToS302M.h>
#include <Kavrel/Exceptions/Exceptions.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace Kavrel;

namespace
{

#define CHECK(cond)                                                                                \
    do                                                                                             \
    {                                                                                              \
        if (!(cond))                                                                               \
        {                                                                                          \
            std::fprintf(stderr, "check failed: %s (line %d)\n", #cond, __LINE__);                \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

// The bytes as slices of one block, in pieces of the given sizes (the last
// repeats; 0 means a piece of 1).
Templates::SharedPtr<DataIO::SliceSource> sourceOf(std::vector<unsigned char> const& bytes,
                                                   std::vector<size_t> const& pieces)
{
    DataIO::BufferSliceSource* pipe = new DataIO::BufferSliceSource;
    Templates::SharedPtr<DataIO::SliceSource> shared(pipe);
    if (!bytes.empty())
    {
        DataIO::BlockHolder holder = DataIO::Memory::MemoryBlockFactory::instance()->create(bytes.size());
        std::memcpy(holder.block()->buffer(), bytes.data(), bytes.size());
        size_t at = 0;
        size_t k = 0;
        while (at < bytes.size())
        {
            size_t piece = pieces.empty() ? bytes.size() : pieces[std::min(k++, pieces.size() - 1)];
            piece = std::min(std::max<size_t>(piece, 1), bytes.size() - at);
            pipe->write(std::unique_ptr<DataIO::Slice>(new DataIO::Slice(holder.block(), at, piece)));
            at += piece;
        }
    }
    pipe->close();
    return shared;
}

// Reads a 302M source to its end (or its first error); returns the PCM bytes.
unsigned long long decode(Essence::AES3::S302M::Source& source, size_t inputSize, bool bySamples)
{
    unsigned long long total = 0;
    if (!source.preload())
    {
        CHECK(source.endOfStream());
        CHECK(source.read(100)->size() == 0);
        return 0;
    }
    Essence::AES3::AES3Info const& info = source.info();
    CHECK(info.bitsPerSample == 16 || info.bitsPerSample == 20 || info.bitsPerSample == 24);
    CHECK(info.numberOfChannels == 2 || info.numberOfChannels == 4 || info.numberOfChannels == 6 ||
          info.numberOfChannels == 8);
    CHECK(info.blockSize == info.numberOfChannels * (info.bitsPerSample == 16 ? 2 : 3));
    try
    {
        // Every call consumes input or ends, so the loop is bounded.
        for (size_t round = 0; round <= inputSize + 2 && !source.endOfStream(); ++round)
        {
            if (bySamples)
            {
                DataIO::Chain out;
                unsigned long long const n = source.readSamples(round % 300 + 1, out);
                CHECK(out.data_size() == n * info.blockSize);
                total += out.data_size();
                if (n == 0)
                    break;
            }
            else
            {
                std::unique_ptr<DataIO::Slice> slice = source.read(round);
                CHECK(slice->size() % info.blockSize == 0);
                total += slice->size();
                if (slice->size() == 0)
                    break;
            }
        }
    }
    catch (Exceptions::BaseException const&)
    {
    }
    // No decoded frame is larger than its 302M frame.
    CHECK(total <= inputSize);
    return total;
}

void channelStatus(std::vector<unsigned char> const& bits)
{
    Essence::AES3::ChannelStatus status;
    Essence::AES3::ChannelStatusLoader loader(status);
    for (unsigned char b : bits)
    {
        try
        {
            loader.push((b & 2) != 0, (b & 1) != 0);
        }
        catch (Exceptions::InvalidFormat const&)
        {
        }
    }
    status.sourceWordLength();
    status.samplingFrequency();
    status.samplingFrequencyFromByte4();
    if (!loader.isComplete())
        return;
    Essence::AES3::ChannelStatus copy;
    Essence::AES3::ChannelStatusLoader again(copy);
    Essence::AES3::ChannelStatusDumper dumper(status);
    for (int i = 0; i < 192; ++i)
    {
        bool framing = false;
        bool bit = false;
        dumper.pop(framing, bit);
        again.push(framing, bit);
    }
    CHECK(again.isComplete());
    CHECK(std::memcmp(copy.rawBuffer(), status.rawBuffer(), 24) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* bytes, size_t size)
{
    FuzzedDataProvider data(bytes, size);
    std::vector<size_t> pieces;
    unsigned const pieceCount = data.ConsumeIntegralInRange(0, 4);
    for (unsigned i = 0; i < pieceCount; ++i)
        pieces.push_back(data.ConsumeIntegralInRange<size_t>(0, 9000));
    bool const bySamples = data.ConsumeBool();
    size_t const statusBits = data.ConsumeIntegralInRange<size_t>(0, 600);
    // The stream comes first, so that a seed file is a stream as it stands.
    size_t const streamSize = data.remaining_bytes() > statusBits ? data.remaining_bytes() - statusBits : 0;
    std::vector<unsigned char> const stream = data.ConsumeBytes<unsigned char>(streamSize);
    channelStatus(data.ConsumeRemainingBytes<unsigned char>());

    // As a 302M stream.
    {
        Essence::AES3::S302M::Source source(sourceOf(stream, pieces));
        decode(source, stream.size(), bySamples);
    }

    // As a Wave file, converted and decoded back.
    try
    {
        Templates::SharedPtr<DataIO::SliceSource> converter(
            new Essence::Converters::WaveToS302M(sourceOf(stream, pieces)));
        Essence::AES3::S302M::Source source(converter);
        unsigned long long const decoded = decode(source, ~size_t(0) / 2, bySamples);
        // The PCM that comes back is at most the Wave payload.
        CHECK(decoded <= stream.size());
    }
    catch (Exceptions::BaseException const&)
    {
    }
    return 0;
}
