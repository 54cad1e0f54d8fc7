#ifndef KAVREL_METAMETADATA_METAMETADATASET_H
#define KAVREL_METAMETADATA_METAMETADATASET_H

#include <Kavrel/Export.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/MetaMetadata/MetaAttribute.h>
#include <Kavrel/MetaMetadata/PropertyMap.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/SharedPtr.h>
#include <Kavrel/Types/UniversalLabel.h>

#include <map>
#include <utility>

namespace Kavrel
{
namespace MetaMetadata
{

/// One set class of the meta-dictionary: the key of a kind of header-metadata
/// local set and the meta-attributes of its properties, filed under the
/// labels of their meta-elements. There is no parent class: a class that
/// stands for a SMPTE class derived from another lists the parent's
/// properties as its own.
///
/// Meta-attributes are shared: a copy of a set class has its own key,
/// attribute map and properties, but refers to the same attribute objects.
class KAVREL_API MetaMetadataSet : public PropertyMap
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Attributes by the label of their meta-element, in label byte order.
    typedef std::map<Types::UniversalLabel, Templates::SharedPtr<MetaAttribute> > MetaAttributeMap;
    typedef MetaAttributeMap::const_iterator MetaAttributeIterator;

    /// No attributes, no properties.
    explicit MetaMetadataSet(KLV::Key const& key);
    MetaMetadataSet(MetaMetadataSet const& other);
    /// Self-assignment changes nothing.
    MetaMetadataSet& operator=(MetaMetadataSet const& other);
    ~MetaMetadataSet() override;

    KLV::Key const& key() const;

    /// Files the attribute under its meta-element's label. An empty pointer
    /// throws Exceptions::Assertion; Exceptions::AlreadySet, naming the
    /// label, when a property of that label is already filed. Nothing
    /// changes in either case.
    void addMetaAttribute(Templates::SharedPtr<MetaAttribute> attribute);

    /// The attribute filed under label, or an empty pointer.
    Templates::SharedPtr<MetaAttribute> findMetaAttribute(Types::UniversalLabel const& label) const;

    unsigned int metaAttributeCount() const;

    /// (label, attribute) pairs in label order.
    MetaAttributeIterator metaAttributesBegin() const;
    MetaAttributeIterator metaAttributesEnd() const;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

/// Equal keys (all 16 bytes), equal attribute maps and equal properties.
KAVREL_API bool operator==(MetaMetadataSet const& a, MetaMetadataSet const& b);

/// The same size and, pair by pair in label order, equal attributes (compare).
KAVREL_API bool operator==(MetaMetadataSet::MetaAttributeMap const& a, MetaMetadataSet::MetaAttributeMap const& b);

/// Compares only the attributes of two entries, by MetaAttribute equality;
/// an empty attribute throws Exceptions::Assertion.
KAVREL_API bool compare(MetaMetadataSet::MetaAttributeMap::value_type const& a,
                        MetaMetadataSet::MetaAttributeMap::value_type const& b);

/// Both empty: equal; one empty: unequal; otherwise MetaAttribute equality.
/// (operator== of Templates::SharedPtr compares addresses, so this equality
/// of the attributes pointed to goes by this name.)
KAVREL_API bool compare(Templates::SharedPtr<MetaAttribute> const& a, Templates::SharedPtr<MetaAttribute> const& b);

} // namespace MetaMetadata
} // namespace Kavrel

#endif
