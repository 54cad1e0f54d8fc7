/*
 * Builds the standard dictionary from static tables and hands out one shared instance. A first
 * pass turns each property row into a meta-element and registers it, with its local tag if it has
 * one. A second pass makes one attribute per group member row, pointing at those elements. The
 * last pass assembles a set class for each group by walking its chain of parents. The passes
 * depend on each other through table indexes, so their order is fixed.
 */
#include <Kavrel/MetaMetadata/StandardDictionary.h>

#include <Kavrel/MetaMetadata/AttributeRequiredStatus.h>
#include <Kavrel/MetaMetadata/MetaAttribute.h>
#include <Kavrel/MetaMetadata/MetaCollection.h>
#include <Kavrel/MetaMetadata/MetaMetadataSet.h>
#include <Kavrel/MetaMetadata/MetaReferenceCollection.h>
#include <Kavrel/MetaMetadata/MetaReferenceElement.h>
#include <Kavrel/MetaMetadata/MetaSimpleElement.h>
#include <Kavrel/Types/LocalTag.h>
#include <Kavrel/Types/UniversalLabel.h>

#include "MetaMetadata/StandardDictionaryBuild.h"
#include "MetaMetadata/StandardDictionaryTable.h"

#include <memory>
#include <string>
#include <vector>

namespace Kavrel
{
namespace MetaMetadata
{

namespace
{

namespace Table = StandardTable;
typedef Types::Identifiers::Identifier Identifier;

std::wstring wide(char const* text)
{
    // Register symbols are plain ASCII.
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

Types::LocalTag localTag(unsigned short tag)
{
    // High byte first whatever the byte order of the machine: 0x1234 becomes 0x12, 0x34.
    unsigned char const bytes[2] = {static_cast<unsigned char>(tag >> 8), static_cast<unsigned char>(tag & 0xff)};
    return Types::LocalTag(bytes);
}

// Follows two steps of indexing: targets is the start of a run in referenceTargets, and each entry
// there is an index into groups. A row with targets 5 and targetCount 2 reads entries 5 and 6 and
// returns the keys of those two groups.
std::vector<KLV::Key> targetKeys(Table::PropertyEntry const& property)
{
    std::vector<KLV::Key> keys;
    keys.reserve(property.targetCount);
    for (unsigned int i = 0; i < property.targetCount; ++i)
        keys.push_back(KLV::Key(Table::groups[Table::referenceTargets[property.targets + i]].key));
    return keys;
}

// The constructors check the types again, so a row whose kind disagrees with its type or item type
// fails while the dictionary is being built.
std::unique_ptr<MetaElement> makeElement(Table::PropertyEntry const& property)
{
    Types::UniversalLabel const label(property.label);
    Identifier const type = static_cast<Identifier>(property.type);
    Identifier const itemType = static_cast<Identifier>(property.itemType);
    switch (property.kind)
    {
    case Table::referenceKind:
        return std::unique_ptr<MetaElement>(new MetaReferenceElement(label, targetKeys(property), type));
    case Table::collectionKind:
        return std::unique_ptr<MetaElement>(
            new MetaCollection(label, MetaCollectionElement::CollectionSizeLimits(), type, itemType));
    case Table::referenceCollectionKind:
        return std::unique_ptr<MetaElement>(new MetaReferenceCollection(
            label, MetaCollectionElement::CollectionSizeLimits(), targetKeys(property), type, itemType));
    case Table::simpleKind:
        break;
    }
    return std::unique_ptr<MetaElement>(new MetaSimpleElement(label, type));
}

} // namespace

Templates::SharedPtr<Dictionary> buildStandardDictionary()
{
    Templates::SharedPtr<Dictionary> dictionary(new Dictionary());
    // Indexed by property row, so that a member row can find its element through member.property.
    std::vector<MetaElement const*> elements(Table::propertyCount);
    for (std::size_t i = 0; i < Table::propertyCount; ++i)
    {
        Table::PropertyEntry const& property = Table::properties[i];
        std::unique_ptr<MetaElement> element = makeElement(property);
        element->addProperty(L"name", wide(property.symbol).c_str());
        // The address has to be taken before the move below empties the pointer. Attributes are
        // built on it later, which relies on the dictionary keeping this same object.
        elements[i] = element.get();
        Types::UniversalLabel const label(property.label);
        dictionary->add(label, std::move(element));
        if (property.localTag != 0)
            dictionary->add(localTag(property.localTag), label);
    }

    // One attribute per property a group lists, shared by the group and
    // every class below it: an attribute holds nothing of the class it is
    // in, and the dictionary is only read once built.
    std::vector<Templates::SharedPtr<MetaAttribute> > attributes;
    attributes.reserve(Table::memberCount);
    // Attribute m belongs to member row m; the class pass uses that same index, so no row may be
    // skipped here.
    for (std::size_t m = 0; m < Table::memberCount; ++m)
    {
        Table::MemberEntry const& member = Table::groupMembers[m];
        Table::PropertyEntry const& property = Table::properties[member.property];
        std::unique_ptr<Types::LocalTag> tag;
        if (property.localTag != 0)
            tag.reset(new Types::LocalTag(localTag(property.localTag)));
        Templates::SharedPtr<MetaAttribute> attribute(new MetaAttribute(
            *elements[member.property],
            member.optional ? AttributeRequiredStatus::STATUS_OPTIONAL : AttributeRequiredStatus::STATUS_REQUIRED,
            std::unique_ptr<Types::BaseType const>(), tag.get()));
        attribute->addProperty(L"RequiresSemanticsValidation", L"");
        attributes.push_back(attribute);
    }

    // The dictionary has no inheritance: each class lists its own properties
    // and those of every parent, a class's own entry winning over a parent's.
    std::vector<bool> listed(Table::propertyCount);
    // The flags are cleared for every group, since a property listed in one class says nothing
    // about the next.
    for (std::size_t g = 0; g < Table::groupCount; ++g)
    {
        Table::GroupEntry const& group = Table::groups[g];
        KLV::Key const key(group.key);
        MetaMetadataSet setClass(key);
        setClass.addProperty(L"name", wide(group.symbol).c_str());
        listed.assign(Table::propertyCount, false);
        // Starts at the group itself and climbs until a negative parent ends the chain; the index
        // is signed for that reason. The parent links must not form a loop.
        for (int ancestor = static_cast<int>(g); ancestor >= 0; ancestor = Table::groups[ancestor].parent)
        {
            Table::GroupEntry const& owner = Table::groups[ancestor];
            for (unsigned int m = owner.members; m < owner.members + owner.memberCount; ++m)
            {
                unsigned short const property = Table::groupMembers[m].property;
                // The nearest entry has been seen first. If a group lists a property as optional
                // and its parent lists it as required, the parent's row is skipped and the
                // property stays optional.
                if (listed[property])
                    continue;
                listed[property] = true;
                setClass.addMetaAttribute(attributes[m]);
            }
        }
        dictionary->add(key, setClass);
    }
    return dictionary;
}

Templates::SharedPtr<Dictionary> standardDictionary()
{
    // Built on the first call; the language makes concurrent first callers wait for it. If the
    // build throws, the next call tries again.
    static Templates::SharedPtr<Dictionary> const dictionary = buildStandardDictionary();
    return dictionary;
}

} // namespace MetaMetadata
} // namespace Kavrel
