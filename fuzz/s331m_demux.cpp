// Fuzz target: arbitrary bytes, cut into values of arbitrary sizes (some
// announcing more bytes than they hold), fed to the SMPTE 331M
// demultiplexer with arbitrary options. Library errors are fine; a crash,
// a hang, a leak or a PCM block of the wrong size is not.

#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/Essence/Converters/S331MDemux.h>
#include <Kavrel/Exceptions/BaseException.h>
#include <Kavrel/KLV/Value.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace Kavrel;

namespace
{

// Feeds fuzzed values to one demultiplexer and aborts when a callback gets a group number or PCM
// size that does not fit the group width. The entry point draws width and options first, then
// loops over values; handleData is expected to reach the overridden handlers.
class CheckingDemux : public Essence::Converters::S331MDemux
{
public:
    explicit CheckingDemux(unsigned char perGroup) : S331MDemux(perGroup), perGroup_(perGroup) {}

    void handleGroupInfo(unsigned char group, Templates::Rational<int> const&, unsigned char) override
    {
        if (group >= 8 / perGroup_)
            std::abort();
    }

    void handleGroupData(unsigned char group, KLV::Value& pcm) override
    {
        unsigned long long const size = pcm.remaining();
        // With two channels per group, groups 0 to 3 pass, and the size must be a multiple of 4
        // (two-byte samples) or 6 (three-byte samples): 8 bytes pass, 10 abort.
        if (group >= 8 / perGroup_ || size == 0 || (size % (2ULL * perGroup_) != 0 && size % (3ULL * perGroup_) != 0))
            std::abort();
        std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
        pcm.readValue(bytes.data(), bytes.size());
    }

private:
    unsigned char perGroup_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(unsigned char const* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    unsigned char const perGroup = in.ConsumeIntegral<unsigned char>();
    bool const ignore = in.ConsumeBool();
    bool const validate = in.ConsumeBool();
    bool const quantize = in.ConsumeBool();
    unsigned char const force = in.ConsumeBool() ? 16 : in.ConsumeIntegral<unsigned char>();
    try
    {
        CheckingDemux demux(perGroup);
        demux.ignoreValidChannelFlag(ignore);
        demux.validateChannelStatus(validate);
        demux.downQuantize(quantize);
        demux.forceBitsPerSample(force);
        while (in.remaining_bytes() > 0)
        {
            // Drawing the size consumes input even when it comes out as 0, so the loop ends.
            std::size_t const piece = in.ConsumeIntegralInRange<std::size_t>(0, 70000);
            unsigned short const extra = in.ConsumeBool() ? in.ConsumeIntegral<unsigned short>() : 0;
            std::vector<unsigned char> const bytes = in.ConsumeBytes<unsigned char>(piece);
            DataIO::Memory::MemoryDataSource source(bytes.data(), bytes.size());
            // ConsumeBytes may return fewer than piece bytes, so the length starts from
            // bytes.size(). With 100 bytes and an extra of 50 the value announces 150.
            KLV::Value value(source, bytes.size() + extra);
            // Caught per value, so the next one meets the state a failed one left in the
            // demultiplexer.
            try
            {
                demux.handleData(value);
            }
            catch (Exceptions::BaseException const&)
            {
            }
        }
    }
    catch (Exceptions::BaseException const&)
    {
    }
    return 0;
}
