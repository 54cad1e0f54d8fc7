// Arbitrary index table segments and body bytes put in a file of one
// essence container (a header, a body partition, a footer holding the
// segments, a RIP), opened as a client opens it, and a seeker asked edit
// units, elements, GOP facts and partitions chosen by the input. The input:
// one byte of options, two bytes of index length, the index bytes, the
// body bytes. Bad input may only end in the library's own exceptions;
// answers must lie in range: a partition found holds the container, an
// element position lies within the element table.

#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/MXFIO/Reading/ContentStorageProfile.h>
#include <Kavrel/MXFIO/Reading/EssenceUtils.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/MXFIO/Seeking/Seeker.h>
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/Types/UInt32.h>

#include "SeekingFiles.h"
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

using namespace Kavrel;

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

/// Runs action; the library's exceptions are answers.
void typed(std::function<void()> const& action)
{
    try
    {
        action();
    }
    catch (Exceptions::BaseException const&)
    {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size)
{
    if (size < 3)
        return 0;
    unsigned char const options = data[0];
    std::size_t const indexLength = std::min<std::size_t>((static_cast<std::size_t>(data[1]) << 8) | data[2], size - 3);
    SeekingFiles::Bytes const index(data + 3, data + 3 + indexLength);
    SeekingFiles::Bytes const body(data + 3 + indexLength, data + size);
    SeekingFiles::File const file = SeekingFiles::build(std::vector<SeekingFiles::Bytes>{body}, index);

    DataIO::Memory::MemoryDataSource source(file.bytes.data(), file.bytes.size());
    MXFIO::Reader2 reader(source, Kavrel::MetaMetadata::standardDictionary(), 65536);
    std::unique_ptr<MXFIO::Seeker> seeker;
    typed([&] {
        seeker.reset(new MXFIO::Seeker(reader, (options & 1) != 0, 1, 2, (options & 2) != 0,
                                       Templates::SharedPtr<MXFIO::ContentStorageProfile>()));
    });
    if (!seeker)
        return 0;
    MXFIO::Partition* bodyPartition = nullptr;
    typed([&] { bodyPartition = reader.nextPartition(reader.headerPartition()); });
    typed([&] { seeker->fillTrackNumbers(bodyPartition, 4096, (options & 4) != 0, (options & 8) != 0); });
    std::vector<unsigned int> elements;
    typed([&] { elements = seeker->elements(); });
    // Every element of the table came from a KLV of the body.
    check(elements.size() <= body.size() / 17 + 1, "more elements than the body has room for");

    // Edit units: the first few, some far off, negative ones, and those the
    // input names.
    std::vector<long long> editUnits = {0, 1, 2, 3, 7, 100, -1, -100, 1LL << 40, (1LL << 62) + 5, -(1LL << 62)};
    for (std::size_t i = 0; i + 4 <= index.size() && editUnits.size() < 64; i += 23)
        editUnits.push_back(static_cast<long long>(static_cast<int>((index[i] << 24) | (index[i + 1] << 16) |
                                                                     (index[i + 2] << 8) | index[i + 3])));
    for (long long e : editUnits)
    {
        unsigned long long offset = 0;
        bool found = false;
        typed([&] { found = seeker->byteOffsetForEditUnit(e, offset); });
        check(!found || e >= 0, "a negative edit unit has an offset");
        if (found)
            typed([&] {
                MXFIO::Partition* p = seeker->partitionContainingRelativeOffset(offset, static_cast<unsigned long long>(e));
                check(p == nullptr || p->partitionPack().bodySID() == 1, "a partition of another container");
            });
        for (unsigned int track : elements)
            typed([&] {
                unsigned long long elementOffset = 0;
                seeker->byteOffsetForElement(e, track, elementOffset);
                seeker->temporalReordering(track);
                seeker->maximumEditUnitSize(track, e);
                seeker->posTableValue(e, track);
                unsigned int const position =
                    seeker->elementIndexForTrack(MXFIO::trackNumber2Key(Types::UInt32(track)), (e & 1) != 0);
                check(position < elements.size(), "an element position beyond the table");
            });
        typed([&] {
            long long position = 0;
            seeker->seekPosition(e, position);
            seeker->seekToRandomAccessPosition(e, position);
            signed char temporalOffset = 0, keyFrameOffset = 0, inverse = 0;
            unsigned char flags = 0;
            unsigned short reference = 0;
            bool closed = false;
            seeker->fillEditUnitData(e, temporalOffset, flags, keyFrameOffset, inverse, reference, closed);
        });
    }
    typed([&] { seeker->getDurationFromIndexTable(); });
    typed([&] { seeker->containsFramePredictionInformation(); });
    typed([&] { seeker->editUnitCompleted(static_cast<unsigned long long>(options) + 1, size); });
    typed([&] {
        unsigned long long offset = 0;
        seeker->byteOffsetForEditUnit(5, offset);
    });
    return 0;
}
