#ifndef KAVREL_PACKS_RANDOMINDEXPACK_H
#define KAVREL_PACKS_RANDOMINDEXPACK_H

#include <Kavrel/Export.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

#include <map>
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
class KAVREL_API RandomIndexPack
{
    KAVREL_ALLOCATION_OPERATORS
public:
    typedef std::multimap<unsigned int, unsigned long long> SIDIndexedMap;
    typedef std::map<unsigned long long, unsigned int> OffsetIndexedMap;

    /// Empty, BER width 4.
    RandomIndexPack();
    /// Reads a pack. The first 14 key bytes must be those of key(), else
    /// Exceptions::InvalidKey "Trying to create a RIP from a KLV with a
    /// invalid RIP Key."; pairs are read while more than 4 bytes remain, then
    /// the overall length, which is not used. Fewer than 4 bytes for it:
    /// Exceptions::InvalidLength "Not enough data to read Pack".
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
    /// The offsets of bodySID in ascending order; Exceptions::NotFound
    /// "BodySid not found: <sid>" when it has none.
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
    /// Nothing is written when it fails: Exceptions::InvalidElementLength
    /// "Type size exceeded" when the overall length does not fit 32 bits,
    /// Exceptions::InvalidFormat when the value length does not fit
    /// berLength() bytes.
    void serialize(DataIO::DataSink& sink) const;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

/// True when all 16 bytes are the random index pack key.
KAVREL_API bool isRandomIndexPack(KLV::Key const& key);

} // namespace Packs
} // namespace Kavrel

#endif
