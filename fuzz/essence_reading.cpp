// Arbitrary bytes taken through the whole reading road, as a client takes a
// file: opened from memory, its header metadata loaded, an essence reader
// built for every material package and every file package, the first 256
// elements of its tracks read with each value, then a seek to the start,
// the middle and the end, exactly and to a random-access point, each
// followed by a few reads. Bad input may only end in the library's exceptions (an index or
// metadata that contradicts the file trips the reader's own named checks,
// which are such answers); anything else, a crash, a leak, a hang or an
// allocation beyond the input is a fault.

#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/MXFIO/Reading/ContentStorageProfile.h>
#include <Kavrel/MXFIO/Reading/EssenceReader.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/GenericPackage.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>

#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

using namespace Kavrel;
namespace S = Kavrel::Metadata::Structural;

namespace
{

typedef Templates::Rational<long long> Seconds;

/// Reads at most limit elements, each value into buffer; the elements read.
unsigned long long readSome(MXFIO::EssenceReader& reader, std::vector<unsigned char>& buffer,
                            unsigned long long limit)
{
    MXFIO::EssenceReader::ElementEditUnit unit;
    unsigned long long n = 0;
    for (; n < limit; ++n)
    {
        reader.nextElementEditUnit(16, unit);
        KLV::Packet* packet = unit.editUnit.packet.get();
        if (packet == nullptr)
            break;
        // A packet never claims more than the input holds.
        unsigned long long const length = packet->length();
        if (length <= buffer.size())
            packet->value().readValue(buffer.data(), length);
    }
    return n;
}

void readPackage(MXFIO::Reader2& reader, S::Preface& preface, S::GenericPackage& package, std::size_t size)
{
    std::vector<unsigned char> buffer(size);
    // The first edit units of each track take every path of the reading
    // road; the end of the package is reached by the seek to it below. A
    // reader that went on through every edit unit an input can make (one
    // byte each, cut from a clip, or empty ones of a rate the file made up)
    // spent the time of thousands of inputs on one.
    unsigned long long const limit = 256;
    try
    {
        MXFIO::EssenceReader essence(reader, preface, package, false, true,
                                     Templates::SharedPtr<MXFIO::ContentStorageProfile>());
        essence.essenceTrackIDs();
        readSome(essence, buffer, limit);
        Seconds const end = essence.duration();
        Seconds middle = end;
        middle /= Seconds(2, 1);
        Seconds const targets[] = {Seconds(0, 1), middle, end};
        for (Seconds const& t : targets)
            for (bool absolute : {true, false})
            {
                try
                {
                    essence.seek(t, absolute);
                    readSome(essence, buffer, 8);
                    for (unsigned int track = 0; track < essence.essenceTracks(); ++track)
                        essence.getPositionForRandomAccess(t, track);
                }
                catch (Exceptions::BaseException const&)
                {
                }
            }
        essence.rewind();
        readSome(essence, buffer, 8);
    }
    catch (Exceptions::BaseException const&)
    {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size)
{
    DataIO::Memory::MemoryDataSource source(data, size);
    MXFIO::Reader2 reader(source, Kavrel::MetaMetadata::standardDictionary(), 65536);
    Templates::SharedPtr<Metadata::PartitionMetadata> metadata;
    S::Preface* preface = nullptr;
    try
    {
        MXFIO::Partition* header = reader.headerPartition();
        if (header == nullptr)
            return 0;
        metadata = header->metadata();
        if (metadata.get() == nullptr)
            return 0;
        preface = S::findPreface(*metadata);
    }
    catch (Exceptions::BaseException const&)
    {
        return 0;
    }
    if (preface == nullptr || preface->contentStorage() == nullptr)
        return 0;
    S::ContentStorage& storage = *preface->contentStorage();
    for (unsigned int i = 0; i < storage.packagesCount(); ++i)
        if (S::GenericPackage* package = storage.package(i))
            readPackage(reader, *preface, *package, size);
    return 0;
}
