#ifndef KAVREL_METADATA_REFERENCEHOLDER_H
#define KAVREL_METADATA_REFERENCEHOLDER_H

#include <Kavrel/Export.h>
#include <Kavrel/MetaMetadata/AbstractMetaAttribute.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/SharedPtr.h>

namespace Kavrel
{
namespace MetaMetadata
{
class MetaReferenceHolder;
}
namespace Metadata
{

class MetadataSet;

/// The target rule of a property that holds references (reference elements
/// and their collections): borrows the MetaReferenceHolder of the element's
/// meta-element, whose allowed set keys name every class a target may have.
class KAVREL_API ReferenceHolder
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// A MetaAttribute or MisplacedAttribute whose meta-element is not a
    /// MetaReferenceHolder throws Exceptions::Assertion.
    explicit ReferenceHolder(Templates::SharedPtr<MetaMetadata::AbstractMetaAttribute const> const& attribute);
    ReferenceHolder(ReferenceHolder const& other);
    ReferenceHolder& operator=(ReferenceHolder const& other);
    virtual ~ReferenceHolder();

    /// Returns when the key of set's class is one of the allowed keys (all
    /// 16 bytes; a base class's key does not admit its subclasses). Throws
    /// Exceptions::Assertion for a null set, a set without a class or no
    /// meta-element, and Exceptions::MetadataSetReferenceNotAllowed, naming
    /// the property, the set's key and the allowed keys, for a class that
    /// is not allowed.
    void checkIfSetCanBeReferenced(MetadataSet const* set) const;

    /// Null when the element has no meta-element.
    MetaMetadata::MetaReferenceHolder const* metaReferenceHolder() const;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace Metadata
} // namespace Kavrel

#endif
