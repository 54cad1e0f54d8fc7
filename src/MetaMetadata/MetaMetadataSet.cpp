/*
 * Describes a class of metadata sets: its key, its properties and the attributes it may hold, each
 * filed under the label of its meta-element. The attributes sit in an ordered map, which serves
 * iteration and comparison, and a hash table beside it serves lookups by label. The table points
 * into the map, so whatever adds, copies or removes entries must keep the two in step.
 */
#include <Kavrel/MetaMetadata/MetaMetadataSet.h>

#include <Kavrel/MetaMetadata/MetaElement.h>

#include "Exceptions/Raise.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>

namespace Kavrel
{
namespace MetaMetadata
{

namespace
{

/// A label's 16 bytes as two words, for the hash of a class's attributes.
struct LabelWords
{
    explicit LabelWords(Types::UniversalLabel const& label)
    {
        // memcpy reads the bytes whatever their alignment. The words depend on the machine's byte
        // order, which does no harm as they are only hashed and compared in memory.
        std::memcpy(&high, label.rawBuffer(), 8);
        std::memcpy(&low, label.rawBuffer() + 8, 8);
    }
    bool operator==(LabelWords const& other) const { return high == other.high && low == other.low; }

    std::uint64_t high;
    std::uint64_t low;
};

struct HashOfLabelWords
{
    std::size_t operator()(LabelWords const& words) const
    {
        // Multiplying low before the exclusive-or keeps the halves distinct: with a plain high ^
        // low, every label with two equal halves would give 0, and swapped halves would collide.
        std::uint64_t const mixed = (words.high ^ (words.low * 0x9E3779B97F4A7C15ull)) * 0xC2B2AE3D27D4EB4Full;
        // A multiplication carries differences only towards the higher bits. The shift brings them
        // back down, where a table that uses the low bits of the hash can profit.
        return static_cast<std::size_t>(mixed ^ (mixed >> 29));
    }
};

} // namespace

class MetaMetadataSet::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    explicit Impl(KLV::Key const& key) : key_(key) {}
    // The pointers in other.byLabel_ lead to the other map's entries, so the table is rebuilt over
    // the copied map rather than copied. The MetaAttribute objects themselves are shared by both
    // copies.
    Impl(Impl const& other) : key_(other.key_), attributes_(other.attributes_)
    {
        for (MetaAttributeMap::value_type const& entry : attributes_)
            byLabel_.emplace(LabelWords(entry.first), &entry.second);
    }
    // Memberwise assignment would leave byLabel_ pointing into the other object's map, hence only
    // copy construction is offered.
    Impl& operator=(Impl const&) = delete;

