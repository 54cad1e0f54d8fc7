/*
 * Holds what collection elements have in common: the type of their items and the limits on their
 * number. The constructor rejects a data type that is no collection and limits in the wrong order,
 * so a constructed object has a minimum no greater than its maximum. Label, data type and
 * properties stay in MetaElement.
 */
#include <Kavrel/MetaMetadata/MetaCollectionElement.h>

#include <Kavrel/Exceptions/InvalidMetaElement.h>

#include "MetaMetadata/TypeChecks.h"

#include <string>

namespace Kavrel
{
namespace MetaMetadata
{

// From 0 to 4294967295, the largest 32-bit value, which in effect sets no limit.
MetaCollectionElement::CollectionSizeLimits::CollectionSizeLimits() : minimum_(0), maximum_(0xFFFFFFFFu) {}

// The order is not checked here: a reversed pair can exist until a MetaCollectionElement is
// constructed with it.
MetaCollectionElement::CollectionSizeLimits::CollectionSizeLimits(unsigned int minimum, unsigned int maximum)
    : minimum_(minimum), maximum_(maximum)
{
}

unsigned int MetaCollectionElement::CollectionSizeLimits::minimum() const
{
    return minimum_;
}

unsigned int MetaCollectionElement::CollectionSizeLimits::maximum() const
{
    return maximum_;
}

class MetaCollectionElement::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(CollectionSizeLimits limits, Types::Identifiers::Identifier dataSubType)
        : limits_(limits), dataSubType_(dataSubType)
    {
    }

    CollectionSizeLimits limits_;
    Types::Identifiers::Identifier dataSubType_;
};

MetaCollectionElement::MetaCollectionElement(Types::UniversalLabel const& label, CollectionSizeLimits limits,
                                             Types::Identifiers::Identifier dataType,
                                             Types::Identifiers::Identifier dataSubType)
    : MetaElement(label, dataType), impl_(new Impl(limits, dataSubType))
{
    // Runs after the base and impl_ are built. If a check throws, the language destroys both
    // again, so nothing leaks.
    KAVREL_CHECK_META_TYPE(TypeChecks::isCollection(dataType),
                           L"Tried to create a MetaCollectionElement derived class with dataType: ", dataType);
    // Equal limits pass and fix the size: [2;2] is accepted, while [5;3] throws with "[5;3]" in
    // its message.
    if (limits.maximum() < limits.minimum())
    {
        std::wstring const message = L"Tried to create a MetaCollectionElement derived class with invalid limits: [" +
                                     std::to_wstring(limits.minimum()) + L";" + std::to_wstring(limits.maximum()) +
                                     L"]";
        throw Exceptions::InvalidMetaElement(message.c_str(), __FILE__, __LINE__);
    }
}

MetaCollectionElement::MetaCollectionElement(MetaCollectionElement const& other)
    : MetaElement(other), impl_(other.impl_)
{
}

MetaCollectionElement::~MetaCollectionElement() {}

MetaCollectionElement& MetaCollectionElement::operator=(MetaCollectionElement const& other)
{
    if (this != &other)
    {
        // The base part carries the label, data type and properties, and impl_ only the limits and
        // item type, so both are needed for a full assignment.
        MetaElement::operator=(other);
        impl_ = other.impl_;
    }
    return *this;
}

Types::Identifiers::Identifier MetaCollectionElement::dataSubType() const
{
    return impl_->dataSubType_;
}

MetaCollectionElement::CollectionSizeLimits MetaCollectionElement::collectionSizeLimits() const
{
    return impl_->limits_;
}

bool operator==(MetaCollectionElement::CollectionSizeLimits const& a,
                MetaCollectionElement::CollectionSizeLimits const& b)
{
    return a.minimum() == b.minimum() && a.maximum() == b.maximum();
}

bool operator==(MetaCollectionElement const& a, MetaCollectionElement const& b)
{
    // The small values are compared first, so the properties are reached only if these agree.
    return a.dataSubType() == b.dataSubType() && a.collectionSizeLimits() == b.collectionSizeLimits() &&
           static_cast<MetaElement const&>(a) == static_cast<MetaElement const&>(b);
}

} // namespace MetaMetadata
} // namespace Kavrel
