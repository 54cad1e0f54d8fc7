// The system metadata pack's work per content package: the next time code
// from a sequential provider, coded into the user time stamp, the 77 bytes
// serialized into the package's chain, the continuity count counted on;
// beside a yardstick that only copies a fixed 77-byte packet into a new
// block of the same factory and chains it, the least any system item costs.
//
//   PackPerContentPackage:  provider, userTimecode, serialize, increment
//   FixedPacketCopy:        one block, one memcpy, one slice
//
// Counter: content packages/s. A chain is emptied every 1000 packages, as a
// writer hands its chains on.

#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/GenericContainer/SequentialTimeCode.h>
#include <Kavrel/GenericContainer/SystemMetadataPack.h>
#include <Kavrel/Types/UniversalLabel.h>
#include <Kavrel/Utils/TimeCode.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

using namespace Kavrel;

namespace
{

int const PACKAGES_PER_CHAIN = 1000;

unsigned char const LABEL[16] = {0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x01,
                                 0x0D, 0x01, 0x03, 0x01, 0x02, 0x01, 0x01, 0x01};

void PackPerContentPackage(benchmark::State& state)
{
    GenericContainer::SequentialTimeCode provider(Utils::TimeCode(25, 10, 0, 0, 0, false, false));
    GenericContainer::SystemMetadataPack pack(Templates::Rational<int>(25));
    pack.pictureItem(true);
    pack.soundItem(true);
    pack.universalLabel(Types::UniversalLabel(LABEL));
    DataIO::Chain chain;
    int inChain = 0;
    for (auto _ : state)
    {
        pack.userTimecode(provider.nextTimeCode());
        chain.push_back(pack.serialize());
        pack.incrementContinuityCount();
        if (++inChain == PACKAGES_PER_CHAIN)
        {
            chain.clear();
            inChain = 0;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void FixedPacketCopy(benchmark::State& state)
{
    unsigned char packet[77] = {};
    std::memcpy(packet + 27, LABEL, sizeof LABEL);
    DataIO::Chain chain;
    int inChain = 0;
    for (auto _ : state)
    {
        DataIO::BlockHolder block = DataIO::Memory::MemoryBlockFactory::instance()->create(sizeof packet);
        std::memcpy(block.block()->buffer(), packet, sizeof packet);
        chain.push_back(std::unique_ptr<DataIO::Slice>(new DataIO::Slice(block.block(), 0, sizeof packet)));
        benchmark::ClobberMemory();
        if (++inChain == PACKAGES_PER_CHAIN)
        {
            chain.clear();
            inChain = 0;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(PackPerContentPackage);
BENCHMARK(FixedPacketCopy);

BENCHMARK_MAIN();
