// Arbitrary bytes opened as an MXF file from memory, the way a client opens
// one: the header partition, the footer by every means, the RIP loaded or
// rebuilt, every partition walked both ways, each partition's header
// metadata, index segments and body KLVs, and the whole input pushed
// through the sequential parser. Bad input may only end in the library's
// own exceptions, never in an internal check; every walk must end within as
// many steps as the input has room for KLVs.

#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/IndexTables/IndexTableSegment.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/MXFIO/Reading/SequentialReader.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Packs/PartitionPack.h>

#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>

using namespace Kavrel;
using MXFIO::Partition;

namespace
{

void check(bool condition, char const* what)
{
    if (!condition)
    {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

/// Runs action; the library's exceptions are answers, an internal check
/// failing is a fault.
void typed(std::function<void()> const& action)
{
    try
    {
        action();
    }
    catch (Exceptions::Assertion const& e)
    {
        std::fwprintf(stderr, L"%ls\n", e.what());
        check(false, "an internal check failed");
    }
    catch (Exceptions::BaseException const&)
    {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size)
{
    // Every KLV takes at least 17 bytes: no walk has more steps than this.
    unsigned long long const cap = size / 17 + 2;

    DataIO::Memory::MemoryDataSource source(data, size);
    MXFIO::Reader2 reader(source, Kavrel::MetaMetadata::standardDictionary(), 65536);
    std::set<Partition*> seen;
    auto walkWith = [&](Partition* start, std::function<Partition*(Partition*)> const& step) {
        unsigned long long steps = 0;
        for (Partition* p = start; p != nullptr; p = step(p))
        {
            seen.insert(p);
            check(++steps <= cap, "a partition walk does not end");
        }
    };
    typed([&] { walkWith(reader.headerPartition(), [&](Partition* p) { return reader.nextPartition(p); }); });
    typed([&] { reader.footerPartition(); });
    typed([&] { walkWith(reader.lastPartition(), [&](Partition* p) { return reader.previousPartition(p); }); });
    typed([&] { reader.lastPartition(size / 2 + 1); });
    typed([&] { reader.loadRipFromFooter(); });
    typed([&] { walkWith(reader.headerPartition(), [&](Partition* p) { return reader.nextPartition(p); }); });
    typed([&] { reader.firstPartitionWithFinalMetadata(); });
    typed([&] { reader.backwardFirstPartitionWithFinalMetadata(); });

    for (Partition* p : seen)
    {
        typed([&] { p->metadata(); });
        typed([&] {
            p->rewind();
            for (unsigned long long n = 0;; ++n)
            {
                check(n <= cap, "an index walk does not end");
                std::unique_ptr<KLV::Packet> packet = p->nextIndexTableSegmentsKLV();
                if (!packet)
                    break;
                IndexTables::IndexTableSegment const segment(*packet, nullptr);
            }
        });
        typed([&] {
            p->rewind();
            for (unsigned long long n = 0;; ++n)
            {
                check(n <= cap, "a body walk does not end");
                if (!p->nextBodyKLV(16))
                    break;
            }
        });
    }

    DataIO::Memory::MemoryDataSource stream(data, size);
    MXFIO::SequentialReader parser(stream, Kavrel::MetaMetadata::standardDictionary());
    typed([&] {
        for (unsigned long long n = 0; parser.next(n == 0 ? 65536 : 16); ++n)
            check(n <= cap, "the push parser does not end");
    });
    return 0;
}
