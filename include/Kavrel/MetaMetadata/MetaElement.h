#ifndef KAVREL_METAMETADATA_METAELEMENT_H
#define KAVREL_METAMETADATA_METAELEMENT_H

#include <Kavrel/Export.h>
#include <Kavrel/MetaMetadata/PropertyMap.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Types/Identifiers/Identifier.h>
#include <Kavrel/Types/UniversalLabel.h>

namespace Kavrel
{
namespace MetaMetadata
{

namespace Visitors
{
class MetaElementVisitor;
class NonConstMetaElementVisitor;
}

/// The description of one property wherever it occurs: its universal label
/// and its value type (data type). The concrete kinds are MetaSimpleElement,
/// MetaReferenceElement, MetaCollection and MetaReferenceCollection; which
/// kind and types a property has decides the element a metadata set creates
/// for it. The property "name" is the property's name in messages.
///
/// Built by the client and handed to the Dictionary, which owns it from then
/// on; meta-attributes refer to it without owning it.
class KAVREL_API MetaElement : public PropertyMap
{
    KAVREL_ALLOCATION_OPERATORS
public:
    MetaElement(MetaElement const& other);
    ~MetaElement() override;

    /// Copies the properties, the label and the data type.
    virtual MetaElement& operator=(MetaElement const& other);

    virtual void accept(Visitors::MetaElementVisitor& visitor) const = 0;
    virtual void accept(Visitors::NonConstMetaElementVisitor& visitor) = 0;

    Types::UniversalLabel const& universalLabel() const;
    Types::Identifiers::Identifier dataType() const;

    class Impl;

protected:
    MetaElement(Types::UniversalLabel const& label, Types::Identifiers::Identifier dataType);

private:
    Templates::Pimpl<Impl> impl_;
};

/// The same object, or the same data type, equal labels and equal properties.
KAVREL_API bool operator==(MetaElement const& a, MetaElement const& b);

} // namespace MetaMetadata
} // namespace Kavrel

#endif
