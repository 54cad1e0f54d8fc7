/*
 * Shared helpers for the element classes and their factory. Some reduce an attribute or
 * meta-element to what a caller needs, using visitors or type checks; others mark the element
 * being worked on in the current thread, report exceptions that cannot be thrown further, and
 * compute the length of a collection.
 */
#include "Metadata/ElementSupport.h"

#include <Kavrel/Exceptions/BaseException.h>
#include <Kavrel/Exceptions/NotFound.h>
#include <Kavrel/MetaMetadata/AbstractMetaAttributeVisitor.h>
#include <Kavrel/MetaMetadata/MetaAttribute.h>
#include <Kavrel/MetaMetadata/MetaCollection.h>
#include <Kavrel/MetaMetadata/MetaReferenceCollection.h>
#include <Kavrel/MetaMetadata/MetaReferenceElement.h>
#include <Kavrel/MetaMetadata/MetaSimpleElement.h>
#include <Kavrel/MetaMetadata/MisplacedAttribute.h>
#include <Kavrel/MetaMetadata/UnknownAttribute.h>
#include <Kavrel/MetaMetadata/Visitors/GetMetaElementVisitor.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Types/Visitors/GetIdentifierVisitor.h>

#include "Exceptions/Raise.h"

#include <typeinfo>

namespace Kavrel
{
namespace Metadata
{
namespace Support
{

namespace
{

// Collects the facts in one visit. Only a MetaAttribute supplies all three; a MisplacedAttribute
// gives just its meta-element, and an UnknownAttribute leaves the defaults, so callers must test
// the pointers before use.
class FactsVisitor : public MetaMetadata::AbstractMetaAttributeVisitor
{
public:
    void visit(MetaMetadata::MetaAttribute const& attribute) override
    {
        facts_.metaElement = &attribute.metaElement();
        facts_.status = attribute.requiredStatus();
        facts_.metaAttribute = &attribute;
    }
    void visit(MetaMetadata::MisplacedAttribute const& attribute) override
    {
        facts_.metaElement = &attribute.metaElement();
    }
    void visit(MetaMetadata::UnknownAttribute const&) override {}

    AttributeFacts facts_;
};

} // namespace

AttributeFacts factsOf(MetaMetadata::AbstractMetaAttribute const* attribute)
{
    FactsVisitor visitor;
    if (attribute != nullptr)
        attribute->accept(visitor);
    return visitor.facts_;
}

// Meant for text such as messages: a missing meta-element or a missing name both give the
// placeholder instead of an exception.
std::wstring propertyName(MetaMetadata::MetaElement const* metaElement)
{
    if (metaElement != nullptr)
    {
        try
        {
            return metaElement->getProperty(L"name");
        }
        catch (Exceptions::NotFound const&)
        {
        }
    }
    return L"<unknown>";
}

// Differs from propertyName in that a meta-element without a name lets NotFound through to the
// caller.
std::wstring collectionPropertyName(MetaMetadata::MetaElement const* metaElement)
{
    if (metaElement == nullptr)
        return L"<unknown>";
    return metaElement->getProperty(L"name");
}

Types::Identifiers::Identifier identifierOf(Types::BaseType const& value)
{
    Types::Visitors::GetIdentifierVisitor visitor;
    value.accept(visitor);
    return visitor.identifier();
}

// Null in gives null out, but a meta-element that exists and is no collection fails the assertion.
MetaMetadata::MetaCollectionElement const* metaCollectionOf(MetaMetadata::MetaElement const* metaElement)
{
    if (metaElement == nullptr)
        return nullptr;
    MetaMetadata::Visitors::GetMetaElementVisitor<MetaMetadata::MetaCollectionElement> visitor;
    metaElement->accept(visitor);
    KAVREL_ASSERT(visitor.get() != nullptr, "visitor.get() != 0");
    return visitor.get();
}

MetadataSetOwner* ownerOf(MetadataSet& set)
{
    return set.owner();
}

MetaMetadata::MetaValueHolder const* valueHolderOf(MetaMetadata::MetaElement const* metaElement)
{
    // The two exact types are compared first, which spares them the dynamic_cast; a derived or
    // other class falls through to it and yields null if it is no value holder. metaElement must
    // not be null, since typeid of a dereferenced null pointer throws std::bad_typeid.
    std::type_info const& type = typeid(*metaElement);
    if (type == typeid(MetaMetadata::MetaSimpleElement))
        return static_cast<MetaMetadata::MetaSimpleElement const*>(metaElement);
    if (type == typeid(MetaMetadata::MetaCollection))
        return static_cast<MetaMetadata::MetaCollection const*>(metaElement);
    return dynamic_cast<MetaMetadata::MetaValueHolder const*>(metaElement);
}

MetaMetadata::MetaReferenceHolder const* referenceHolderOf(MetaMetadata::MetaElement const* metaElement)
{
    std::type_info const& type = typeid(*metaElement);
    if (type == typeid(MetaMetadata::MetaReferenceElement))
        return static_cast<MetaMetadata::MetaReferenceElement const*>(metaElement);
    if (type == typeid(MetaMetadata::MetaReferenceCollection))
        return static_cast<MetaMetadata::MetaReferenceCollection const*>(metaElement);
    return dynamic_cast<MetaMetadata::MetaReferenceHolder const*>(metaElement);
}

namespace
{
// One marker for each thread, so work on an element in one thread is not seen in another.
thread_local Element const* elementGoing = nullptr;
}

// Remembers the previous marker so that guards can nest: with A marked and then B, is(A) is false
// until B's guard ends and restores A. Guards must therefore end in reverse order, as local
// objects do.
ElementGoing::ElementGoing(Element const& element) noexcept : previous_(elementGoing)
{
    elementGoing = &element;
}

ElementGoing::~ElementGoing()
{
    elementGoing = previous_;
}

bool ElementGoing::is(Element const& element) noexcept
{
    return elementGoing == &element;
}

void reportDestructionFault() noexcept
{
    try
    {
        // Rethrows the exception being handled to find its type, so this may only be called from
        // within a catch block; with no exception active, a bare throw ends the program through
        // std::terminate.
        throw;
    }
    catch (Exceptions::BaseException const& fault)
    {
        Exceptions::reportUnthrown(fault);
    }
    catch (...)
    {
    }
}

unsigned long long collectionLength(Types::Collection const* collection)
{
    if (collection == nullptr)
        return 0;
    // The cast comes first so that the product is formed in 64 bits. Three items of 16 bytes give
    // 8 + 48 = 56; an empty collection still counts 8, whereas a null one counts 0.
    return 8 + static_cast<unsigned long long>(collection->size()) * collection->elementSize();
}

} // namespace Support
} // namespace Metadata
} // namespace Kavrel
