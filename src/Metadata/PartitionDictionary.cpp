#include <Kavrel/Metadata/PartitionDictionary.h>

#include "Exceptions/Raise.h"

#include <array>
#include <bitset>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

namespace Kavrel
{
namespace Metadata
{

class PartitionDictionary::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(Templates::SharedPtr<MetaMetadata::Dictionary> dictionary, std::unique_ptr<Packs::PrimerPack> primer)
        : dictionary_(dictionary), primer_(std::move(primer))
    {
        unsigned int const count = primer_->count();
        labels_.reserve(count);
        // Entries are reached by position from the start: a large primer is
        // quicker to ask for every tag there is.
        if (count <= 1024)
        {
            for (unsigned int i = 0; i < count; ++i)
            {
                Packs::PrimerPack::Entry const entry = primer_->at(i);
                remember(entry.first, entry.second);
            }
            return;
        }
        unsigned char bytes[2] = {0, 0};
        for (unsigned int value = 0; value < 0x10000; ++value)
        {
            bytes[0] = static_cast<unsigned char>(value >> 8);
            bytes[1] = static_cast<unsigned char>(value);
            Types::LocalTag const tag(bytes);
            if (Types::UniversalLabel const* label = primer_->find(tag))
                remember(tag, *label);
        }
    }

    /// The primer's label for the tag, through the table kept beside it.
    Types::UniversalLabel const* primerLabel(Types::LocalTag const& tag) const
    {
        unsigned char const* bytes = tag.rawBuffer();
        Page const* page = pages_[bytes[0]].get();
        return page == nullptr ? nullptr : (*page)[bytes[1]];
    }

    /// The primer's tag for the label, through the table kept beside it.
    Types::LocalTag const* primerTag(Types::UniversalLabel const& label) const
    {
        LabelMap::const_iterator const it = labels_.find(LabelBytes(label));
        return it == labels_.end() ? nullptr : it->second;
    }

    /// Brings the tables in step with the primer's entries for tag and label,
    /// which point into the primer's own maps.
    void remember(Types::LocalTag const& tag, Types::UniversalLabel const& label)
    {
        unsigned char const* bytes = tag.rawBuffer();
        std::unique_ptr<Page>& page = pages_[bytes[0]];
        if (!page)
            page.reset(new Page());
        (*page)[bytes[1]] = primer_->find(tag);
        Types::LocalTag const* const labelTag = primer_->find(label);
        if (labelTag == nullptr)
            labels_.erase(LabelBytes(label));
        else
            labels_[LabelBytes(label)] = labelTag;
    }

    /// The next dynamic tag not yet tried, or 00.00 once FF.FF has been.
    /// It only ever moves up, so a tag skipped is never offered again.
    bool takeDynamicTag(Types::LocalTag& candidate)
    {
        if (nextDynamicTag_[0] == 0 && nextDynamicTag_[1] == 0)
            return false;
        candidate[0] = nextDynamicTag_[0];
        candidate[1] = nextDynamicTag_[1];
        if (++nextDynamicTag_[1] == 0)
            ++nextDynamicTag_[0];
        return true;
    }

    /// Whether the tag is taken already, by the primer, as a static tag or
    /// by an item read under it that nothing resolved.
    bool used(Types::LocalTag const& tag) const
    {
        return primerLabel(tag) != nullptr || dictionary_->find(tag) != nullptr ||
               (unresolved_ && unresolved_->test(dynamicIndex(tag)));
    }

    static std::size_t dynamicIndex(Types::LocalTag const& tag)
    {
        return (static_cast<std::size_t>(tag[0] & 0x7f) << 8) | tag[1];
    }

    /// An item kept with a dynamic tag that nothing resolves is written back
    /// under that tag: handed out to a label, the tag would make the item
    /// read back as that label's value.
    void rememberUnresolved(Types::LocalTag const& tag) const
    {
        if ((tag[0] & 0x80) == 0)
            return;
        if (!unresolved_)
            unresolved_.reset(new std::bitset<0x8000>());
        unresolved_->set(dynamicIndex(tag));
    }

    Templates::SharedPtr<MetaMetadata::Dictionary> dictionary_;
    std::unique_ptr<Packs::PrimerPack> primer_;