    KLV::Key key_;
    MetaAttributeMap attributes_;
    /// The entries of attributes_ by a hash of their labels: every item of
    /// a loading header is looked up in its set's class, and a search of the
    /// ordered map compares the label with several others. The entries are
    /// borrowed, so that the attributes have no more holders than before.
    std::unordered_map<LabelWords, Templates::SharedPtr<MetaAttribute> const*, HashOfLabelWords> byLabel_;
};

MetaMetadataSet::MetaMetadataSet(KLV::Key const& key) : impl_(new Impl(key)) {}

MetaMetadataSet::MetaMetadataSet(MetaMetadataSet const& other) : PropertyMap(other), impl_(other.impl_) {}

MetaMetadataSet& MetaMetadataSet::operator=(MetaMetadataSet const& other)
{
    if (this != &other)
    {
        // Both copies are made before either part changes, so a failure
        // leaves this set class as it was.
        Templates::Pimpl<Impl> copy(other.impl_);
        PropertyMap::operator=(other);
        impl_ = std::move(copy);
    }
    return *this;
}

MetaMetadataSet::~MetaMetadataSet() {}

KLV::Key const& MetaMetadataSet::key() const
{
    return impl_->key_;
}

// The attribute must not be null, as its label is read at once. A label that is already present
// raises AlreadySet and leaves the set as it was: attributes are never replaced here.
void MetaMetadataSet::addMetaAttribute(Templates::SharedPtr<MetaAttribute> attribute)
{
    Types::UniversalLabel const& label = attribute->metaElement().universalLabel();
    // One search serves two ends: it finds an equal label if there is one, and otherwise the place
    // for the new entry, used as the insertion hint below. It may be the end, so that is tested
    // before the entry is read.
    MetaAttributeMap::iterator const found = impl_->attributes_.lower_bound(label);
    if (found != impl_->attributes_.end() && found->first == label)
    {
        std::wstring const message = L"A MetaAttribute with UL " +
                                     label.toString(Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL) +
                                     L" already exists in this MetaMetadataSet\n";
        KAVREL_THROW(Exceptions::AlreadySet, message.c_str());
    }
    MetaAttributeMap::iterator const inserted =
        impl_->attributes_.insert(found, MetaAttributeMap::value_type(label, attribute));
    try
    {
        // The address stays good when more attributes are added, because entries of an ordered map
        // do not move.
        impl_->byLabel_.emplace(LabelWords(label), &inserted->second);
    }
    catch (...)
    {
        // If the table can't grow, the map entry is taken back, or iteration would show an
        // attribute that findMetaAttribute misses.
        impl_->attributes_.erase(inserted);
        throw;
    }
}

// An empty pointer means that the label is not in this class. Otherwise the caller shares the
// attribute with the set, so changes made through the result show here too.
Templates::SharedPtr<MetaAttribute> MetaMetadataSet::findMetaAttribute(Types::UniversalLabel const& label) const
{
    auto const found = impl_->byLabel_.find(LabelWords(label));
    if (found == impl_->byLabel_.end())
        return Templates::SharedPtr<MetaAttribute>();
    return *found->second;
}

unsigned int MetaMetadataSet::metaAttributeCount() const
{
    return static_cast<unsigned int>(impl_->attributes_.size());
}

MetaMetadataSet::MetaAttributeIterator MetaMetadataSet::metaAttributesBegin() const
{
    return impl_->attributes_.begin();
}

MetaMetadataSet::MetaAttributeIterator MetaMetadataSet::metaAttributesEnd() const
{
    return impl_->attributes_.end();
}

namespace
{

/// Pair by pair in label order, the attributes equal by compare.
bool sameAttributes(MetaMetadataSet::MetaAttributeIterator i, MetaMetadataSet::MetaAttributeIterator iEnd,
                    MetaMetadataSet::MetaAttributeIterator j, MetaMetadataSet::MetaAttributeIterator jEnd)
{
    // Stops at the shorter range. With two attributes against one, the first pair may match, but i
    // has not reached iEnd, so the result is false.
    for (; i != iEnd && j != jEnd; ++i, ++j)
        if (!compare(*i, *j))
            return false;
    return i == iEnd && j == jEnd;
}

} // namespace

bool operator==(MetaMetadataSet const& a, MetaMetadataSet const& b)
{
    // Key and count come first because they are cheap and settle many cases before the attributes
    // and properties are walked.
    return a.key() == b.key() && a.metaAttributeCount() == b.metaAttributeCount() &&
           sameAttributes(a.metaAttributesBegin(), a.metaAttributesEnd(), b.metaAttributesBegin(),
                          b.metaAttributesEnd()) &&
           static_cast<PropertyMap const&>(a) == static_cast<PropertyMap const&>(b);
}

bool operator==(MetaMetadataSet::MetaAttributeMap const& a, MetaMetadataSet::MetaAttributeMap const& b)
{
    return a.size() == b.size() && sameAttributes(a.begin(), a.end(), b.begin(), b.end());
}

bool compare(MetaMetadataSet::MetaAttributeMap::value_type const& a,
             MetaMetadataSet::MetaAttributeMap::value_type const& b)
{
    // Labels are not compared: equal attributes use the same meta-element, and addMetaAttribute
    // takes the label from there. Both pointers must be non-null, unlike in the overload below.
    return *a.second == *b.second;
}

bool compare(Templates::SharedPtr<MetaAttribute> const& a, Templates::SharedPtr<MetaAttribute> const& b)
{
    // Two null pointers count as equal, and a null one never equals an attribute.
    if (a.get() == nullptr || b.get() == nullptr)
        return a.get() == nullptr && b.get() == nullptr;
    return *a == *b;
}

} // namespace MetaMetadata
} // namespace Kavrel
