#ifndef KAVREL_UTILS_MAPOPERATIONS_H
#define KAVREL_UTILS_MAPOPERATIONS_H

#include <utility>

namespace Kavrel
{
namespace Utils
{
namespace MapOperations
{

/// Maps key to value, replacing whatever the map held for key. key and value
/// may refer into the entry being replaced (a caller passing back what a
/// lookup gave it): the pair is copied before that entry goes.
template <class Map, class Key, class Value>
void forceInsert(Map& map, Key const& key, Value const& value)
{
    typename Map::value_type entry(key, value);
    typename Map::iterator const found = map.find(entry.first);
    if (found != map.end())
        map.erase(found);
    map.insert(std::move(entry));
}

/// The mapped value of key, or null when the map has no entry for it. The
/// pointer stays valid as long as the entry does.
template <class Map, class Key>
typename Map::mapped_type* findOrNull(Map& map, Key const& key)
{
    typename Map::iterator const found = map.find(key);
    return found != map.end() ? &found->second : nullptr;
}

template <class Map, class Key>
typename Map::mapped_type const* findOrNull(Map const& map, Key const& key)
{
    typename Map::const_iterator const found = map.find(key);
    return found != map.end() ? &found->second : nullptr;
}

} // namespace MapOperations
} // namespace Utils
} // namespace Kavrel

#endif
