#include <Kavrel/KLV/Packet.h>
#include <Kavrel/Packs/PrimerPack.h>

#include "Exceptions/Raise.h"
#include "Packs/PackBytes.h"

#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace Kavrel
{
namespace Packs
{

namespace
{

unsigned char const PRIMER_PACK_KEY[16] = {0x06, 0x0E, 0x2B, 0x34, 0x02, 0x05, 0x01, 0x01,
                                           0x0D, 0x01, 0x02, 0x01, 0x01, 0x05, 0x01, 0x00};

/// A tag of 2 bytes followed by a label of 16.
unsigned int const ENTRY_LENGTH = 18;

unsigned int decode32(unsigned char const* p)
{
    return (unsigned int)p[0] << 24 | (unsigned int)p[1] << 16 | (unsigned int)p[2] << 8 | p[3];
}

} // namespace

class PrimerPack::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl() : berLength_(4) {}

    void add(Types::LocalTag const& tag, Types::UniversalLabel const& label)
    {
        if (tags_.find(tag) != tags_.end())
        {
            duplicates_.push_back(Entry(tag, label));
            return;
        }
        tags_.insert(std::make_pair(tag, label));
        if (labels_.find(label) == labels_.end())
            labels_.insert(std::make_pair(label, tag));
        else
            duplicates_.push_back(Entry(tag, label));
    }

    unsigned char berLength_;
    std::vector<Entry> duplicates_;
    std::map<Types::LocalTag, Types::UniversalLabel> tags_;
    std::map<Types::UniversalLabel, Types::LocalTag> labels_;
};

PrimerPack::PrimerPack() : impl_(new Impl) {}

PrimerPack::PrimerPack(KLV::Packet& packet) : impl_(new Impl)
{
    if (!isPrimerPack(packet.key()))
        KAVREL_THROW(Exceptions::InvalidKey, "Trying to create a Primer from a KLV with a invalid primerPack Key.");
    impl_->berLength_ = packet.berLength();

    KLV::Value& value = packet.value();
    unsigned char header[8];
    value.readValue(header, sizeof header);
    unsigned int const count = decode32(header);
    unsigned int const entryLength = decode32(header + 4);
    // Entries of another length cannot be told apart as tag and label: taking
    // them as 18 bytes each would pair tags with the wrong labels. Without
    // entries there is nothing to mispair, and an empty primer is read
    // whatever length it states.
    if (count != 0 && entryLength != ENTRY_LENGTH)
    {
        std::string const message = "Invalid entry length in primer pack: " + std::to_string(entryLength) +
                                    " bytes, an entry is a 2-byte local tag and a 16-byte label (18 bytes)";
        throw Exceptions::InvalidLength(header, sizeof header, message.c_str(), __FILE__, __LINE__);
    }
    // Every entry is read before it is stored, so a count larger than the
    // data fails at the first missing entry without having made room for it.
    for (unsigned int i = 0; i < count; ++i)
    {
        unsigned char entry[ENTRY_LENGTH];
        value.readValue(entry, sizeof entry);
        impl_->add(Types::LocalTag(entry), Types::UniversalLabel(entry + 2));
    }
}

PrimerPack::PrimerPack(PrimerPack const& other) : impl_(other.impl_) {}

PrimerPack& PrimerPack::operator=(PrimerPack const& other)
{
    impl_ = other.impl_;
    return *this;
}

PrimerPack::~PrimerPack() = default;

KLV::Key const& PrimerPack::key()
{
    static KLV::Key const theKey(PRIMER_PACK_KEY);
    return theKey;
}

unsigned char PrimerPack::berLength() const
{
    return impl_->berLength_;
}

void PrimerPack::berLength(unsigned char v)
{
    impl_->berLength_ = v;
}

void PrimerPack::add(Types::LocalTag const& tag, Types::UniversalLabel const& label)
{
    impl_->add(tag, label);
}

bool PrimerPack::remove(Types::UniversalLabel const& label)
{
    std::map<Types::UniversalLabel, Types::LocalTag>::iterator const it = impl_->labels_.find(label);
    if (it == impl_->labels_.end())
        return false;
    impl_->tags_.erase(it->second);
    impl_->labels_.erase(it);
    return true;
}

unsigned int PrimerPack::count() const
{
    return static_cast<unsigned int>(impl_->tags_.size());
}

PrimerPack::Entry PrimerPack::at(unsigned int i) const
{
    if (i >= impl_->tags_.size())
        KAVREL_THROW(Exceptions::IndexOutOfBounds, "Trying to access an element beyond the end of the data");
    std::map<Types::LocalTag, Types::UniversalLabel>::const_iterator const it = std::next(impl_->tags_.begin(), i);
    return Entry(it->first, it->second);
}

unsigned int PrimerPack::countDuplicates() const
{
    return static_cast<unsigned int>(impl_->duplicates_.size());
}

PrimerPack::Entry PrimerPack::atDuplicates(unsigned int i) const
{
    if (i >= impl_->duplicates_.size())
        KAVREL_THROW(Exceptions::IndexOutOfBounds, "Trying to access an element beyond the end of the data");
    return impl_->duplicates_[i];
}

Types::UniversalLabel const* PrimerPack::find(Types::LocalTag const& tag) const
{
    std::map<Types::LocalTag, Types::UniversalLabel>::const_iterator const it = impl_->tags_.find(tag);
    return it == impl_->tags_.end() ? nullptr : &it->second;
}

Types::LocalTag const* PrimerPack::find(Types::UniversalLabel const& label) const
{
    std::map<Types::UniversalLabel, Types::LocalTag>::const_iterator const it = impl_->labels_.find(label);
    return it == impl_->labels_.end() ? nullptr : &it->second;
}

unsigned long long PrimerPack::serializedSize() const
{
    return 16 + impl_->berLength_ + 8 + (unsigned long long)ENTRY_LENGTH * impl_->tags_.size();
}

void PrimerPack::serialize(DataIO::DataSink& sink) const
{
    unsigned long long const valueLength = 8 + (unsigned long long)ENTRY_LENGTH * impl_->tags_.size();
    Detail::ByteVector bytes;
    bytes.reserve(16 + 9 + valueLength);
    Detail::appendKeyAndLength(bytes, key(), valueLength, impl_->berLength_);
    Detail::appendBigEndian(bytes, impl_->tags_.size(), 4);
    Detail::appendBigEndian(bytes, ENTRY_LENGTH, 4);
    for (std::map<Types::LocalTag, Types::UniversalLabel>::const_iterator it = impl_->tags_.begin();
         it != impl_->tags_.end(); ++it)
    {
        bytes.insert(bytes.end(), it->first.rawBuffer(), it->first.rawBuffer() + 2);
        bytes.insert(bytes.end(), it->second.rawBuffer(), it->second.rawBuffer() + 16);
    }
    sink.write(bytes.data(), bytes.size());
}

bool isPrimerPack(KLV::Key const& key)
{
    return std::memcmp(key.rawBuffer(), PRIMER_PACK_KEY, sizeof PRIMER_PACK_KEY) == 0;
}

} // namespace Packs
} // namespace Kavrel
