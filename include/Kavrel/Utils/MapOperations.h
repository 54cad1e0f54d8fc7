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

} // namespace MapOperations
} // namespace Utils
} // namespace Kavrel

#endif
