#ifndef KAVREL_METADATA_METADATASET_H
#define KAVREL_METADATA_METADATASET_H

#include <Kavrel/Export.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/MetaMetadata/AbstractMetaAttribute.h>
#include <Kavrel/MetaMetadata/MetaMetadataSet.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/SharedPtr.h>
#include <Kavrel/Types/UUID.h>
#include <Kavrel/Types/UniversalLabel.h>

#include <map>
#include <vector>

namespace Kavrel
{
namespace DataIO
{
class DataSink;
}
namespace KLV
{
class Packet;
}
namespace Metadata
{

class Element;
class MetadataSetOwner;
class PartitionDictionary;

namespace Structural
{
class ApplicationPlugInObject;
}
namespace Visitors
{
class MetadataSetVisitor;
class NonConstMetadataSetVisitor;
}

/// One header-metadata local set as an object: one element per property of
/// its class (MetaMetadataSet), keyed by the property's label, and the
/// invalid elements that loading keeps for items the class does not
/// describe. The set owns and deletes its elements; it borrows its class
/// (which must outlive it) and its owner, which hears of every change of its
/// elements. Not copyable.
///
/// On the wire a set is its key, a BER length and items of a 2-byte local
/// tag, a length of the key's width (1, 2 or 4 bytes; 2 for a class-14 key)
/// and the value. Loading keeps every item: one the class lacks, one whose
/// tag nothing resolves and one whose value cannot be decoded each become an
/// invalid element holding what was read, written back on request. A set
/// whose layout cannot be read at all (a key with other widths, an item cut
/// off inside its tag or length) is refused before anything changes, so that
/// the caller can keep its bytes as they are.
class KAVREL_API MetadataSet
{
    KAVREL_ALLOCATION_OPERATORS
public:
    typedef std::map<Types::UniversalLabel, Element*> ElementMap;
    typedef ElementMap::iterator ElementIterator;
    typedef ElementMap::const_iterator ConstElementIterator;
    typedef std::vector<Element*> InvalidElementList;
    typedef InvalidElementList::iterator InvalidElementIterator;
    typedef InvalidElementList::const_iterator ConstInvalidElementIterator;

