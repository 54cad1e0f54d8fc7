#ifndef KAVREL_TESTS_SUPPORT_EDITABLEMETADATA_H
#define KAVREL_TESTS_SUPPORT_EDITABLEMETADATA_H

// Empty header metadata over a structural dictionary, and typed creation of
// its sets, for tests that build and edit header metadata in memory.

#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Packs/PrimerPack.h>

#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <memory>
#include <stdexcept>
#include <utility>

namespace EditableMetadata
{

/// Empty metadata with an empty primer over dictionary (the shared
/// structural dictionary by default).
inline std::unique_ptr<Kavrel::Metadata::PartitionMetadata>
metadata(Kavrel::Templates::SharedPtr<Kavrel::MetaMetadata::Dictionary> dictionary = Kavrel::MetaMetadata::standardDictionary())
{
    std::unique_ptr<Kavrel::Metadata::PartitionDictionary> partitionDictionary(
        new Kavrel::Metadata::PartitionDictionary(
            dictionary, std::unique_ptr<Kavrel::Packs::PrimerPack>(new Kavrel::Packs::PrimerPack())));
    return std::unique_ptr<Kavrel::Metadata::PartitionMetadata>(
        new Kavrel::Metadata::PartitionMetadata(std::move(partitionDictionary)));
}

/// A new set of class T, made through the metadata.
template <class T> T* create(Kavrel::Metadata::PartitionMetadata& metadata, Kavrel::KLV::Key setClass)
{
    T* set = dynamic_cast<T*>(metadata.createMetadataSet(setClass));
    if (set == nullptr)
        throw std::logic_error("set of another class");
    return set;
}

} // namespace EditableMetadata

#endif
