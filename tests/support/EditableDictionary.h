/*
 * Builds a fresh dictionary on each call and hands it back in a shared pointer. The first two
 * functions go through the copy constructor, and the status change then adds a rebuilt set class
 * under the same key. Leaving set classes out works the other way round: an empty dictionary is
 * filled step by step, meta-elements first, then local tags, then set classes. That order matters
 * because the attributes of the new set classes must refer to the new meta-elements, which are
 * looked up by the address of the ones they were copied from.
 */
#ifndef KAVREL_TESTS_SUPPORT_EDITABLEDICTIONARY_H
#define KAVREL_TESTS_SUPPORT_EDITABLEDICTIONARY_H

// Dictionaries a test may change or that lack something on purpose, made
// from the standard dictionary, which itself is shared and must stay as it is.
//
//     Kavrel::Templates::SharedPtr<Kavrel::MetaMetadata::Dictionary> d = EditableDictionary::copy();
//     d->add(key, smallerSetClass);
//     d = EditableDictionary::without({key});   // no set class of that key

#include <Kavrel/KLV/Key.h>
#include <Kavrel/MetaMetadata/Dictionary.h>
#include <Kavrel/MetaMetadata/MetaAttribute.h>
#include <Kavrel/MetaMetadata/MetaCollection.h>
#include <Kavrel/MetaMetadata/MetaMetadataSet.h>
#include <Kavrel/MetaMetadata/MetaReferenceCollection.h>
#include <Kavrel/MetaMetadata/MetaReferenceElement.h>
#include <Kavrel/MetaMetadata/MetaSimpleElement.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Templates/SharedPtr.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace EditableDictionary
{

inline Kavrel::Templates::SharedPtr<Kavrel::MetaMetadata::Dictionary> copy()
{
    return Kavrel::Templates::SharedPtr<Kavrel::MetaMetadata::Dictionary>(
        new Kavrel::MetaMetadata::Dictionary(*Kavrel::MetaMetadata::standardDictionary()));
}

/// A copy in which the property label of the class of key has status, its
/// other properties as they are.
inline Kavrel::Templates::SharedPtr<Kavrel::MetaMetadata::Dictionary> withStatus(
    Kavrel::KLV::Key const& key, Kavrel::Types::UniversalLabel const& label,
    Kavrel::MetaMetadata::AttributeRequiredStatus::Status status)
{
    namespace MM = Kavrel::MetaMetadata;
    Kavrel::Templates::SharedPtr<MM::Dictionary> result = copy();
    // The result of find is dereferenced at once, so key must name a set class of the standard
    // dictionary. The reference points into result, which is why everything is read from it before
    // the add at the end.
    MM::MetaMetadataSet const& original = *result->find(key);
    MM::MetaMetadataSet setClass(key);
    setClass.addProperty(L"name", original.getProperty(L"name"));
    for (auto a = original.metaAttributesBegin(); a != original.metaAttributesEnd(); ++a)
    {
        // Attributes other than label are passed on as the same shared objects, not as copies.
        Kavrel::Templates::SharedPtr<MM::MetaAttribute> attribute = a->second;
        if (a->first == label)
        {
            // Resetting the local pointer leaves the attribute held by the original set class
            // unchanged. If no attribute has this label, the rebuilt class keeps the statuses it
            // had.
            attribute.reset(new MM::MetaAttribute(a->second->metaElement(), status, nullptr,
                                                  a->second->staticLocalTag()));
            attribute->addProperty(L"RequiresSemanticsValidation", L"");
        }
        setClass.addMetaAttribute(attribute);
    }
    result->add(key, setClass);
    return result;
}

/// A dictionary of its own meta-elements with every set class of the standard
/// dictionary but those of the keys given.
inline Kavrel::Templates::SharedPtr<Kavrel::MetaMetadata::Dictionary> without(
    std::vector<Kavrel::KLV::Key> const& keys)
{
    namespace MM = Kavrel::MetaMetadata;
    Kavrel::Templates::SharedPtr<MM::Dictionary> const standard = MM::standardDictionary();
    Kavrel::Templates::SharedPtr<MM::Dictionary> result(new MM::Dictionary());
    // Maps each standard meta-element to its copy in result, so that the attributes built further
    // down can be pointed at the copy.
    std::map<MM::MetaElement const*, MM::MetaElement const*> copies;
    for (auto it = standard->metaElementBegin(); it != standard->metaElementEnd(); ++it)
    {
        MM::MetaElement const* element = it->second;
        // The dynamic type decides which copy constructor runs. The reference collection is tested
        // before the plain collection, so an object that is both is copied as the former. An
        // element of none of the four kinds makes the last cast throw std::bad_cast.
        std::unique_ptr<MM::MetaElement> made;
        if (auto const* c = dynamic_cast<MM::MetaReferenceCollection const*>(element))
            made.reset(new MM::MetaReferenceCollection(*c));
        else if (auto const* c = dynamic_cast<MM::MetaCollection const*>(element))
            made.reset(new MM::MetaCollection(*c));
        else if (auto const* r = dynamic_cast<MM::MetaReferenceElement const*>(element))
            made.reset(new MM::MetaReferenceElement(*r));
        else
            made.reset(new MM::MetaSimpleElement(dynamic_cast<MM::MetaSimpleElement const&>(*element)));
        // The address is taken before the move, since made is null afterwards.
        copies[element] = made.get();
        result->add(it->first, std::move(made));
    }
    for (auto it = standard->localTag2ULBegin(); it != standard->localTag2ULEnd(); ++it)
        result->add(it->first, it->second);
    for (auto it = standard->metaMetadataSetBegin(); it != standard->metaMetadataSetEnd(); ++it)
    {
        // With no keys every set class is kept, and a key that the standard dictionary lacks has
        // no effect.
        if (std::find(keys.begin(), keys.end(), it->first) != keys.end())
            continue;
        MM::MetaMetadataSet setClass(it->first);
        setClass.addProperty(L"name", it->second.getProperty(L"name"));
        for (auto a = it->second.metaAttributesBegin(); a != it->second.metaAttributesEnd(); ++a)
        {
            // The lookup throws std::out_of_range if an attribute uses a meta-element that was not
            // among those copied above.
            Kavrel::Templates::SharedPtr<MM::MetaAttribute> attribute(new MM::MetaAttribute(
                *copies.at(&a->second->metaElement()), a->second->requiredStatus(), nullptr,
                a->second->staticLocalTag()));
            attribute->addProperty(L"RequiresSemanticsValidation", L"");
            setClass.addMetaAttribute(attribute);
        }
        result->add(it->first, setClass);
    }
    return result;
}

} // namespace EditableDictionary

#endif
