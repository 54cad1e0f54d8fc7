#ifndef KAVREL_UTILS_MAPOPERATIONS_H
#define KAVREL_UTILS_MAPOPERATIONS_H

namespace Kavrel
{
namespace Utils
{
namespace MapOperations
{

/// Maps key to value, replacing whatever the map held for key.
template <class Map, class Key, class Value>
void forceInsert(Map& map, Key const& key, Value const& value)
{
    typename Map::iterator const found = map.find(key);
    if (found != map.end())
        map.erase(found);
    map.insert(typename Map::value_type(key, value));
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
