/*
 * Stores named wide-string properties and looks them up by name. Names and values are passed in as
 * raw pointers that must not be null, and a missing name is reported by an exception instead of a
 * null result.
 */
#include <Kavrel/MetaMetadata/PropertyMap.h>

#include "Exceptions/Raise.h"

#include <string>

namespace Kavrel
{
namespace MetaMetadata
{

class PropertyMap::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Properties properties_;
};

PropertyMap::PropertyMap() : impl_(new Impl) {}

PropertyMap::PropertyMap(PropertyMap const& other) : impl_(other.impl_) {}

PropertyMap& PropertyMap::operator=(PropertyMap const& other)
{
    impl_ = other.impl_;
    return *this;
}

PropertyMap::~PropertyMap() {}

void PropertyMap::addProperty(wchar_t const* name, wchar_t const* value)
{
    KAVREL_ASSERT(name != nullptr, "name != 0");
    KAVREL_ASSERT(value != nullptr, "value != 0");
    // A name that is already present has its value replaced, so the last call wins.
    impl_->properties_[name] = value;
}

wchar_t const* PropertyMap::getProperty(wchar_t const* name) const
{
    KAVREL_ASSERT(name != nullptr, "name != 0");
    Properties::const_iterator const found = impl_->properties_.find(name);
    if (found == impl_->properties_.end())
    {
        std::wstring const message = std::wstring(L"Property not found: ") + name;
        KAVREL_THROW(Exceptions::NotFound, message.c_str());
    }
    // The pointer leads into the stored string, so it lasts no longer than that entry stays
    // unchanged.
    return found->second.c_str();
}

PropertyMap::PropertyIterator PropertyMap::propertiesBegin() const
{
    return impl_->properties_.begin();
}

PropertyMap::PropertyIterator PropertyMap::propertiesEnd() const
{
    return impl_->properties_.end();
}

bool operator==(PropertyMap const& a, PropertyMap const& b)
{
    if (&a == &b)
        return true;
    PropertyMap::PropertyIterator i = a.propertiesBegin();
    PropertyMap::PropertyIterator j = b.propertiesBegin();
    for (; i != a.propertiesEnd() && j != b.propertiesEnd(); ++i, ++j)
        if (i->first != j->first || i->second != j->second)
            return false;
    // The loop stops at the shorter map, so both ends must be reached: with one entry against two,
    // the first pair may match but j is not at its end, giving false.
    return i == a.propertiesEnd() && j == b.propertiesEnd();
}

} // namespace MetaMetadata
} // namespace Kavrel
