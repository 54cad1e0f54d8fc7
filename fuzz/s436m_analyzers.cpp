// Arbitrary bytes as a stream of 436M elements for the VBI and ANC
// analyzers, with and without header metadata. Each element must come out
// byte for byte as it went in and the elements must follow one another
// without gap; bad input may only end in NotEnoughData or InvalidFormat,
// never in a crash, and nothing may be allocated beyond the input.
//
// Byte 0: bits 0 to 5 choose the size of the slices the stream arrives in
// (1 to 64), bit 6 the analyzer (VBI or ANC), bit 7 whether it makes a
// track in a file package. The rest is the stream.

#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/GenericContainer/EditUnit.h>
#include <Kavrel/GenericContainer/S436M/ANCPacketsAnalyzer.h>
#include <Kavrel/GenericContainer/S436M/VBIDataAnalyzer.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/Track.h>
#include <Kavrel/Packs/PrimerPack.h>
#include <Kavrel/Types/Length.h>

#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include "SlicedInput.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace Kavrel;
namespace S436M = GenericContainer::S436M;

namespace
{

void check(bool condition)
{
    if (!condition)
        std::abort();
}

std::unique_ptr<Metadata::PartitionMetadata> newMetadata()
{
    std::unique_ptr<Metadata::PartitionDictionary> dictionary(new Metadata::PartitionDictionary(
        Kavrel::MetaMetadata::standardDictionary(), std::unique_ptr<Packs::PrimerPack>(new Packs::PrimerPack())));
    return std::unique_ptr<Metadata::PartitionMetadata>(new Metadata::PartitionMetadata(std::move(dictionary)));
}

/// Whether chain holds exactly the bytes at expected.
bool sameBytes(DataIO::Chain const& chain, uint8_t const* expected)
{
    for (DataIO::Chain::const_iterator it = chain.begin(); it != chain.end(); ++it)
    {
        if (it->size() > 0 && std::memcmp(it->begin(), expected, it->size()) != 0)
            return false;
        expected += it->size();
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    if (size < 1)
        return 0;
    size_t const piece = size_t(data[0] & 0x3F) + 1;
    bool const anc = (data[0] & 0x40) != 0;
    bool const withMetadata = (data[0] & 0x80) != 0;
    uint8_t const* const stream = data + 1;
    size_t const length = size - 1;

    Templates::SharedPtr<DataIO::SliceSource> source = FuzzInput::sliced(stream, length, piece);
    std::unique_ptr<S436M::S436MBaseAnalyzer> analyzer;
    if (anc)
        analyzer.reset(new S436M::ANCPacketsAnalyzer(source, Templates::Rational<int>(25)));
    else
        analyzer.reset(new S436M::VBIDataAnalyzer(source, Templates::Rational<int>(30000, 1001)));

    std::unique_ptr<Metadata::PartitionMetadata> metadata;
    Metadata::Structural::SourcePackage* package = nullptr;
    if (withMetadata)
    {
        metadata = newMetadata();
        package = dynamic_cast<Metadata::Structural::SourcePackage*>(
            metadata->createMetadataSet(Kavrel::Metadata::Structural::StructuralMetadataKeys::sourcePackage()));
        check(package != nullptr);
        check(analyzer->setMetadata(*metadata, package, 0x17010101, 1));
    }

    size_t offset = 0;
    long long units = 0;
    while (!analyzer->done())
    {
        GenericContainer::EditUnit unit;
        try
        {
            check(analyzer->nextEditUnit(unit));
        }
        catch (Exceptions::NotEnoughData const&)
        {
            check(!unit.valid && unit.data.empty());
            break;
        }
        catch (Exceptions::InvalidFormat const&)
        {
            check(!unit.valid && unit.data.empty());
            break;
        }
        check(unit.valid);
        unsigned long long const bytes = unit.data.data_size();
        check(bytes >= 2 && bytes <= length - offset);
        check(sameBytes(unit.data, stream + offset));
        offset += size_t(bytes);
        ++units;
    }
    check(analyzer->finalize() == withMetadata);
    if (withMetadata)
    {
        check(package->tracksCount() == 1);
        Types::Length const* duration = package->track(0u)->sequence()->duration();
        check(duration != nullptr && duration->value() == units);
    }
    return 0;
}
