#ifndef KAVREL_METADATA_METADATASET_H
#define KAVREL_METADATA_METADATASET_H

#include <Kavrel/Export.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/MetaMetadata/MetaMetadataSet.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Types/UUID.h>
#include <Kavrel/Types/UniversalLabel.h>

#include <map>
#include <vector>

namespace Kavrel
{
namespace Metadata
{

class Element;
class MetadataSetOwner;

/// One header-metadata local set as an object: one element per property of
/// its class (MetaMetadataSet), keyed by the property's label, and the
/// invalid elements that loading keeps for items the class does not
/// describe. The set owns and deletes its elements; it borrows its class
/// (which must outlive it) and its owner, which hears of every change of its
/// elements. Not copyable.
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
    /// differs from key throws Exceptions::InvalidMetadataSet "MetadataSet Key
    /// and MetaMetadataSet do not agree"; the element factory's refusals pass
    /// through. Width of the BER length written: 4.
    MetadataSet(KLV::Key const& key, MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    /// Deletes every element, valid (label order) and invalid (list order);
    /// the owner is not told of the set, only of the values its elements
    /// held.
    virtual ~MetadataSet();
    MetadataSet(MetadataSet const&) = delete;
    MetadataSet& operator=(MetadataSet const&) = delete;

    /// The class given at construction; may be null.
    virtual MetaMetadata::MetaMetadataSet const* metaMetadataSet() const;
    virtual KLV::Key const& key() const;
    /// The value of the InstanceUID element, else of the first misplaced
    /// InstanceUID item among the invalid elements; null when there is none.
    /// Exceptions::Assertion "simpleElementVisitor.get () != 0" when the
    /// property is not a simple element, "visitor.get () != 0" when its value
    /// is not a UUID, "instanceUIDElement != 0" when the invalid element is
    /// not simple.
    virtual Types::UUID const* instanceUID() const;
    /// The element of label; never null. Exceptions::NotFound "No element
    /// with this Universal Label was found: " and the label in dotted
    /// hexadecimal when the class has no such property.
    virtual Element* find(Types::UniversalLabel const& label);
    virtual Element const* find(Types::UniversalLabel const& label) const;
    /// The number of elements of the class's properties, empty ones included.
    virtual unsigned int size() const;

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

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace Metadata
} // namespace Kavrel

#endif
