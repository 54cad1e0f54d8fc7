#ifndef KAVREL_TESTS_SUPPORT_DICTIONARYFACTS_H
#define KAVREL_TESTS_SUPPORT_DICTIONARYFACTS_H

// What the standard dictionary says about a property or a set class, for
// tests, benchmarks and fuzz targets that build bytes or primers by hand.
//
//     DictionaryFacts::staticTag(StructuralMetadataULs::instanceUID()); // 3c.0a
//     DictionaryFacts::addStaticTags(primer);

#include <Kavrel/KLV/Key.h>
#include <Kavrel/MetaMetadata/AttributeRequiredStatus.h>
#include <Kavrel/MetaMetadata/Dictionary.h>
#include <Kavrel/MetaMetadata/MetaAttribute.h>
#include <Kavrel/MetaMetadata/MetaCollectionElement.h>
#include <Kavrel/MetaMetadata/MetaMetadataSet.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Packs/PrimerPack.h>
#include <Kavrel/Types/Identifiers/Identifier.h>
#include <Kavrel/Types/LocalTag.h>
#include <Kavrel/Types/UniversalLabel.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace DictionaryFacts
{

inline Kavrel::MetaMetadata::Dictionary const& dictionary()
{
    static Kavrel::Templates::SharedPtr<Kavrel::MetaMetadata::Dictionary> const shared =
        Kavrel::MetaMetadata::standardDictionary();
    return *shared;
}

/// The label's static local tag; only for a label that has one.
inline Kavrel::Types::LocalTag staticTag(Kavrel::Types::UniversalLabel const& label)
{
    Kavrel::Types::LocalTag const* tag = dictionary().find(label);
    if (tag == nullptr)
        throw std::logic_error("the label has no static local tag");
    return *tag;
}

/// The static local tag as a number; 0 for a label without one.
inline unsigned short staticTagNumber(Kavrel::Types::UniversalLabel const& label)
{
    Kavrel::Types::LocalTag const* tag = dictionary().find(label);
    return tag == nullptr ? 0 : static_cast<unsigned short>(tag->rawBuffer()[0] << 8 | tag->rawBuffer()[1]);
}

/// Puts every static local tag of the dictionary into the primer.
inline void addStaticTags(Kavrel::Packs::PrimerPack& primer)
{
    for (auto it = dictionary().localTag2ULBegin(); it != dictionary().localTag2ULEnd(); ++it)
        primer.add(it->first, it->second);
}

inline Kavrel::MetaMetadata::MetaElement const& element(Kavrel::Types::UniversalLabel const& label)
{
    Kavrel::MetaMetadata::MetaElement const* found = dictionary().findMetaElement(label);
    if (found == nullptr)
        throw std::logic_error("the dictionary has no such property");
    return *found;
}

/// The type of one value of the property: the item type of a collection.
inline Kavrel::Types::Identifiers::Identifier valueType(Kavrel::Types::UniversalLabel const& label)
{
    Kavrel::MetaMetadata::MetaElement const& found = element(label);
    auto const* collection = dynamic_cast<Kavrel::MetaMetadata::MetaCollectionElement const*>(&found);
    return collection != nullptr ? collection->dataSubType() : found.dataType();
}

inline Kavrel::MetaMetadata::MetaMetadataSet const& setClass(Kavrel::KLV::Key const& key)
{
    Kavrel::MetaMetadata::MetaMetadataSet const* found = dictionary().find(key);
    if (found == nullptr)
        throw std::logic_error("the dictionary has no such set class");
    return *found;
}

/// Every property of the class, its parents' included, with its status.
inline std::vector<std::pair<Kavrel::Types::UniversalLabel, Kavrel::MetaMetadata::AttributeRequiredStatus::Status> >
members(Kavrel::KLV::Key const& key)
{
    std::vector<std::pair<Kavrel::Types::UniversalLabel, Kavrel::MetaMetadata::AttributeRequiredStatus::Status> > result;
    Kavrel::MetaMetadata::MetaMetadataSet const& found = setClass(key);
    for (auto it = found.metaAttributesBegin(); it != found.metaAttributesEnd(); ++it)
        result.emplace_back(it->first, it->second->requiredStatus());
    return result;
}

} // namespace DictionaryFacts

#endif
