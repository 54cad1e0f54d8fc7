#ifndef KAVREL_BENCH_WRITINGSUPPORT_H
#define KAVREL_BENCH_WRITINGSUPPORT_H

// What the writing benchmarks share: a scratch file path in the temporary
// directory and the least header metadata a creator takes, a Preface with
// its operational pattern and a content storage.

#include <Kavrel/MXFIO/Writing/PullCreator.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Packs/PrimerPack.h>
#include <Kavrel/Platform/Environment.h>
#include <Kavrel/Types/UniversalLabel.h>

#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <memory>
#include <string>
#include <unistd.h>

namespace Bench
{

/// A file named after name and the process in the temporary directory
/// ("TMP", else "TEMP", else /tmp).
inline std::string scratchPath(char const* name)
{
    std::wstring dir;
    std::string path = "/tmp";
    if (Kavrel::Platform::tempDir(dir) && !dir.empty())
        path.assign(dir.begin(), dir.end());
    return path + "/" + name + "." + std::to_string(::getpid()) + ".mxf";
}

inline std::wstring wide(std::string const& s)
{
    return std::wstring(s.begin(), s.end());
}

/// Header metadata with a Preface of operational pattern op and a content
/// storage (handed out through storage when asked for).
inline Kavrel::MXFIO::PullCreator::PartitionMetadataPtr minimalHeader(
    unsigned char const (&op)[16], Kavrel::Metadata::Structural::ContentStorage** storage = nullptr)
{
    namespace K = Kavrel;
    namespace S = K::Metadata::Structural;
    typedef S::StructuralMetadataKeys Keys;
    std::unique_ptr<K::Metadata::PartitionDictionary> dictionary(new K::Metadata::PartitionDictionary(
        Kavrel::MetaMetadata::standardDictionary(), std::unique_ptr<K::Packs::PrimerPack>(new K::Packs::PrimerPack())));
    K::MXFIO::PullCreator::PartitionMetadataPtr metadata(new K::Metadata::PartitionMetadata(std::move(dictionary)));
    S::Preface* preface = S::createMetadataSet<S::Preface>(*metadata, Keys::preface());
    S::ContentStorage* content = S::createMetadataSet<S::ContentStorage>(*metadata, Keys::contentStorage());
    preface->contentStorage(content);
    K::Types::UniversalLabel const pattern(op);
    preface->operationalPattern(&pattern);
    if (storage != nullptr)
        *storage = content;
    return metadata;
}

} // namespace Bench

#endif
