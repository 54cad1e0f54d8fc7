#ifndef KAVREL_PROTECTED_METADATA_ELEMENTSUPPORT_H
#define KAVREL_PROTECTED_METADATA_ELEMENTSUPPORT_H

// What every element kind asks of its meta-attribute, and how it reaches the
// owner of its set, in one place.

#include <Kavrel/MetaMetadata/AbstractMetaAttribute.h>
#include <Kavrel/MetaMetadata/AttributeRequiredStatus.h>
#include <Kavrel/MetaMetadata/MetaCollectionElement.h>
#include <Kavrel/MetaMetadata/MetaElement.h>
#include <Kavrel/Types/BaseType.h>
#include <Kavrel/Types/Collection.h>
#include <Kavrel/Types/Identifiers/Identifier.h>

#include <string>

namespace Kavrel
{
namespace MetaMetadata
{
class MetaAttribute;
class MetaReferenceHolder;
class MetaValueHolder;
}
namespace Metadata
{

class Element;
class MetadataSet;
class MetadataSetOwner;

namespace Support
{

/// The meta-element of a MetaAttribute or a MisplacedAttribute (null for an
/// UnknownAttribute or no attribute), the status that counts for it
/// (OPTIONAL but for a MetaAttribute) and the MetaAttribute itself when the
/// attribute is one.
struct AttributeFacts
{
    MetaMetadata::MetaElement const* metaElement = nullptr;
    MetaMetadata::AttributeRequiredStatus::Status status = MetaMetadata::AttributeRequiredStatus::STATUS_OPTIONAL;
    MetaMetadata::MetaAttribute const* metaAttribute = nullptr;
};

AttributeFacts factsOf(MetaMetadata::AbstractMetaAttribute const* attribute);

/// The meta-element's "name", or "<unknown>" without a meta-element or a name.
std::wstring propertyName(MetaMetadata::MetaElement const* metaElement);

/// The name a collection's refusals give: "<unknown>" without a meta-element,
/// else the meta-element's "name"; a meta-element without one lets the
/// property map's Exceptions::NotFound pass.
std::wstring collectionPropertyName(MetaMetadata::MetaElement const* metaElement);

/// The value-type identifier of value (UNKNOWN when the visitor sets none).
Types::Identifiers::Identifier identifierOf(Types::BaseType const& value);

/// metaElement as a meta-collection; null for a null metaElement.
/// Exceptions::Assertion "visitor.get() != 0" for one that is not.
MetaMetadata::MetaCollectionElement const* metaCollectionOf(MetaMetadata::MetaElement const* metaElement);

/// The owner of the set, or null.
MetadataSetOwner* ownerOf(MetadataSet& set);

/// metaElement (not null) as its value-holder or reference-holder part, or
/// null when it has none: what dynamic_cast gives, without its search of the
/// class tree for the library's own meta-element classes, which every
/// element made asks for.
MetaMetadata::MetaValueHolder const* valueHolderOf(MetaMetadata::MetaElement const* metaElement);
MetaMetadata::MetaReferenceHolder const* referenceHolderOf(MetaMetadata::MetaElement const* metaElement);

/// Hands the fault of an owner that refused a destruction to the log: a
/// destructor cannot pass it on. Call only from a catch block.
void reportDestructionFault() noexcept;

/// Held by an element while it tells its owner that its value goes with it:
/// no listener can keep that value, so every listener is told whatever one
/// of them says (ElementGoing::is). Changes that listeners make meanwhile to
/// other elements are not concerned.
class ElementGoing
{
public:
    explicit ElementGoing(Element const& element) noexcept;
    ~ElementGoing();
    ElementGoing(ElementGoing const&) = delete;
    ElementGoing& operator=(ElementGoing const&) = delete;
    /// True while element tells of its own destruction.
    static bool is(Element const& element) noexcept;

private:
    Element const* previous_;
};

/// 8 plus count times item size, in 64 bits; 0 for no collection.
unsigned long long collectionLength(Types::Collection const* collection);

} // namespace Support
} // namespace Metadata
} // namespace Kavrel

#endif