    /// Copies key and makes one empty element per attribute of metaMetadataSet
    /// (none for a null class), sending nothing to owner. A class whose key
    /// differs from key throws Exceptions::InvalidMetadataSet; the element
    /// factory's refusals pass
    /// through. Width of the BER length written: 4.
    MetadataSet(KLV::Key const& key, MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    /// Deletes every element, valid (label order) and invalid (list order);
    /// the owner is not told of the set, only of the values its elements
    /// held.
    virtual ~MetadataSet();
    MetadataSet(MetadataSet const&) = delete;
    MetadataSet& operator=(MetadataSet const&) = delete;

    /// Fills the elements from the items of packet's value, in file order,
    /// each tag resolved through dictionary (strictly first when strict, then
    /// leniently), and takes the packet's BER width as the one written. Run
    /// once, on a set just built. Items that do not fit the class become
    /// invalid elements (see createInvalidElement); a 32-byte item for the
    /// DMS-1 ExtendedClipID is widened to a 64-byte UMID with 32 zero bytes;
    /// a 19.01 that the primer maps to another label than the dictionary still
    /// loads as the Packages property of a class that has one.
    ///
    /// Refused before any element or the BER width changes, so that the
    /// caller can keep the set as raw bytes: Exceptions::InvalidMetadataSet
    /// for a key whose tag width is not 2 or whose length width is not 1, 2
    /// or 4 (the value is then left unread); Exceptions::InvalidLength for a
    /// value that ends inside an item's length, and the tag reader's
    /// Exceptions::InvalidLength for one that ends inside a tag, each
    /// carrying every byte of the value (the value is then read); the
    /// source's own errors. An owner that refuses an element event stops
    /// loading with its exception, the elements loaded before it kept.
    virtual void load(KLV::Packet& packet, PartitionDictionary const& dictionary, bool strict);

    /// The class given at construction; may be null.
    virtual MetaMetadata::MetaMetadataSet const* metaMetadataSet() const;
    virtual KLV::Key const& key() const;
    /// The value of the InstanceUID element, else of the first misplaced
    /// InstanceUID item among the invalid elements; null when there is none.
    /// Exceptions::Assertion when the property is not a simple element, its
    /// value not a UUID, or the invalid element not simple.
    virtual Types::UUID const* instanceUID() const;
    /// The value of the ObjectClass element, else of the first misplaced
    /// ObjectClass item among the invalid elements; null when there is none.
    /// Exceptions::Assertion when the property is not a simple element, its
    /// value not a label, or the invalid element not simple.
    virtual Types::UniversalLabel const* objectClass() const;
    /// Stores a copy of value as the ObjectClass; null empties it.
    /// Exceptions::NotFound when the class has no ObjectClass property, the
    /// element's refusals (Exceptions::InvalidChange) otherwise.
    virtual void objectClass(Types::UniversalLabel const* value);
    /// The application plug-in objects attached to the set (the
    /// ApplicationPlugInBatch property): their number, 0 when the class has
    /// no such property;
    virtual unsigned int applicationPlugInObjectCount() const;
    /// the one referenced at index, null when the class has no such property
    /// or the reference names no application plug-in object of the owner
    /// (Exceptions::IndexOutOfBounds at or past the count,
    /// Exceptions::Assertion for a set without an owner);
    virtual Structural::ApplicationPlugInObject* applicationPlugInObject(unsigned int index) const;
    /// a reference to object appended (null changes nothing;
    /// Exceptions::Assertion for an object of another owner,
    /// Exceptions::NotFound when the class has no such property);
    virtual void appendApplicationPlugInObject(Structural::ApplicationPlugInObject* object);
    /// the reference at index removed (Exceptions::IndexOutOfBounds past the
    /// end, Exceptions::NotFound when the class has no such property).
    virtual void removeApplicationPlugInObject(unsigned int index);
    /// The element of label; never null. Exceptions::NotFound, naming the
    /// label, when the class has no such property.
    virtual Element* find(Types::UniversalLabel const& label);
    virtual Element const* find(Types::UniversalLabel const& label) const;
    /// The number of elements of the class's properties, empty ones included.
    virtual unsigned int size() const;
    /// Writes the key, the length of the value in berLength() bytes, the
    /// non-empty elements in label order and, when withInvalid, the non-empty
    /// invalid elements in the order they were made, each as one item whose
    /// tag dictionary gives (an unknown attribute keeps the tag it was read
    /// with). Refused with nothing written: Exceptions::InvalidMetadataSet
    /// when there are items to write and the key gives 1- or 4-byte tags (a
    /// key built in memory: the items carry 2-byte tags, so the lengths
    /// would not match them); Exceptions::InvalidFormat when the length does
    /// not fit berLength(); the values' Exceptions::InvalidLength for one too large
    /// to tell its size. The elements' own refusals (Element::serialize) come
    /// after the items before them.
    virtual void serialize(DataIO::DataSink& sink, PartitionDictionary const& dictionary, bool withInvalid) const;
    /// The bytes serialize writes: key, BER length and the items. Refuses
    /// 1- and 4-byte tag keys as serialize does.
    virtual unsigned long long serializedSize(bool withInvalid) const;
    /// Calls visitor.visit with this set. A structural class calls the visit
    /// of its own class instead when the visitor is a structural one.
    virtual void accept(Visitors::MetadataSetVisitor& visitor) const;
    virtual void accept(Visitors::NonConstMetadataSetVisitor& visitor);

    /// A copy of this set with a new InstanceUID, made by the set factory for
    /// owner (this set's own owner when null) with the class that owner's
    /// meta-dictionary holds for the key, filed and announced by owner
    /// (metadataSetCloned) before its elements are copied; a copy with no
    /// owner at all belongs to the caller. Simple values and collections of
    /// values are copied as they are, invalid elements by the same rules as
    /// valid ones; weak references never. A shallow copy has no references at all; a
    /// deep one (deep true) copies every set this one names by a strong
    /// reference, and so on down the tree, each copy named by its parent's
    /// copy; a reference that names no set of this set's owner is left out.
    /// Exceptions::InvalidFormat for a deep clone whose strong references
    /// lead back to a set on the way down (nothing is copied then);
    /// Exceptions::Assertion when the copy's class lacks a property of this
    /// set's class. A
    /// clone that fails part way stays in its owner with what was copied.
    MetadataSet* clone(bool deep, MetadataSetOwner* owner) const;

    /// The completeness queries: each appends to elements the valid elements
    /// (label order) that still lack what the meta-dictionary asks for,
    /// without clearing it. With S the required status of an element's
    /// attribute, V its "RequiresSemanticsValidation" text and D its
    /// distinguished value (an element holds D when its serialized value
    /// begins with D's serialized bytes):
    /// open: S "Req" or "E/req", V empty, the element empty;
    void openElements(std::vector<Element*>& elements) const;
    /// incomplete: S "B.Effort", V empty, the element empty or holding D;
    void incompleteElements(std::vector<Element*>& elements) const;
    /// possibly open: V not empty, the element empty;
    void possiblyOpenElements(std::vector<Element*>& elements) const;
    /// possibly incomplete: V not empty, the element holding D;
    void possiblyIncompleteElements(std::vector<Element*>& elements) const;
    /// possibly forbidden: V not empty, the element not empty;
    void possiblyForbiddenElements(std::vector<Element*>& elements) const;
    /// to validate: V not empty, the element empty or holding D.
    /// Each throws Exceptions::Assertion for a valid element whose
    /// attribute is not a MetaAttribute, and the property map's
    /// Exceptions::NotFound for an attribute without the
    /// "RequiresSemanticsValidation" property.
    void getSemanticsValidationElements(std::vector<Element*>& elements) const;

    /// May be null.
    MetadataSetOwner* owner() const;
    /// The width in bytes of the BER length written after the key.
    void berLength(unsigned char width);
    unsigned char berLength() const;

    /// (label, element) in ascending label byte order.
    ElementIterator begin();
    ElementIterator end();
    ConstElementIterator begin() const;
    ConstElementIterator end() const;

    /// The invalid elements in the order they were made.
    InvalidElementIterator invalidBegin();
    InvalidElementIterator invalidEnd();
    ConstInvalidElementIterator invalidBegin() const;
    ConstInvalidElementIterator invalidEnd() const;
    unsigned int invalidSize() const;

    /// A new, empty element typed by attribute (of the kind its meta-element
    /// calls for; a simple element for an unknown attribute), appended to the
    /// invalid elements and owned by the set. Nothing is checked and the
    /// owner hears nothing.
    Element* createInvalidElement(Templates::SharedPtr<MetaMetadata::AbstractMetaAttribute const> attribute);
    /// Removes element (found by address) from the invalid elements and
    /// deletes it. Exceptions::NotFound when it is not one of them.
    void removedInvalidElement(Element const* element);

    class Impl;

private:
    friend class MetadataSetInternals;
    Templates::Pimpl<Impl> impl_;
};

} // namespace Metadata
} // namespace Kavrel

#endif
