#ifndef KAVREL_METADATA_ELEMENT_H
#define KAVREL_METADATA_ELEMENT_H

#include <Kavrel/Export.h>
#include <Kavrel/MetaMetadata/AbstractMetaAttribute.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/SharedPtr.h>

#include <memory>

namespace Kavrel
{
namespace DataIO
{
class DataSink;
}
namespace KLV
{
class Value;
}
namespace Metadata
{

class MetadataSet;
class PartitionDictionary;

namespace Visitors
{
class ElementVisitor;
class NonConstElementVisitor;
} // namespace Visitors

/// One property value of a metadata set: one item of a local set, typed by a
/// meta-attribute (a MetaAttribute of the set's class, a MisplacedAttribute
/// or an UnknownAttribute).
///
/// The element shares the meta-attribute (it keeps it alive) and belongs to
/// exactly one set, which it borrows and which owns and deletes it. The six
/// concrete kinds tell the set's owner about every change of their value
/// before it happens; this base sends nothing.
class KAVREL_API Element
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Writes the value bytes only (no tag, no length).
    virtual void serializeValue(DataIO::DataSink& sink) const = 0;
    virtual ~Element();
    /// Replaces the value by one read from the bytes of a local-set item.
    virtual void load(KLV::Value& value) = 0;
    virtual Templates::SharedPtr<MetaMetadata::AbstractMetaAttribute const> const& metaAttribute() const;
    /// The set that holds the element.
    virtual MetadataSet& metadataSet() const;
    /// True when no value object is held.
    virtual bool empty() const = 0;
    /// Byte length of the value as written; 0 when empty. Never truncated to
    /// 16 bits.
    virtual unsigned long long totalLength() const = 0;
    virtual void accept(Visitors::ElementVisitor& visitor) const = 0;
    virtual void accept(Visitors::NonConstElementVisitor& visitor) = 0;
    /// Writes the element as one local-set item: the 2-byte tag the partition
    /// dictionary gives (or, for an unknown attribute, the tag it was read
    /// with), the length in lengthSize bytes (1, 2 or 4) and the value. An
    /// empty element writes nothing. Every check comes before the first byte
    /// is written, so a refusal leaves the sink untouched:
    /// Exceptions::Assertion for another width; the partition dictionary's
    /// Exceptions::LocalTagNotFound for a label the primer lacks;
    /// Exceptions::InvalidElementLength for a length that does not fit the
    /// width.
    virtual void serialize(DataIO::DataSink& sink, PartitionDictionary const& dictionary, int lengthSize) const;
    /// A new element of the same class, the same meta-attribute and a copy
    /// of the value, belonging to set; the copy is reported to set's owner as
    /// added.
    virtual std::unique_ptr<Element> clone(MetadataSet& set) const = 0;

protected:
    Element(Templates::SharedPtr<MetaMetadata::AbstractMetaAttribute const> attribute, MetadataSet& set);
    /// The same attribute and the same set.
    Element(Element const& other);
    /// The same attribute, belonging to set.
    Element(Element const& other, MetadataSet& set);
    Element& operator=(Element const&) = delete;

private:
    // Held by the element itself, not behind an Impl of its own: a loaded
    // header has a million elements, and each Impl would be one more block.
    Templates::SharedPtr<MetaMetadata::AbstractMetaAttribute const> attribute_;
    MetadataSet* set_;
};

} // namespace Metadata
} // namespace Kavrel

#endif
