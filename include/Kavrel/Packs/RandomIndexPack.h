#ifndef KAVREL_PACKS_RANDOMINDEXPACK_H
#define KAVREL_PACKS_RANDOMINDEXPACK_H

#include <Kavrel/Export.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace Kavrel
{
namespace DataIO
{
class DataSink;
}
namespace KLV
{
class Packet;
}

namespace Packs
{

/// The random index pack: the (body SID, partition pack offset) pair of
/// every partition of a file, each offset at most once. It is seen ordered
/// by SID (offsets of one SID in the order they were added) and ordered by
/// offset, which is also the order in which it is written.
///
/// The pairs lie in one vector in offset order, 16 bytes a pair, not a node
/// each: a pack of a long recording, or one read from a damaged file, holds
/// millions of them. Pairs added out of offset order are sorted in when the
/// pack is next looked at (adding many costs one sort, and 4 bytes a pair
/// more while their order of adding differs from offset order). The SID
/// order is made only when sidIndexedMap() or its iterators are first asked
/// for after a change, and then costs as much again; find() does not need
/// it. Like add() itself, the first look after adding and the first ask
/// for the SID order are not to be shared between threads.
class KAVREL_API RandomIndexPack
{
    KAVREL_ALLOCATION_OPERATORS
public:
    class Impl;

    /// Pairs sorted by their first member in one block, read as a const
    /// std::map (or std::multimap, whose equal keys keep their order) is.
    template <class Key, class Mapped>
    class SortedPairs
    {
    public:
        typedef Key key_type;
        typedef Mapped mapped_type;
        typedef std::pair<Key, Mapped> value_type;
        typedef typename std::vector<value_type>::const_iterator const_iterator;
        typedef const_iterator iterator;
        typedef typename std::vector<value_type>::size_type size_type;

        const_iterator begin() const { return pairs_.begin(); }
        const_iterator end() const { return pairs_.end(); }
        size_type size() const { return pairs_.size(); }
        bool empty() const { return pairs_.empty(); }
        const_iterator lower_bound(Key const& key) const
        {
            return std::lower_bound(pairs_.begin(), pairs_.end(), key,
                                    [](value_type const& pair, Key const& k) { return pair.first < k; });
        }
        const_iterator upper_bound(Key const& key) const
        {
            return std::upper_bound(pairs_.begin(), pairs_.end(), key,
                                    [](Key const& k, value_type const& pair) { return k < pair.first; });
        }
        std::pair<const_iterator, const_iterator> equal_range(Key const& key) const
        {
            return std::make_pair(lower_bound(key), upper_bound(key));
        }
        /// The first pair of key, or end().
        const_iterator find(Key const& key) const
        {
            const_iterator const it = lower_bound(key);
            return it != pairs_.end() && !(key < it->first) ? it : pairs_.end();
        }
        size_type count(Key const& key) const
        {
            return static_cast<size_type>(upper_bound(key) - lower_bound(key));
        }

    private:
        friend class RandomIndexPack::Impl;
        std::vector<value_type> pairs_;
    };

    typedef SortedPairs<unsigned int, unsigned long long> SIDIndexedMap;
    typedef SortedPairs<unsigned long long, unsigned int> OffsetIndexedMap;

    /// Empty, BER width 4.
    RandomIndexPack();
    /// Reads a pack. The first 14 key bytes must be those of key(), else
    /// Exceptions::InvalidKey; pairs are read while more than 4 bytes remain,
    /// then the overall length, which is not used. Fewer than 4 bytes for it:
    /// Exceptions::InvalidLength.
    explicit RandomIndexPack(KLV::Packet& packet);
    ~RandomIndexPack();
    RandomIndexPack(RandomIndexPack const&) = delete;
    RandomIndexPack& operator=(RandomIndexPack const&) = delete;

    /// 06 0E 2B 34 02 05 01 01 0D 01 02 01 01 11 01 00.
    static KLV::Key const& key();

    /// Width of the BER length that serialize writes: as read, 4 for a new pack.
    unsigned char berLength() const;
    void berLength(unsigned char v);

    /// Adds the pair unless the offset is already present (then the first
    /// pair stays and this one is dropped).
    void add(unsigned int bodySID, unsigned long long byteOffset);
    /// Number of pairs.
    unsigned long long size() const;
    /// The offsets of bodySID in ascending order; Exceptions::NotFound when it
    /// has none.
    std::vector<unsigned long long> find(unsigned int const& bodySID) const;

    SIDIndexedMap const& sidIndexedMap() const;
    OffsetIndexedMap const& offsetIndexedMap() const;
    SIDIndexedMap::const_iterator sidIndexedBegin() const;
    SIDIndexedMap::const_iterator sidIndexedEnd() const;
    OffsetIndexedMap::const_iterator offsetIndexedBegin() const;
    OffsetIndexedMap::const_iterator offsetIndexedEnd() const;

    /// 12 x size() + 4.
    unsigned long long valueLength() const;
    /// 16 + berLength() + valueLength().
    unsigned int serializedSize() const;
    /// Writes the whole packet in one write, pairs in ascending offset order.
    /// Nothing is written when it fails: Exceptions::InvalidElementLength when
    /// the overall length does not fit 32 bits, Exceptions::InvalidFormat when
    /// the value length does not fit berLength() bytes.
    void serialize(DataIO::DataSink& sink) const;

private:
    Templates::Pimpl<Impl> impl_;
};

/// True when all 16 bytes are the random index pack key.
KAVREL_API bool isRandomIndexPack(KLV::Key const& key);

} // namespace Packs
} // namespace Kavrel

#endif