    // Every item read or written asks the primer for its tag or label: these
    // tables answer without building or comparing value objects. They hold
    // pointers into the primer, which only findOrGenerate changes.
    typedef std::array<Types::UniversalLabel const*, 256> Page;
    std::unique_ptr<Page> pages_[256];
    struct LabelBytes
    {
        explicit LabelBytes(Types::UniversalLabel const& label)
        {
            std::memcpy(bytes, label.rawBuffer(), sizeof(bytes));
        }
        bool operator==(LabelBytes const& other) const { return std::memcmp(bytes, other.bytes, sizeof(bytes)) == 0; }
        unsigned char bytes[16];
    };
    struct LabelHash
    {
        size_t operator()(LabelBytes const& label) const
        {
            // The leading bytes of labels are mostly alike; their ends tell them apart.
            unsigned long long high;
            unsigned long long low;
            std::memcpy(&high, label.bytes, 8);
            std::memcpy(&low, label.bytes + 8, 8);
            return static_cast<size_t>((low ^ (high * 0x9e3779b97f4a7c15ULL)) * 0xff51afd7ed558ccdULL >> 17);
        }
    };
    typedef std::unordered_map<LabelBytes, Types::LocalTag const*, LabelHash> LabelMap;
    LabelMap labels_;
    /// The next candidate for a dynamic tag, big-endian.
    unsigned char nextDynamicTag_[2] = {0x80, 0x00};
    /// The dynamic tags asked for that the primer did not explain.
    mutable std::unique_ptr<std::bitset<0x8000>> unresolved_;
};

namespace
{

/// message, the tag in its default text form, then tail.
std::wstring withTag(wchar_t const* message, Types::LocalTag const& tag, wchar_t const* tail)
{
    return message + tag.toString(Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL) + tail;
}

bool isNull(Types::LocalTag const& tag)
{
    return tag[0] == 0 && tag[1] == 0;
}

bool isDynamic(Types::LocalTag const& tag)
{
    return (tag[0] & 0x80) != 0;
}

} // namespace

PartitionDictionary::PartitionDictionary(Templates::SharedPtr<MetaMetadata::Dictionary> dictionary,
                                         std::unique_ptr<Packs::PrimerPack> primer)
{
    KAVREL_ASSERT(dictionary.get() != nullptr, "dictionary.get () != 0");
    KAVREL_ASSERT(primer.get() != nullptr, "primer.get () != 0");
    impl_.reset(new Impl(dictionary, std::move(primer)));
}

PartitionDictionary::~PartitionDictionary() {}

Packs::PrimerPack const& PartitionDictionary::primer() const
{
    return *impl_->primer_;
}

Templates::SharedPtr<MetaMetadata::Dictionary> PartitionDictionary::dictionary() const
{
    return impl_->dictionary_;
}

Types::LocalTag const* PartitionDictionary::find(Types::UniversalLabel const& label) const
{
    Types::LocalTag const* tag = impl_->primerTag(label);
    // An item written under 00.00 could never be read back.
    if (tag == nullptr || isNull(*tag))
        KAVREL_THROW(Exceptions::LocalTagNotFound, "No LocalTag defined for this UniversalLabel");
    return tag;
}

Types::UniversalLabel const* PartitionDictionary::find(Types::LocalTag const& tag, bool strict) const
{
    if (isNull(tag))
        KAVREL_THROW(Exceptions::InvalidLocalTag, "Invalid Local Tag '00.00'");
    Types::UniversalLabel const* inPrimer = impl_->primerLabel(tag);
    if (!strict && inPrimer != nullptr)
        return inPrimer;
    if (strict && inPrimer == nullptr)
    {
        impl_->rememberUnresolved(tag);
        throw Exceptions::NotFoundInPrimer(
            withTag(L"Could not resolve local tag ", tag, L" to Universal Label using primer.").c_str(), __FILE__,
            __LINE__);
    }
    // Strict resolution of the tags below 01.00 trusts the primer alone.
    if (!isDynamic(tag) && !(strict && tag[0] == 0))
    {
        Types::UniversalLabel const* inDictionary = impl_->dictionary_->find(tag);
        if (inDictionary == nullptr)
            throw Exceptions::LocalTagNotFound(
                withTag(L"Dictionary does not contain static Local Tag ", tag, L"").c_str(), __FILE__, __LINE__);
        if (!strict || *inDictionary == *inPrimer)
            return inDictionary;
        KAVREL_THROW(Exceptions::UniversalLabelCollision, "Primer redefines a static assigned tag!");
    }
    if (inPrimer == nullptr)
    {
        impl_->rememberUnresolved(tag);
        throw Exceptions::NotFoundInPrimer(withTag(L"Could not resolve local tag ", tag,
                                                   L" to Universal Label using either primer and the dictionary.")
                                               .c_str(),
                                           __FILE__, __LINE__);
    }
    return inPrimer;
}

Types::LocalTag const* PartitionDictionary::findOrGenerate(Types::UniversalLabel const& label)
{
    Packs::PrimerPack& primer = *impl_->primer_;
    Types::LocalTag const* held = impl_->primerTag(label);
    if (held != nullptr && !isNull(*held))
        return held;

    // A static tag the primer already gives to another label would only be
    // kept as a duplicate: the label would have no tag to be written under.
    Types::LocalTag const* staticTag = impl_->dictionary_->find(label);
    Types::LocalTag tag(impl_->nextDynamicTag_);
    if (staticTag != nullptr && impl_->primerLabel(*staticTag) == nullptr)
        tag = *staticTag;
    else
    {
        do
        {
            if (!impl_->takeDynamicTag(tag))
                KAVREL_THROW(Exceptions::InvalidLocalTag, "All LocalTags are used");
        } while (impl_->used(tag));
    }
    // A primer read from a file may give the label 00.00, under which
    // nothing can be read back: that entry makes way for the new tag.
    if (held != nullptr)
    {
        Types::LocalTag const heldTag(*held);
        primer.remove(label);
        impl_->remember(heldTag, label);
    }
    primer.add(tag, label);
    impl_->remember(tag, label);

    Types::LocalTag const* tagInPrimer = impl_->primerTag(label);
    KAVREL_ASSERT(tagInPrimer != nullptr, "tagInPrimer != 0");
    return tagInPrimer;
}

} // namespace Metadata
} // namespace Kavrel
