#ifndef KAVREL_PROTECTED_METADATA_STRUCTURAL_STRUCTURALMETADATASET_COMMONIMPL_H
#define KAVREL_PROTECTED_METADATA_STRUCTURAL_STRUCTURALMETADATASET_COMMONIMPL_H

// The accessors behind every structural class. A property is one element of
// the set, found by its label; each accessor is that lookup, a narrowing of
// the element to the kind the property must have, and one element operation.
// They keep nothing: references and links are resolved through the owner's
// index on every call, so no set pointer is ever cached.
//
// Quiet results: a getter or counter reads null or 0 for a label the set's
// class does not declare and for an empty element. Everything else (an
// element of another kind, a value of another class, an index past the end)
// is reported, as the comment of each template says. Structural classes use
// these through the one-line macros of Metadata/Structural/Accessors.h.

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/Metadata/ArrayElement.h>
#include <Kavrel/Metadata/ArrayReferenceElement.h>
#include <Kavrel/Metadata/BatchElement.h>
#include <Kavrel/Metadata/BatchReferenceElement.h>
#include <Kavrel/Metadata/Element.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/MetadataSetOwner.h>
#include <Kavrel/Metadata/ReferenceElement.h>
#include <Kavrel/Metadata/SimpleElement.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/Metadata/Structural/Visitors/GetMetadataSetVisitor.h>
#include <Kavrel/Metadata/Visitors/GetElementVisitor.h>
#include <Kavrel/Metadata/Visitors/GetNonConstElementVisitor.h>
#include <Kavrel/Types/SimpleDataType.h>
#include <Kavrel/Types/UUID.h>
#include <Kavrel/Types/UniversalLabel.h>
#include <Kavrel/Types/Visitors/GetVisitor.h>

#include <memory>
#include <vector>

