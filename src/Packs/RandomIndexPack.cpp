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
    Impl() : berLength_(4) {}

    void checkSizes() const
    {
        KAVREL_ASSERT(entries_.size() == offsetOrderedEntries_.size(),
                      "entries_.size () == offsetOrderedEntries_.size ()");
    }

    void add(unsigned int bodySID, unsigned long long byteOffset)
    {
        // The order of a pair among those added since the last sort: it
        // tells the first of an offset, and the order of offsets of one SID.
        if (added_.size() == std::numeric_limits<unsigned int>::max())
            sortIn();
        Added const pair = {byteOffset, bodySID, static_cast<unsigned int>(added_.size())};
        added_.push_back(pair);
    }

    /// Brings the pairs added since the last look into both orders.
    void sortIn() const;

    mutable SIDIndexedMap entries_;
    mutable OffsetIndexedMap offsetOrderedEntries_;
    unsigned char berLength_;

private:
    struct Added
    {
        unsigned long long offset;
        unsigned int sid;
        unsigned int order;
    };
    mutable std::vector<Added> added_;
};

void RandomIndexPack::Impl::sortIn() const
{
    if (added_.empty())
        return;
    std::vector<Added>& added = added_;

    // By offset: the first pair added of an offset stays, unless the offset
    // is held already; the others are dropped.
    std::sort(added.begin(), added.end(), [](Added const& a, Added const& b) {
        return a.offset < b.offset || (a.offset == b.offset && a.order < b.order);
    });
    std::vector<OffsetIndexedMap::value_type>& held = offsetOrderedEntries_.pairs_;
    std::vector<OffsetIndexedMap::value_type> byOffset;
    byOffset.reserve(held.size() + added.size());
    std::vector<OffsetIndexedMap::value_type>::const_iterator h = held.begin();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < added.size(); ++i)
    {
        Added const& a = added[i];
        if (i > 0 && added[i - 1].offset == a.offset)
            continue;
        while (h != held.end() && h->first < a.offset)
            byOffset.push_back(*h++);
        if (h != held.end() && h->first == a.offset)
            continue;
        byOffset.push_back(OffsetIndexedMap::value_type(a.offset, a.sid));
        added[kept++] = a;
    }
    byOffset.insert(byOffset.end(), h, std::vector<OffsetIndexedMap::value_type>::const_iterator(held.end()));
    held.swap(byOffset);
    std::vector<OffsetIndexedMap::value_type>().swap(byOffset);
    added.resize(kept);

    // By SID: the pairs kept follow those held of their SID, in the order
    // they were added.
    std::sort(added.begin(), added.end(), [](Added const& a, Added const& b) {
        return a.sid < b.sid || (a.sid == b.sid && a.order < b.order);
    });
    std::vector<SIDIndexedMap::value_type>& heldBySID = entries_.pairs_;
    std::vector<SIDIndexedMap::value_type> bySID;
    bySID.reserve(heldBySID.size() + added.size());
    std::vector<SIDIndexedMap::value_type>::const_iterator s = heldBySID.begin();
    for (Added const& a : added)
    {
        while (s != heldBySID.end() && s->first <= a.sid)
            bySID.push_back(*s++);
        bySID.push_back(SIDIndexedMap::value_type(a.sid, a.offset));
    }
    bySID.insert(bySID.end(), s, std::vector<SIDIndexedMap::value_type>::const_iterator(heldBySID.end()));
    heldBySID.swap(bySID);
    std::vector<Added>().swap(added_);
    checkSizes();
}

namespace
{

// The pairs read at once from a pack's value.
std::size_t const PAIRS_PER_READ = 4096;

void checkInvariant(RandomIndexPack::Impl const& impl)
{
    impl.sortIn();
    KAVREL_ASSERT(impl.entries_.size() == impl.offsetOrderedEntries_.size(),
                  "impl_ -> entries_.size () == impl_ -> offsetOrderedEntries_.size ()");
}

} // namespace

RandomIndexPack::RandomIndexPack() : impl_(new Impl) {}

RandomIndexPack::RandomIndexPack(KLV::Packet& packet) : impl_(new Impl)
{
    if (std::memcmp(packet.key().rawBuffer(), RANDOM_INDEX_PACK_KEY, COMPARED_KEY_BYTES) != 0)
        KAVREL_THROW(Exceptions::InvalidKey, "Trying to create a RIP from a KLV with a invalid RIP Key.");
    impl_->berLength_ = packet.berLength();

    // Pairs are read before they are stored, a block at a time: the value's
    // length is what the file announces, the pairs are what it holds.
    KLV::Value& value = packet.value();
    std::vector<unsigned char> block;
    while (value.remaining() > OVERALL_LENGTH_SIZE)
    {
        // A last pair cut short is read on its own, for the value's error.
        unsigned long long const whole = (value.remaining() - OVERALL_LENGTH_SIZE) / PAIR_LENGTH;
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
    // A pack read is sorted once, here, and then only read.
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
    checkInvariant(*impl_);
    return impl_->offsetOrderedEntries_.size();
}

std::vector<unsigned long long> RandomIndexPack::find(unsigned int const& bodySID) const
{
    checkInvariant(*impl_);
    std::pair<SIDIndexedMap::const_iterator, SIDIndexedMap::const_iterator> const range =
        impl_->entries_.equal_range(bodySID);
    if (range.first == range.second)
    {
        std::string const message = "BodySid not found: " + std::to_string(bodySID);
        throw Exceptions::NotFound(message.c_str(), __FILE__, __LINE__);
    }
    std::vector<unsigned long long> offsets;
    for (SIDIndexedMap::const_iterator it = range.first; it != range.second; ++it)
        offsets.push_back(it->second);
    std::sort(offsets.begin(), offsets.end());
    return offsets;
}

RandomIndexPack::SIDIndexedMap const& RandomIndexPack::sidIndexedMap() const
{
    checkInvariant(*impl_);
    return impl_->entries_;
}

RandomIndexPack::OffsetIndexedMap const& RandomIndexPack::offsetIndexedMap() const
{
    checkInvariant(*impl_);
    return impl_->offsetOrderedEntries_;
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
    checkInvariant(*impl_);
    unsigned long long const length = valueLength();
    Detail::ByteVector bytes;
    Detail::appendKeyAndLength(bytes, key(), length, impl_->berLength_);
    unsigned int const overall =
        Templates::safeCastThrow<unsigned int, Exceptions::InvalidElementLength>(16ULL + impl_->berLength_ + length);
    bytes.reserve(16 + 9 + length);
    for (OffsetIndexedMap::const_iterator it = impl_->offsetOrderedEntries_.begin();
         it != impl_->offsetOrderedEntries_.end(); ++it)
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
