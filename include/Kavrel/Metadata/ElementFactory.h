#ifndef KAVREL_METADATA_ELEMENTFACTORY_H
#define KAVREL_METADATA_ELEMENTFACTORY_H

#include <Kavrel/Export.h>
#include <Kavrel/MetaMetadata/AbstractMetaAttribute.h>
#include <Kavrel/MetaMetadata/MetaAttribute.h>
#include <Kavrel/MetaMetadata/MetaElement.h>
#include <Kavrel/Templates/SharedPtr.h>

namespace Kavrel
{
namespace Metadata
{

class Element;
class MetadataSet;

/// Makes the empty element that fits a meta-element: a collection
/// meta-element gives an array or batch element (of references for an item
/// type STRONG_REFERENCE or WEAK_REFERENCE), a reference data type a
/// ReferenceElement and anything else a SimpleElement. Nothing is sent to
/// the set's owner. The new element is owned by the caller.
class KAVREL_API ElementFactory
{
public:
    /// Exceptions::Assertion for a collection meta-element whose data type
    /// is neither ARRAY nor BATCH; the element constructors throw
    /// Exceptions::Assertion for a meta-element of the wrong class for its
    /// types.
    static Element* create(Templates::SharedPtr<MetaMetadata::AbstractMetaAttribute const> attribute,
                           MetadataSet& set, MetaMetadata::MetaElement const& metaElement);
    /// The meta-element of a MetaAttribute or MisplacedAttribute; an
    /// UnknownAttribute or a null attribute gives an empty SimpleElement.
    static Element* create(Templates::SharedPtr<MetaMetadata::AbstractMetaAttribute const> attribute,
                           MetadataSet& set);
    /// A null attribute throws Exceptions::Assertion.
    static Element* create(Templates::SharedPtr<MetaMetadata::MetaAttribute> attribute, MetadataSet& set);

    ElementFactory() = delete;
};

} // namespace Metadata
} // namespace Kavrel

#endif
