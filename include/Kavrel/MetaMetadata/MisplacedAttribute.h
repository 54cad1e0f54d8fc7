#ifndef KAVREL_METAMETADATA_MISPLACEDATTRIBUTE_H
#define KAVREL_METAMETADATA_MISPLACEDATTRIBUTE_H

#include <Kavrel/Export.h>
#include <Kavrel/MetaMetadata/AbstractMetaAttribute.h>
#include <Kavrel/MetaMetadata/MetaElement.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

namespace Kavrel
{
namespace MetaMetadata
{

/// Types an item of a loaded set whose label the dictionary knows as a
/// meta-element but the set's class does not list. The meta-element is
/// borrowed from the dictionary.
class KAVREL_API MisplacedAttribute : public AbstractMetaAttribute
{
    KAVREL_ALLOCATION_OPERATORS
public:
    explicit MisplacedAttribute(MetaElement const& element);
    MisplacedAttribute(MisplacedAttribute const& other);
    /// Refers to other's meta-element from then on.
    MisplacedAttribute& operator=(MisplacedAttribute const& other);
    ~MisplacedAttribute() override;

    /// Calls visitor.visit(MisplacedAttribute const&).
    void accept(AbstractMetaAttributeVisitor& visitor) const override;

    /// Exceptions::Assertion should the element be missing (never for an
    /// attribute built by the constructor).
    MetaElement const& metaElement() const;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

/// The same meta-element object.
KAVREL_API bool operator==(MisplacedAttribute const& a, MisplacedAttribute const& b);

} // namespace MetaMetadata
} // namespace Kavrel

#endif