/// An internal check of the accessors: Exceptions::Assertion with the
/// condition text, reported from this file wherever it is expanded.
#define KAVREL_STRUCTURAL_ASSERT(condition, text)                                                                   \
    do                                                                                                              \
    {                                                                                                               \
        if (!(condition))                                                                                           \
            throw ::Kavrel::Exceptions::Assertion(text, "Metadata/Structural/StructuralMetadataSet_CommonImpl",     \
                                                  __LINE__);                                                        \
    } while (0)

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{
namespace Detail
{

/// element as kind E, or null.
template <class E>
E const* narrowElement(Element const& element)
{
    Metadata::Visitors::GetElementVisitor<E> visitor;
    element.accept(visitor);
    return visitor.get();
}

template <class E>
E* narrowElement(Element& element)
{
    Metadata::Visitors::GetNonConstElementVisitor<E> visitor;
    element.accept(visitor);
    return visitor.get();
}

/// value as exactly class T, or null.
template <class T>
T const* narrowValue(Types::SimpleDataType const& value)
{
    Types::Visitors::GetVisitor<T const> visitor;
    value.accept(visitor);
    return visitor.get();
}

/// The element of label as kind E; Exceptions::NotFound for an undeclared
/// label, Exceptions::Assertion text for another kind.
template <class E>
E const* findElement(MetadataSet const* set, Types::UniversalLabel const& label, char const* text)
{
    E const* element = narrowElement<E>(*set->find(label));
    KAVREL_STRUCTURAL_ASSERT(element != nullptr, text);
    return element;
}

template <class E>
E* findElement(MetadataSet* set, Types::UniversalLabel const& label, char const* text)
{
    E* element = narrowElement<E>(*set->find(label));
    KAVREL_STRUCTURAL_ASSERT(element != nullptr, text);
    return element;
}

/// A copy of value made through T's own allocator.
template <class T>
std::unique_ptr<Types::SimpleDataType> copyOf(T const& value)
{
    return std::unique_ptr<Types::SimpleDataType>(new T(value));
}

} // namespace Detail

/// The value of the simple (E = SimpleElement) or reference (E =
/// ReferenceElement) property label, owned by the element; null when the
/// class does not declare it or it is empty. Exceptions::Assertion
/// "simpleElementVisitor.get () != 0" for an element of another kind,
/// "visitor.get () != 0" for a value that is not exactly a T.
template <class T, class E>
T const* getSimpleAttribute(MetadataSet const* set, Types::UniversalLabel const& label)
{
    try
    {
        E const* element = Detail::findElement<E>(set, label, "simpleElementVisitor.get () != 0");
        if (element->value() == nullptr)
            return nullptr;
        T const* value = Detail::narrowValue<T>(*element->value());
        KAVREL_STRUCTURAL_ASSERT(value != nullptr, "visitor.get () != 0");
        return value;
    }
    catch (Exceptions::NotFound const&)
    {
        return nullptr;
    }
}

/// Stores a copy of *value in the simple property label; null empties it.
/// Exceptions::NotFound for an undeclared label, Exceptions::Assertion
/// "simpleElementVisitor.get () != 0" for another kind, and the element's
/// Exceptions::InvalidChange (a value of another type, none for a required
/// property), the stored value then unchanged.
template <class T>
void setSimpleAttribute(MetadataSet* set, Types::UniversalLabel const& label, T const* value)
{
    SimpleElement* element = Detail::findElement<SimpleElement>(set, label, "simpleElementVisitor.get () != 0");
    element->set(value != nullptr ? Detail::copyOf(*value) : std::unique_ptr<Types::SimpleDataType>(), false);
}

/// The number of items of the collection property label (E one of the four
/// collection kinds); 0 when undeclared or empty. Exceptions::Assertion
/// "collectionElementVisitor.get () != 0" for another kind.
template <class E>
unsigned int getCollectionElementCount(MetadataSet const* set, Types::UniversalLabel const& label)
{
    try
    {
        return Detail::findElement<E>(set, label, "collectionElementVisitor.get () != 0")->size();
    }
    catch (Exceptions::NotFound const&)
    {
        return 0;
    }
}

/// Item index of the value collection label, owned by the element.
/// Exceptions::NotFound for an undeclared label, Exceptions::Assertion
/// "collectionElementVisitor.get () != 0" for another kind, "element.get ()
/// != 0" for an item that is not a T, Exceptions::IndexOutOfBounds "Trying
/// to access a element beyond the end of data" at or past the count.
template <class E, class T>
T const* getCollectionElement(MetadataSet const* set, Types::UniversalLabel const& label, unsigned int index)
{
    E const* element = Detail::findElement<E>(set, label, "collectionElementVisitor.get () != 0");
    T const* item = Detail::narrowValue<T>(*element->at(index));
    KAVREL_STRUCTURAL_ASSERT(item != nullptr, "element.get () != 0");
    return item;
}

/// Inserts a copy of value before item index of the array property label
/// (index = count appends). Exceptions::Assertion "Element not found in
/// Metadata Set! Check Metadata Set builder." for an undeclared label,
/// "simpleElementVisitor.get () != 0" for another kind; the element's
/// Exceptions::IndexOutOfBounds past the count and Exceptions::InvalidChange.
template <class T>
void addCollectionElementAt(MetadataSet* set, Types::UniversalLabel const& label, T const& value, unsigned int index)
{
    try
    {
        ArrayElement* element = Detail::findElement<ArrayElement>(set, label, "simpleElementVisitor.get () != 0");
        element->insertAt(index, Detail::copyOf(value));
    }
    catch (Exceptions::NotFound const&)
    {
        KAVREL_STRUCTURAL_ASSERT(false, "Element not found in Metadata Set! Check Metadata Set builder.");
    }
}

/// Appends a copy of value to the collection property label (E = BatchElement
/// or ArrayElement). Exceptions::NotFound for an undeclared label,
/// Exceptions::Assertion "simpleElementVisitor.get () != 0" for another kind,
/// the element's Exceptions::InvalidChange.
template <class T, class E>
void appendCollectionElement(MetadataSet* set, Types::UniversalLabel const& label, T const& value)
{
    E* element = Detail::findElement<E>(set, label, "simpleElementVisitor.get () != 0");
    element->append(Detail::copyOf(value));
}

/// Removes item index of the collection property label, of values or of
/// references. Exceptions::NotFound for an undeclared label,
/// Exceptions::Assertion "simpleElementVisitor.get () != 0" for another kind,
/// the element's Exceptions::IndexOutOfBounds "Index out of bounds" and
/// Exceptions::InvalidChange.
template <class E>
void removeCollectionElement(MetadataSet* set, Types::UniversalLabel const& label, unsigned int index)
{
    Detail::findElement<E>(set, label, "simpleElementVisitor.get () != 0")->remove(index);
}

/// The first set of set's owner whose property label holds value, as a T;
/// null when none holds it or the first one is not a T (later ones are not
/// looked at). Exceptions::Assertion "metadataSet -> owner () != 0" for a set
/// without an owner.
template <class T, class V>
T* getMetadataSet(MetadataSet const* set, Types::UniversalLabel const& label, V const& value)
{
    MetadataSetOwner* owner = set->owner();
    KAVREL_STRUCTURAL_ASSERT(owner != nullptr, "metadataSet -> owner () != 0");
    std::vector<MetadataSet*> const found = owner->find(label, value);
    if (found.empty())
        return nullptr;
    Visitors::GetMetadataSetVisitor<T> visitor;
    found.front()->accept(visitor);
    return visitor.get();
}

/// The set that the reference property label (R = StrongReference or
/// WeakReference) names, as a T; null when undeclared, empty, dangling or of
/// another class. The assertions of getSimpleAttribute and getMetadataSet.
template <class R, class T>
T* getReferencedMetadataSet(MetadataSet const* set, Types::UniversalLabel const& label)
{
    R const* reference = getSimpleAttribute<R, ReferenceElement>(set, label);
    if (reference == nullptr)
        return nullptr;
    return getMetadataSet<T, Types::UUID>(set, StructuralMetadataULs::instanceUID(), reference->uuid());
}

/// The set that item index of the reference collection label names, as a
/// T; null when undeclared, dangling or of another class.
/// Exceptions::Assertion "collectionElementVisitor.get () != 0" for another
/// kind, "element.get () != 0" for an item that is not an R, and that of
/// getMetadataSet; Exceptions::IndexOutOfBounds "Trying to access a element
/// beyond the end of data" at or past the count.
template <class E, class R, class T>
T* getReferencedMetadataSets(MetadataSet const* set, Types::UniversalLabel const& label, unsigned int index)
{
    try
    {
        E const* element = Detail::findElement<E>(set, label, "collectionElementVisitor.get () != 0");
        R const* reference = Detail::narrowValue<R>(*element->at(index));
        KAVREL_STRUCTURAL_ASSERT(reference != nullptr, "element.get () != 0");
        return getMetadataSet<T, Types::UUID>(set, StructuralMetadataULs::instanceUID(), reference->uuid());
    }
    catch (Exceptions::NotFound const&)
    {
        return nullptr;
    }
}

/// The first set of the owner whose property targetLabel holds the value of
/// set's simple property label, as a T; null when that value is absent or
/// nothing matches. The assertions of getSimpleAttribute and getMetadataSet.
template <class V, class T>
T* getLinkedMetadataSet(MetadataSet const* set, Types::UniversalLabel const& label,
                        Types::UniversalLabel const& targetLabel)
{
    V const* value = getSimpleAttribute<V, SimpleElement>(set, label);
    if (value == nullptr)
        return nullptr;
    return getMetadataSet<T, V>(set, targetLabel, *value);
}

/// Makes the reference property label of set name target (a strong or weak
/// reference, as the property declares); a null target empties it.
/// Exceptions::Assertion "metadataSet != 0" for a null set; the same-owner
/// assertion "metadataSet -> owner () == mSetToReference -> owner ()" with
/// "\"Both metadata sets must have the same owner\""; "Element not found in
/// Metadata Set! Check Dictionary." for an undeclared label;
/// "referenceElementVisitor.get () != 0" for another kind; the element's
/// refusals of a target it may not reference.
void setReferencedMetadataSet(MetadataSet* set, Types::UniversalLabel const& label, MetadataSet const* target);

/// Checks that set and other have one owner (two without an owner count as
/// one): else Exceptions::Assertion whose message is condition, ": " and
/// "\"Both metadata sets must have the same owner\"".
void assertSameOwner(MetadataSet const* set, MetadataSet const* other, char const* condition);

/// Appends a reference to target to the reference batch label (null changes
/// nothing). The same-owner assertion before anything is looked up;
/// Exceptions::NotFound for an undeclared label, Exceptions::Assertion
/// "collectionElementVisitor.get () != 0" for another kind, the element's
/// refusals.
template <class E>
void appendReferencedMetadataSet(MetadataSet* parent, Types::UniversalLabel const& label, MetadataSet* target)
{
    if (target == nullptr)
        return;
    assertSameOwner(parent, target, "parent -> owner () == metadataSet -> owner ()");
    Detail::findElement<E>(parent, label, "collectionElementVisitor.get () != 0")->append(target);
}

/// Inserts a reference to target before item index of the reference array
/// label (index = count appends; null changes nothing). As
/// appendReferencedMetadataSet, and the element's
/// Exceptions::IndexOutOfBounds past the count.
template <class E>
void addReferencedMetadataSetAt(MetadataSet* parent, Types::UniversalLabel const& label, unsigned int index,
                                MetadataSet* target)
{
    if (target == nullptr)
        return;
    assertSameOwner(parent, target, "parent -> owner () == metadataSet -> owner ()");
    Detail::findElement<E>(parent, label, "collectionElementVisitor.get () != 0")->insertAt(index, target);
}

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
