#ifndef KAVREL_METAMETADATA_METAATTRIBUTE_H
#define KAVREL_METAMETADATA_METAATTRIBUTE_H

#include <Kavrel/Export.h>
#include <Kavrel/MetaMetadata/AbstractMetaAttribute.h>
#include <Kavrel/MetaMetadata/AttributeRequiredStatus.h>
#include <Kavrel/MetaMetadata/MetaElement.h>
#include <Kavrel/MetaMetadata/PropertyMap.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Types/BaseType.h>
#include <Kavrel/Types/LocalTag.h>

#include <memory>

namespace Kavrel
{
namespace MetaMetadata
{

/// One property as a member of one set class: which meta-element, how
/// strongly the class requires it, an optional distinguished value and an
/// optional static local tag. The property "RequiresSemanticsValidation" is
/// read by the completeness queries of metadata sets.
///
/// The meta-element is borrowed and must outlive the attribute (the
/// dictionary's elements do). The distinguished value is owned; copies of an
/// attribute share it (reference counted), so it is destroyed exactly once.
/// The static local tag takes part only in equality: the tags the library
/// writes and resolves are those added to the Dictionary.
class KAVREL_API MetaAttribute : public AbstractMetaAttribute, public PropertyMap
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// distinguishedValue may be empty; staticLocalTag may be null (it is
    /// copied when given).
    MetaAttribute(MetaElement const& element, AttributeRequiredStatus::Status status,
                  std::unique_ptr<Types::BaseType const> distinguishedValue, Types::LocalTag const* staticLocalTag);
    /// The copy refers to the same meta-element and shares the distinguished
    /// value.
    MetaAttribute(MetaAttribute const& other);
    MetaAttribute& operator=(MetaAttribute const& other);
    ~MetaAttribute() override;

    /// Calls visitor.visit(MetaAttribute const&).
    void accept(AbstractMetaAttributeVisitor& visitor) const override;

    MetaElement const& metaElement() const;
    AttributeRequiredStatus::Status requiredStatus() const;
    /// Null when there is none.
    Types::BaseType const* getDistinguishedValue() const;
    /// Null when there is none.
    Types::LocalTag const* staticLocalTag() const;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

/// True for the same meta-element object (not merely an equal one), the same
/// required status, equal properties and, when a has a static local tag, an
/// equal tag in b (b without one is then unequal; when a has none the tags
/// are not compared). The distinguished value takes no part.
KAVREL_API bool operator==(MetaAttribute const& a, MetaAttribute const& b);

} // namespace MetaMetadata
} // namespace Kavrel

#endif
