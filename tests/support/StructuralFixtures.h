#ifndef KAVREL_TESTS_SUPPORT_STRUCTURALFIXTURES_H
#define KAVREL_TESTS_SUPPORT_STRUCTURALFIXTURES_H

// What the structural tests share: header metadata built in memory over the
// standard dictionary, a set of a structural class made through it,
// and the message of the exception a call throws. The areas' own fixture
// headers take these names into their namespaces.

#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Packs/PrimerPack.h>

#include <ByteFixtures.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace StructuralFixtures
{

/// An empty partition metadata over the standard dictionary, with an
/// empty primer.
inline std::unique_ptr<Kavrel::Metadata::PartitionMetadata> metadata()
{
    std::unique_ptr<Kavrel::Metadata::PartitionDictionary> dictionary(new Kavrel::Metadata::PartitionDictionary(
        Kavrel::MetaMetadata::standardDictionary(), std::unique_ptr<Kavrel::Packs::PrimerPack>(new Kavrel::Packs::PrimerPack())));
    return std::unique_ptr<Kavrel::Metadata::PartitionMetadata>(
        new Kavrel::Metadata::PartitionMetadata(std::move(dictionary)));
}

/// A new set of class T under the key of setClass, made through metadata.
template <class T>
T* create(Kavrel::Metadata::PartitionMetadata& metadata, Kavrel::KLV::Key setClass)
{
    T* set = dynamic_cast<T*>(metadata.createMetadataSet(setClass));
    if (set == nullptr)
        throw std::logic_error("set of another class");
    return set;
}

/// The message of the E that call throws, narrowed to ASCII (the test fails
/// when it throws nothing or something else).
template <class E, class F>
std::string messageOf(F&& call)
{
    std::wstring const wide = ByteFixtures::messageOf<E>(std::forward<F>(call));
    return std::string(wide.begin(), wide.end());
}

} // namespace StructuralFixtures

#endif
