#include <Kavrel/MetaMetadata/Dictionary.h>

#include <Kavrel/Exceptions/NotFound.h>
#include <Kavrel/Templates/SharedPtr.h>
#include <Kavrel/Utils/MapOperations.h>

#include "Exceptions/Raise.h"

#include <algorithm>
#include <array>
#include <memory>
#include <cwchar>

namespace Kavrel
{
namespace MetaMetadata
{

namespace
{

/// True when holder has the property name and its value is exactly value.
bool hasProperty(PropertyMap const& holder, wchar_t const* name, wchar_t const* value)
{
    try
    {
        return std::wcscmp(holder.getProperty(name), value) == 0;
    }
    catch (Exceptions::NotFound const&)
    {
        return false;
    }
}

void checkPropertyQuery(wchar_t const* name, wchar_t const* value)
{
    KAVREL_ASSERT(name != nullptr, "name != 0");
    KAVREL_ASSERT(value != nullptr, "value != 0");
}

} // namespace

class Dictionary::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl() = default;
    Impl(Impl const& other)
        : tags_(other.tags_), labels_(other.labels_), elements_(other.elements_), sets_(other.sets_),
          ownedElements_(other.ownedElements_)
    {
        for (LocalTag2ULMap::value_type const& entry : tags_)
            index(entry.first, entry.second);
    }
    Impl& operator=(Impl const&) = delete;

    /// The label of tag, through a table by the tag's two bytes beside the
    /// ordered map: every item of a loading header asks for its tag.
    Types::UniversalLabel const* labelOf(Types::LocalTag const& tag) const
    {
        unsigned char const* bytes = tag.rawBuffer();
        Page const* page = pages_[bytes[0]].get();
        return page == nullptr ? nullptr : (*page)[bytes[1]];
    }

    /// Points the table at the map's entry for tag.
    void index(Types::LocalTag const& tag, Types::UniversalLabel const& label)
    {
        unsigned char const* bytes = tag.rawBuffer();
        std::unique_ptr<Page>& page = pages_[bytes[0]];
        if (!page)
            page.reset(new Page());
        (*page)[bytes[1]] = &label;
    }

