#ifndef KAVREL_METAMETADATA_PROPERTYMAP_H
#define KAVREL_METAMETADATA_PROPERTYMAP_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

#include <map>
#include <string>

namespace Kavrel
{
namespace MetaMetadata
{

/// Named wide-text properties that set classes, meta-elements and
/// meta-attributes carry for their builder. The library itself reads only
/// "name" (meta-elements, for messages) and "RequiresSemanticsValidation"
/// (meta-attributes, for completeness queries); every other name belongs to
/// the client. One value per name, kept in name order; the map owns its
/// strings.
class KAVREL_API PropertyMap
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Properties by name, names ordered code unit by code unit.
    typedef std::map<std::wstring, std::wstring> Properties;
    typedef Properties::const_iterator PropertyIterator;

    /// No properties.
    PropertyMap();
    PropertyMap(PropertyMap const& other);
    /// Copies every pair; assigning a map to itself changes nothing.
    virtual PropertyMap& operator=(PropertyMap const& other);
    virtual ~PropertyMap();

    /// Sets the property, replacing an earlier value of the same name. A
    /// null name or value throws Exceptions::Assertion.
    virtual void addProperty(wchar_t const* name, wchar_t const* value);

    /// The value of the property, valid until it is set again or the map is
    /// destroyed. An absent name throws Exceptions::NotFound naming it.
    virtual wchar_t const* getProperty(wchar_t const* name) const;

    /// (name, value) pairs in name order.
    PropertyIterator propertiesBegin() const;
    PropertyIterator propertiesEnd() const;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

/// The same object, or the same pairs (names and values) in the same number.
KAVREL_API bool operator==(PropertyMap const& a, PropertyMap const& b);

} // namespace MetaMetadata
} // namespace Kavrel

#endif
