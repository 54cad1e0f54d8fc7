/*
 * Describes an element that holds a plain value, neither a collection nor a reference, with an
 * optional list of allowed values. The MetaElement base carries label and type, and the
 * MetaValueHolder base carries the allowed values. Both constructors finish with the same type
 * check.
 */
#include <Kavrel/MetaMetadata/MetaSimpleElement.h>

#include <Kavrel/MetaMetadata/Visitors/MetaElementVisitor.h>
#include <Kavrel/MetaMetadata/Visitors/NonConstMetaElementVisitor.h>

#include "MetaMetadata/TypeChecks.h"

namespace Kavrel
{
namespace MetaMetadata
{

namespace
{

// A type passes only if it fails both tests: ARRAY and STRONG_REFERENCE are each refused.
void checkSimpleType(Types::Identifiers::Identifier dataType)
{
    KAVREL_CHECK_META_TYPE(!TypeChecks::isCollection(dataType) && !TypeChecks::isReference(dataType),
                           L"Tried to create a MetaSimpleElement with dataType: ", dataType);
}

} // namespace

MetaSimpleElement::MetaSimpleElement(Types::UniversalLabel const& label, Types::Identifiers::Identifier dataType)
    : MetaElement(label, dataType), MetaValueHolder()
{
    checkSimpleType(dataType);
}

MetaSimpleElement::MetaSimpleElement(Types::UniversalLabel const& label, std::vector<Types::BaseType*> allowedValues,
                                     Types::Identifiers::Identifier dataType)
    : MetaElement(label, dataType), MetaValueHolder(allowedValues)
{
    // The value holder already owns the objects behind allowedValues when this check runs, so a
    // refused type destroys them too. The caller must not delete them after either outcome.
    checkSimpleType(dataType);
}

MetaSimpleElement::MetaSimpleElement(MetaSimpleElement const& other) : MetaElement(other), MetaValueHolder(other) {}

MetaSimpleElement::~MetaSimpleElement() {}

MetaSimpleElement& MetaSimpleElement::operator=(MetaSimpleElement const& other)
{
    if (this != &other)
    {
        MetaElement::operator=(other);
        MetaValueHolder::operator=(other);
    }
    return *this;
}

void MetaSimpleElement::accept(Visitors::MetaElementVisitor& visitor) const
{
    visitor.visit(*this);
}

void MetaSimpleElement::accept(Visitors::NonConstMetaElementVisitor& visitor)
{
    visitor.visit(*this);
}

bool operator==(MetaSimpleElement const& a, MetaSimpleElement const& b)
{
    return static_cast<MetaElement const&>(a) == static_cast<MetaElement const&>(b);
}

} // namespace MetaMetadata
} // namespace Kavrel