    typedef std::array<Types::UniversalLabel const*, 256> Page;
    std::array<std::unique_ptr<Page>, 256> pages_;
    LocalTag2ULMap tags_;
    std::map<Types::UniversalLabel, Types::LocalTag> labels_;
    MetaElementMap elements_;
    MetaMetadataSetMap sets_;
    // Every meta-element ever added, replaced ones included: attributes may
    // still refer to those. Copies of a dictionary share the elements through
    // these counts, so each element is destroyed once, with its last holder.
    std::vector<Templates::SharedPtr<MetaElement> > ownedElements_;
};

Dictionary::Dictionary() : impl_(new Impl) {}

Dictionary::Dictionary(Dictionary const& other) : LocalTagMap(other), UniversalLabelMap(other), impl_(other.impl_) {}

Dictionary& Dictionary::operator=(Dictionary const& other)
{
    impl_ = other.impl_;
    return *this;
}

Dictionary::~Dictionary() {}

void Dictionary::add(Types::LocalTag const& tag, Types::UniversalLabel const& label)
{
    // Either argument may be an entry of these maps (what a lookup gave), which
    // the first insertion may replace before the second reads it.
    Types::LocalTag const newTag(tag);
    Types::UniversalLabel const newLabel(label);
    Utils::MapOperations::forceInsert(impl_->tags_, newTag, newLabel);
    LocalTag2ULMap::const_iterator const stored = impl_->tags_.find(newTag);
    impl_->index(stored->first, stored->second);
    Utils::MapOperations::forceInsert(impl_->labels_, newLabel, newTag);
}

Types::UniversalLabel const* Dictionary::find(Types::LocalTag const& tag) const
{
    return impl_->labelOf(tag);
}

Types::LocalTag const* Dictionary::find(Types::UniversalLabel const& label) const
{
    return Utils::MapOperations::findOrNull(impl_->labels_, label);
}

void Dictionary::add(Types::UniversalLabel const& label, std::unique_ptr<MetaElement> element)
{
    KAVREL_ASSERT(element.get() != nullptr, "element.get () != 0");
    // Room first, so that nothing can fail once the element is released;
    // grown geometrically, as one more each time would copy every element
    // held on every add.
    std::vector<Templates::SharedPtr<MetaElement> >& owned = impl_->ownedElements_;
    if (owned.size() == owned.capacity())
        owned.reserve(owned.empty() ? 64 : 2 * owned.size());
    MetaElement const* const stored = element.get();
    impl_->ownedElements_.push_back(Templates::SharedPtr<MetaElement>(element.release()));
    Utils::MapOperations::forceInsert(impl_->elements_, label, stored);
}

MetaElement const* Dictionary::findMetaElement(Types::UniversalLabel const& label) const
{
    MetaElement const* const* const found = Utils::MapOperations::findOrNull(impl_->elements_, label);
    return found != nullptr ? *found : nullptr;
}

void Dictionary::add(KLV::Key const& key, MetaMetadataSet const& setClass)
{
    Utils::MapOperations::forceInsert(impl_->sets_, key, setClass);
}

MetaMetadataSet const* Dictionary::find(KLV::Key const& key) const
{
    return Utils::MapOperations::findOrNull(impl_->sets_, key);
}

Dictionary::LocalTag2ULIterator Dictionary::localTag2ULBegin() const
{
    return impl_->tags_.begin();
}

Dictionary::LocalTag2ULIterator Dictionary::localTag2ULEnd() const
{
    return impl_->tags_.end();
}

Dictionary::MetaElementIterator Dictionary::metaElementBegin() const
{
    return impl_->elements_.begin();
}

Dictionary::MetaElementIterator Dictionary::metaElementEnd() const
{
    return impl_->elements_.end();
}

Dictionary::MetaMetadataSetIterator Dictionary::metaMetadataSetBegin() const
{
    return impl_->sets_.begin();
}

Dictionary::MetaMetadataSetIterator Dictionary::metaMetadataSetEnd() const
{
    return impl_->sets_.end();
}

std::vector<MetaElement const*> Dictionary::findMetaElementProperty(wchar_t const* name, wchar_t const* value) const
{
    checkPropertyQuery(name, value);
    std::vector<MetaElement const*> result;
    for (MetaElementMap::value_type const& entry : impl_->elements_)
        if (hasProperty(*entry.second, name, value))
            result.push_back(entry.second);
    return result;
}

std::vector<MetaMetadataSet const*> Dictionary::findMetaMetadataSetProperty(wchar_t const* name,
                                                                            wchar_t const* value) const
{
    checkPropertyQuery(name, value);
    std::vector<MetaMetadataSet const*> result;
    for (MetaMetadataSetMap::value_type const& entry : impl_->sets_)
        if (hasProperty(entry.second, name, value))
            result.push_back(&entry.second);
    return result;
}

std::vector<MetaMetadataSet const*> Dictionary::findMetaMetadataSetWithMetaAtributeProperty(wchar_t const* name,
                                                                                            wchar_t const* value) const
{
    checkPropertyQuery(name, value);
    std::vector<MetaMetadataSet const*> result;
    for (MetaMetadataSetMap::value_type const& entry : impl_->sets_)
    {
        MetaMetadataSet const& setClass = entry.second;
        for (MetaMetadataSet::MetaAttributeIterator maIt = setClass.metaAttributesBegin();
             maIt != setClass.metaAttributesEnd(); ++maIt)
        {
            KAVREL_ASSERT(maIt->second.get() != nullptr, "maIt -> second.get () != 0");
            if (hasProperty(*maIt->second, name, value))
                result.push_back(&setClass);
        }
    }
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

} // namespace MetaMetadata
} // namespace Kavrel
