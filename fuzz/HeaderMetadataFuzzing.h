#ifndef KAVREL_FUZZ_HEADERMETADATAFUZZING_H
#define KAVREL_FUZZ_HEADERMETADATAFUZZING_H

// What the header-metadata fuzz targets share: a failed check aborts with
// its text, internal checks are told from typed refusals, inputs read at
// most so many packets, and an input without a primer pack is read with
// every static tag of the standard dictionary primed.

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/Packs/PrimerPack.h>

#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace HeaderMetadataFuzzing
{

inline void check(bool condition, char const* what)
{
    if (!condition)
    {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

inline bool internal(Kavrel::Exceptions::BaseException const& e)
{
    return dynamic_cast<Kavrel::Exceptions::Assertion const*>(&e) != nullptr;
}

unsigned int const MAXIMUM_PACKETS = 256;

inline std::unique_ptr<Kavrel::Packs::PrimerPack> staticPrimer()
{
    std::unique_ptr<Kavrel::Packs::PrimerPack> primer(new Kavrel::Packs::PrimerPack());
    Kavrel::Templates::SharedPtr<Kavrel::MetaMetadata::Dictionary> const dictionary =
        Kavrel::MetaMetadata::standardDictionary();
    for (auto it = dictionary->localTag2ULBegin(); it != dictionary->localTag2ULEnd(); ++it)
        primer->add(it->first, it->second);
    return primer;
}

} // namespace HeaderMetadataFuzzing

#endif
