#ifndef KAVREL_METAMETADATA_METAREFERENCEELEMENT_H
#define KAVREL_METAMETADATA_METAREFERENCEELEMENT_H

#include <Kavrel/Export.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/MetaMetadata/MetaElement.h>
#include <Kavrel/MetaMetadata/MetaReferenceHolder.h>
#include <Kavrel/Platform/Allocation.h>

#include <vector>

namespace Kavrel
{
namespace MetaMetadata
{

/// A property holding one strong or weak reference to a set whose class key
/// is one of the allowed set keys.
class KAVREL_API MetaReferenceElement : public MetaElement, public MetaReferenceHolder
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// A data type other than STRONG_REFERENCE or WEAK_REFERENCE throws
    /// Exceptions::InvalidMetaElement naming the type.
    MetaReferenceElement(Types::UniversalLabel const& label, std::vector<KLV::Key> const& allowedSetKeys,
                         Types::Identifiers::Identifier dataType);
    MetaReferenceElement(MetaReferenceElement const& other);
    ~MetaReferenceElement() override;

    /// Copies the MetaElement part and the allowed set keys.
    virtual MetaReferenceElement& operator=(MetaReferenceElement const& other);

    void accept(Visitors::MetaElementVisitor& visitor) const override;
    void accept(Visitors::NonConstMetaElementVisitor& visitor) override;
};

/// MetaElement equality and equal allowed set keys.
KAVREL_API bool operator==(MetaReferenceElement const& a, MetaReferenceElement const& b);

} // namespace MetaMetadata
} // namespace Kavrel

#endif
