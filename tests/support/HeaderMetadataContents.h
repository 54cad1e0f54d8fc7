#ifndef KAVREL_TESTS_SUPPORT_HEADERMETADATACONTENTS_H
#define KAVREL_TESTS_SUPPORT_HEADERMETADATACONTENTS_H

// What the header metadata of a partition holds, as text that two loads can
// be compared by: every filed set by key and InstanceUID with its non-empty
// elements by label (invalid ones by label or, when unknown, by tag) and
// their value bytes, and every raw dark set with its value bytes. The order
// of items within a set and of sets of one key is left out: both are the
// writer's choice.

#include <Kavrel/DataIO/Memory/MemoryDataSink.h>
#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/MetaMetadata/MetaElement.h>
#include <Kavrel/MetaMetadata/MisplacedAttribute.h>
#include <Kavrel/MetaMetadata/UnknownAttribute.h>
#include <Kavrel/Metadata/DarkMetadataSet.h>
#include <Kavrel/Metadata/Element.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/PartitionMetadata.h>

#include "CorpusWalk.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace HeaderMetadataContents
{

inline std::string plainHex(unsigned char const* bytes, std::size_t size)
{
    static char const digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < size; ++i)
    {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

template <class Bytes>
std::string plainHex(Bytes const& bytes)
{
    return plainHex(bytes.data(), bytes.size());
}

inline std::string dottedBytes(unsigned char const* bytes, std::size_t size)
{
    return CorpusWalk::dotted(bytes, size);
}

/// The value bytes of a non-empty element.
inline std::string valueText(Kavrel::Metadata::Element const& element)
{
    Kavrel::DataIO::Memory::MemoryDataSink sink;
    element.serializeValue(sink);
    return plainHex(sink.rawBuffer(), static_cast<std::size_t>(sink.serializedSize()));
}

typedef std::multimap<std::string, std::vector<std::string>> Contents;

inline Contents of(Kavrel::Metadata::PartitionMetadata const& metadata)
{
    namespace Md = Kavrel::Metadata;
    namespace MM = Kavrel::MetaMetadata;
    Contents sets;
    for (Md::PartitionMetadata::const_iterator it = metadata.begin(); it != metadata.end(); ++it)
    {
        Md::MetadataSet const& set = *it->second;
        std::string id = dottedBytes(set.key().rawBuffer(), 16);
        if (set.instanceUID() != nullptr)
            id += " " + dottedBytes(set.instanceUID()->rawBuffer(), 16);
        std::vector<std::string> items;
        for (Md::MetadataSet::ConstElementIterator e = set.begin(); e != set.end(); ++e)
            if (!e->second->empty())
                items.push_back(dottedBytes(e->first.rawBuffer(), 16) + "=" + valueText(*e->second));
        for (Md::MetadataSet::ConstInvalidElementIterator e = set.invalidBegin(); e != set.invalidEnd(); ++e)
        {
            if ((*e)->empty())
                continue;
            MM::AbstractMetaAttribute const* attribute = (*e)->metaAttribute().get();
            std::string name;
            if (MM::MisplacedAttribute const* misplaced = dynamic_cast<MM::MisplacedAttribute const*>(attribute))
                name = dottedBytes(misplaced->metaElement().universalLabel().rawBuffer(), 16);
            else if (MM::UnknownAttribute const* unknown = dynamic_cast<MM::UnknownAttribute const*>(attribute))
                name = "tag:" + dottedBytes(unknown->localTag().rawBuffer(), 2);
            items.push_back("invalid " + name + "=" + valueText(**e));
        }
        std::sort(items.begin(), items.end());
        sets.emplace(id, items);
    }
    for (Md::PartitionMetadata::dark_const_iterator it = metadata.darkBegin(); it != metadata.darkEnd(); ++it)
    {
        Kavrel::DataIO::Slice const& value = *(*it)->value();
        sets.emplace("raw " + dottedBytes((*it)->key().rawBuffer(), 16) + " " + std::to_string((*it)->berLength()),
                     std::vector<std::string>{plainHex(value.begin(), static_cast<std::size_t>(value.size()))});
    }
    return sets;
}

} // namespace HeaderMetadataContents

#endif
