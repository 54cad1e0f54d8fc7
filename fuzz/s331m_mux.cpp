// Fuzz target: arbitrary channel layouts and input bytes for the SMPTE 331M
// multiplexer (PCM of any format, 302M packets, Wave streams, mono pairs or
// not, any edit rate), then its elements back through the demultiplexer.
// Library errors are fine; a crash, a hang, a leak or an element whose size
// disagrees with its header is not.

#include <Kavrel/DataIO/BufferSliceSource.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/Essence/Converters/S331MDemux.h>
#include <Kavrel/Essence/Converters/S331MMux.h>
#include <Kavrel/Exceptions/BaseException.h>
#include <Kavrel/KLV/Value.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace Kavrel;

namespace
{

// Builds a multiplexer from fuzzed streams, pulls a few elements out of it, compares their size
// with their header and passes them to a demultiplexer whose handlers do nothing. All choices and
// stream bytes come from one provider, so the order of the draws decides what an input means.
class NullDemux : public Essence::Converters::S331MDemux
{
public:
    NullDemux() : S331MDemux(2) {}
    void handleGroupInfo(unsigned char, Templates::Rational<int> const&, unsigned char) override {}
    void handleGroupData(unsigned char, KLV::Value&) override {}
};

// The bytes in slices of fuzzed sizes, closed.
Templates::SharedPtr<DataIO::SliceSource> sourceOf(FuzzedDataProvider& in)
{
    std::size_t const size = in.ConsumeIntegralInRange<std::size_t>(0, 20000);
    std::vector<unsigned char> const bytes = in.ConsumeBytes<unsigned char>(size);
    DataIO::BufferSliceSource* pipe = new DataIO::BufferSliceSource;
    // The shared pointer owns the pipe from here on; the raw pointer stays valid beside it and is
    // used to write and close.
    Templates::SharedPtr<DataIO::SliceSource> shared(pipe);
    std::size_t at = 0;
    while (at < bytes.size())
    {
        // The lower limit of 1 keeps the loop moving: once the input is used up the provider
        // returns the minimum, and the rest is cut into single bytes.
        std::size_t const piece = std::min(bytes.size() - at, in.ConsumeIntegralInRange<std::size_t>(1, 4096));
        // A block per piece, so the slice starts at offset 0 and neighbouring pieces do not share
        // a block.
        DataIO::BlockHolder block = DataIO::Memory::MemoryBlockFactory::instance()->create(piece);
        std::memcpy(block.block()->buffer(), bytes.data() + at, piece);
        pipe->write(std::unique_ptr<DataIO::Slice>(new DataIO::Slice(block.block(), 0, piece)));
        at += piece;
    }
    pipe->close();
    return shared;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(unsigned char const* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    try
    {
        // The numerator may be negative or zero, the denominator may not be zero. Rates such as
        // 30000/1001 are within range.
        int const num = in.ConsumeIntegralInRange<int>(-2, 120000);
        int const den = in.ConsumeIntegralInRange<int>(1, 1001);
        Essence::Converters::S331MMux mux(Templates::Rational<int>(num, den));
        unsigned const inputs = in.ConsumeIntegralInRange<unsigned>(0, 10);
        for (unsigned i = 0; i < inputs; ++i)
        {
            // A refused stream ends only its own turn; later streams are still added and the
            // multiplexer is still read.
            try
            {
                switch (in.ConsumeIntegralInRange<int>(0, 3))
                {
                case 0:
                    mux.addAES3Stream(sourceOf(in));
                    break;
                case 1:
                    mux.addWaveStream(sourceOf(in));
                    break;
                case 2:
                {
                    // A plausible PCM format.
                    unsigned short const channels = in.ConsumeIntegralInRange<unsigned short>(1, 2);
                    unsigned short const bytes = in.ConsumeIntegralInRange<unsigned short>(2, 3);
                    // Bits, valid bits and block alignment are derived from the same two draws, so
                    // they agree: 2 channels of 3 bytes give 24, 24 and 6.
                    mux.addPCMStream(sourceOf(in), static_cast<unsigned short>(8 * bytes),
                                     static_cast<unsigned short>(8 * bytes), channels, 48000,
                                     static_cast<unsigned short>(channels * bytes));
                    break;
                }
                default:
                {
                    // Drawn in separate statements because the order in which call arguments are
                    // evaluated is unspecified, and sourceOf draws from the same provider. These
                    // values need not agree with one another.
                    unsigned short const bits = in.ConsumeIntegral<unsigned short>();
                    unsigned short const valid = in.ConsumeIntegral<unsigned short>();
                    unsigned short const channels = in.ConsumeIntegralInRange<unsigned short>(0, 12);
                    unsigned int const rate = in.ConsumeBool() ? 48000 : in.ConsumeIntegral<unsigned int>();
                    unsigned short const align = in.ConsumeIntegralInRange<unsigned short>(0, 40);
                    mux.addPCMStream(sourceOf(in), bits, valid, channels, rate, align);
                    break;
                }
                }
            }
            catch (Exceptions::BaseException const&)
            {
            }
        }
        NullDemux demux;
        // At most six elements are read, which bounds the run; an empty slice ends it earlier.
        for (int e = 0; e < 6; ++e)
        {
            std::unique_ptr<DataIO::Slice> element = mux.read(0);
            if (element->size() == 0)
                break;
            unsigned char const* p = element->begin();
            // The sample count is little-endian in bytes 1 and 2. A sample takes 32 bytes, eight
            // channels of four, after a 4-byte header: 0x80 0x07 is 1920 samples, so 61444 bytes.
            unsigned long long const n = p[1] | (p[2] << 8);
            if (element->size() != 4 + 32 * n)
                std::abort();
            DataIO::Memory::MemoryDataSource source(p, element->size());
            KLV::Value value(source, element->size());
            // An exception here leaves the loop for the outer handler, so the remaining elements
            // are not read.
            demux.handleData(value);
        }
    }
    catch (Exceptions::BaseException const&)
    {
    }
    return 0;
}
