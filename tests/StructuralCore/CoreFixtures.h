#ifndef KAVREL_TESTS_STRUCTURALCORE_COREFIXTURES_H
#define KAVREL_TESTS_STRUCTURALCORE_COREFIXTURES_H

// Header metadata built in memory over the structural test dictionary, and
// the helpers the structural core tests share.

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Packs/PrimerPack.h>
#include <Kavrel/Types/UUID.h>

#include <ByteFixtures.h>
#include <StructuralDictionary.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace CoreFixtures
{

namespace K = Kavrel;

inline std::unique_ptr<K::Metadata::PartitionMetadata> metadata()
{
    std::unique_ptr<K::Metadata::PartitionDictionary> dictionary(new K::Metadata::PartitionDictionary(
        StructuralDictionary::shared(), std::unique_ptr<K::Packs::PrimerPack>(new K::Packs::PrimerPack())));
    return std::unique_ptr<K::Metadata::PartitionMetadata>(new K::Metadata::PartitionMetadata(std::move(dictionary)));
}

/// A new set of class T under key, made through the metadata.
template <class T> T* create(K::Metadata::PartitionMetadata& metadata, StructuralDictionary::SetClass setClass)
{
    T* set = dynamic_cast<T*>(metadata.createMetadataSet(StructuralDictionary::key(setClass)));
    if (set == nullptr)
        throw std::logic_error("set of another class");
    return set;
}

/// A recognisable UUID.
inline K::Types::UUID uuid(unsigned char n)
{
    unsigned char bytes[16];
    for (unsigned char& b : bytes)
        b = n;
    bytes[0] = 0xa0;
    return K::Types::UUID(bytes);
}

/// The message of the E that call throws, narrowed to ASCII (the test fails
/// when it throws nothing or something else).
template <class E, class F> std::string messageOf(F&& call)
{
    std::wstring const wide = ByteFixtures::messageOf<E>(std::forward<F>(call));
    return std::string(wide.begin(), wide.end());
}

} // namespace CoreFixtures

#endif
