#ifndef KAVREL_METAMETADATA_METASIMPLEELEMENT_H
#define KAVREL_METAMETADATA_METASIMPLEELEMENT_H

#include <Kavrel/Export.h>
#include <Kavrel/MetaMetadata/MetaElement.h>
#include <Kavrel/MetaMetadata/MetaValueHolder.h>
#include <Kavrel/Platform/Allocation.h>

#include <vector>

namespace Kavrel
{
namespace MetaMetadata
{

/// A property holding one value of any type but a collection or a
/// reference, with optional allowed values.
class KAVREL_API MetaSimpleElement : public MetaElement, public MetaValueHolder
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// No allowed values. A data type of ARRAY, BATCH, STRONG_REFERENCE or
    /// WEAK_REFERENCE throws Exceptions::InvalidMetaElement naming the type.
    MetaSimpleElement(Types::UniversalLabel const& label, Types::Identifiers::Identifier dataType);
    /// Takes ownership of the allowed values, also when the data type is
    /// refused (the values are then destroyed).
    MetaSimpleElement(Types::UniversalLabel const& label, std::vector<Types::BaseType*> allowedValues,
                      Types::Identifiers::Identifier dataType);
    /// The copy shares the allowed values.
    MetaSimpleElement(MetaSimpleElement const& other);
    ~MetaSimpleElement() override;

    /// Copies the MetaElement part and the allowed values (shared).
    virtual MetaSimpleElement& operator=(MetaSimpleElement const& other);

    void accept(Visitors::MetaElementVisitor& visitor) const override;
    void accept(Visitors::NonConstMetaElementVisitor& visitor) override;
};

/// MetaElement equality; allowed values take no part.
KAVREL_API bool operator==(MetaSimpleElement const& a, MetaSimpleElement const& b);

} // namespace MetaMetadata
} // namespace Kavrel

#endif
