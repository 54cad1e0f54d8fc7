#include <Kavrel/KLV/Packet.h>
#include <Kavrel/Packs/RandomIndexPack.h>
#include <Kavrel/Templates/SafeCast.h>

#include "Exceptions/Raise.h"
#include "Packs/PackBytes.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace Kavrel
{
namespace Packs
{

namespace
{

unsigned char const RANDOM_INDEX_PACK_KEY[16] = {0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01, 0x01,
                                                 0x0D, 0x01, 0x02, 0x01, 0x01, 0x11, 0x01, 0x00};
/// Bytes 14 and 15 (version and reserved) are not compared when reading.
std::size_t const COMPARED_KEY_BYTES = 14;
/// A body SID of 4 bytes and an offset of 8.
unsigned long long const PAIR_LENGTH = 12;
/// The overall length closing the value.
unsigned long long const OVERALL_LENGTH_SIZE = 4;

unsigned long long decodeBigEndian(unsigned char const* p, unsigned int bytes)
{
    unsigned long long v = 0;
    for (unsigned int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

} // namespace

class RandomIndexPack::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl() : berLength_(4), sorted_(true), nextRank_(0), bySIDCurrent_(false) {}

    /// Pairs are kept in the order they come, which is offset order in every
    /// pack a writer makes; only pairs that break it cost a sort, once, when
    /// the pack is next looked at.
    void add(unsigned int bodySID, unsigned long long byteOffset)
    {
        std::vector<OffsetIndexedMap::value_type>& pairs = offsets_.pairs_;
        if (!pairs.empty() && byteOffset <= pairs.back().first)
            sorted_ = false;
        if (!ranks_.empty())
        {
            KAVREL_ENFORCE(nextRank_ != std::numeric_limits<unsigned int>::max(), Exceptions::InvalidValue,
                           "pairsAdded < 2^32", "More pairs than a random index pack can hold were added");
            ranks_.push_back(nextRank_++);
        }
        else
            KAVREL_ENFORCE(pairs.size() < std::numeric_limits<unsigned int>::max(), Exceptions::InvalidValue,
                           "pairsAdded < 2^32", "More pairs than a random index pack can hold were added");
        pairs.push_back(OffsetIndexedMap::value_type(byteOffset, bodySID));
        bySIDCurrent_ = false;
    }

    /// Room for pairs more, as many as a pack read announces: the value's
    /// length comes from the file, so past RESERVED_PAIRS the room grows
    /// only as the pairs really come.
    void makeRoom(unsigned long long announced)
    {
        std::vector<OffsetIndexedMap::value_type>& pairs = offsets_.pairs_;
        unsigned long long const wanted = pairs.size() + announced;
        if (wanted <= pairs.capacity())
            return;
        unsigned long long const room =
            std::min(wanted, std::max<unsigned long long>(RESERVED_PAIRS, 2ull * pairs.capacity()));
        pairs.reserve(static_cast<std::size_t>(room));
    }

    /// Brings the pairs into offset order, each offset once: of a repeated
    /// offset the pair added first stays.
    void sortIn() const;
    /// The SID order, made when first asked for.
    SIDIndexedMap const& bySID() const;

    mutable OffsetIndexedMap offsets_;
    unsigned char berLength_;

private:
    /// The pairs below RESERVED_PAIRS a pack read is given room for at once.
    static constexpr unsigned long long RESERVED_PAIRS = 1ull << 24;

    mutable bool sorted_;
    /// The order in which each pair was added, where a sort has moved pairs
    /// out of it; empty while each pair's index is its order.
    mutable std::vector<unsigned int> ranks_;
    mutable unsigned int nextRank_;
    mutable SIDIndexedMap bySID_;
    mutable bool bySIDCurrent_;
};

void RandomIndexPack::Impl::sortIn() const
{
    if (sorted_)
        return;
    std::vector<OffsetIndexedMap::value_type>& pairs = offsets_.pairs_;
    std::size_t const n = pairs.size();
    // Sorted through a permutation of 4 bytes a pair, applied in place: the
    // pairs are never held twice. Without ranks, the permutation is what
    // becomes them.
    std::vector<unsigned int> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = static_cast<unsigned int>(i);
    std::vector<unsigned int> const& ranks = ranks_;
    std::sort(order.begin(), order.end(), [&pairs, &ranks](unsigned int a, unsigned int b) {
        if (pairs[a].first != pairs[b].first)
            return pairs[a].first < pairs[b].first;
        return ranks.empty() ? a < b : ranks[a] < ranks[b];
    });
    bool const ranked = !ranks_.empty();
    std::vector<bool> placed(n, false);
    for (std::size_t start = 0; start < n; ++start)
    {
        if (placed[start])
            continue;
        OffsetIndexedMap::value_type const pair = pairs[start];
        unsigned int const rank = ranked ? ranks_[start] : 0;
        std::size_t to = start;
        for (;;)
        {
            placed[to] = true;
            std::size_t const from = order[to];
            if (from == start)
                break;
            pairs[to] = pairs[from];
            if (ranked)
                ranks_[to] = ranks_[from];
            to = from;
        }
        pairs[to] = pair;
        if (ranked)
            ranks_[to] = rank;
    }
    std::vector<bool>().swap(placed);
    if (ranked)
        std::vector<unsigned int>().swap(order);
    else
    {
        ranks_.swap(order);
        nextRank_ = static_cast<unsigned int>(n);
    }
    std::size_t kept = 0;
    bool ranksFollowOrder = true;
    for (std::size_t i = 0; i < n; ++i)
    {
        if (kept != 0 && pairs[kept - 1].first == pairs[i].first)
            continue;
        pairs[kept] = pairs[i];
        ranks_[kept] = ranks_[i];
        if (kept != 0 && ranks_[kept] < ranks_[kept - 1])
            ranksFollowOrder = false;
        ++kept;
    }
    pairs.resize(kept);
    ranks_.resize(kept);
    // Pairs whose order of adding is their offset order (only repeats were
    // out of order) need no ranks.
    if (ranksFollowOrder)
        std::vector<unsigned int>().swap(ranks_);
    sorted_ = true;
}

RandomIndexPack::SIDIndexedMap const& RandomIndexPack::Impl::bySID() const
{
    sortIn();
    if (bySIDCurrent_)
        return bySID_;
    std::vector<OffsetIndexedMap::value_type> const& pairs = offsets_.pairs_;
    std::size_t const n = pairs.size();
    std::vector<unsigned int> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = static_cast<unsigned int>(i);
    std::vector<unsigned int> const& ranks = ranks_;
    std::sort(order.begin(), order.end(), [&pairs, &ranks](unsigned int a, unsigned int b) {
        if (pairs[a].second != pairs[b].second)
            return pairs[a].second < pairs[b].second;
        return ranks.empty() ? a < b : ranks[a] < ranks[b];
    });
    std::vector<SIDIndexedMap::value_type>& bySID = bySID_.pairs_;
    bySID.clear();
    bySID.reserve(n);
    for (unsigned int i : order)
        bySID.push_back(SIDIndexedMap::value_type(pairs[i].second, pairs[i].first));
    bySIDCurrent_ = true;
    KAVREL_ASSERT(bySID_.size() == offsets_.size(), "entries_.size () == offsetOrderedEntries_.size ()");
    return bySID_;
}

namespace
{

// The pairs read at once from a pack's value.
std::size_t const PAIRS_PER_READ = 4096;

} // namespace

RandomIndexPack::RandomIndexPack() : impl_(new Impl) {}

RandomIndexPack::RandomIndexPack(KLV::Packet& packet) : impl_(new Impl)
{
    if (std::memcmp(packet.key().rawBuffer(), RANDOM_INDEX_PACK_KEY, COMPARED_KEY_BYTES) != 0)
        KAVREL_THROW(Exceptions::InvalidKey, "Trying to create a RIP from a KLV with a invalid RIP Key.");
    impl_->berLength_ = packet.berLength();

    // Pairs are read a block at a time straight into their place: the
    // value's length is what the file announces, the pairs are what it holds.
    KLV::Value& value = packet.value();
    std::vector<unsigned char> block;
    while (value.remaining() > OVERALL_LENGTH_SIZE)
    {
        // A last pair cut short is read on its own, for the value's error.
        unsigned long long const whole = (value.remaining() - OVERALL_LENGTH_SIZE) / PAIR_LENGTH;
        impl_->makeRoom(whole);
        std::size_t const pairs = static_cast<std::size_t>(std::min<unsigned long long>(
            std::max<unsigned long long>(whole, 1), PAIRS_PER_READ));
        block.resize(pairs * PAIR_LENGTH);
        value.readValue(block.data(), block.size());
        for (unsigned char const* pair = block.data(); pair != block.data() + block.size(); pair += PAIR_LENGTH)
            impl_->add(static_cast<unsigned int>(decodeBigEndian(pair, 4)), decodeBigEndian(pair + 4, 8));
    }
    if (value.remaining() < OVERALL_LENGTH_SIZE)
        KAVREL_THROW(Exceptions::InvalidLength, "Not enough data to read Pack");
    // The overall length is not needed: the packet's own length tells it.
    unsigned char overall[OVERALL_LENGTH_SIZE];
    value.readValue(overall, sizeof overall);
    impl_->sortIn();
}

RandomIndexPack::~RandomIndexPack() = default;

KLV::Key const& RandomIndexPack::key()
{
    static KLV::Key const theKey(RANDOM_INDEX_PACK_KEY);
    return theKey;
}

unsigned char RandomIndexPack::berLength() const
{
    return impl_->berLength_;
}

void RandomIndexPack::berLength(unsigned char v)
{
    impl_->berLength_ = v;
}

void RandomIndexPack::add(unsigned int bodySID, unsigned long long byteOffset)
{
    impl_->add(bodySID, byteOffset);
}

unsigned long long RandomIndexPack::size() const
{
    impl_->sortIn();
    return impl_->offsets_.size();
}

std::vector<unsigned long long> RandomIndexPack::find(unsigned int const& bodySID) const
{
    // One pass in offset order gives the offsets sorted; no SID order needed.
    impl_->sortIn();
    std::vector<unsigned long long> offsets;
    for (OffsetIndexedMap::value_type const& pair : impl_->offsets_)
        if (pair.second == bodySID)
            offsets.push_back(pair.first);
    if (offsets.empty())
    {
        std::string const message = "BodySid not found: " + std::to_string(bodySID);
        throw Exceptions::NotFound(message.c_str(), __FILE__, __LINE__);
    }
    return offsets;
}

RandomIndexPack::SIDIndexedMap const& RandomIndexPack::sidIndexedMap() const
{
    return impl_->bySID();
}

RandomIndexPack::OffsetIndexedMap const& RandomIndexPack::offsetIndexedMap() const
{
    impl_->sortIn();
    return impl_->offsets_;
}

RandomIndexPack::SIDIndexedMap::const_iterator RandomIndexPack::sidIndexedBegin() const
{
    return sidIndexedMap().begin();
}

RandomIndexPack::SIDIndexedMap::const_iterator RandomIndexPack::sidIndexedEnd() const
{
    return sidIndexedMap().end();
}

RandomIndexPack::OffsetIndexedMap::const_iterator RandomIndexPack::offsetIndexedBegin() const
{
    return offsetIndexedMap().begin();
}

RandomIndexPack::OffsetIndexedMap::const_iterator RandomIndexPack::offsetIndexedEnd() const
{
    return offsetIndexedMap().end();
}

unsigned long long RandomIndexPack::valueLength() const
{
    return PAIR_LENGTH * size() + OVERALL_LENGTH_SIZE;
}

unsigned int RandomIndexPack::serializedSize() const
{
    return Templates::safeCastThrow<unsigned int, Exceptions::InvalidElementLength>(16ULL + impl_->berLength_ +
                                                                                    valueLength());
}

void RandomIndexPack::serialize(DataIO::DataSink& sink) const
{
    impl_->sortIn();
    unsigned long long const length = valueLength();
    Detail::ByteVector bytes;
    Detail::appendKeyAndLength(bytes, key(), length, impl_->berLength_);
    unsigned int const overall =
        Templates::safeCastThrow<unsigned int, Exceptions::InvalidElementLength>(16ULL + impl_->berLength_ + length);
    bytes.reserve(16 + 9 + length);
    for (OffsetIndexedMap::const_iterator it = impl_->offsets_.begin(); it != impl_->offsets_.end(); ++it)
    {
        Detail::appendBigEndian(bytes, it->second, 4);
        Detail::appendBigEndian(bytes, it->first, 8);
    }
    Detail::appendBigEndian(bytes, overall, 4);
    sink.write(bytes.data(), bytes.size());
}

bool isRandomIndexPack(KLV::Key const& key)
{
    return std::memcmp(key.rawBuffer(), RANDOM_INDEX_PACK_KEY, sizeof RANDOM_INDEX_PACK_KEY) == 0;
}

} // namespace Packs
} // namespace Kavrel
