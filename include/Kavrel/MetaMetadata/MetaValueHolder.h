#ifndef KAVREL_METAMETADATA_METAVALUEHOLDER_H
#define KAVREL_METAMETADATA_METAVALUEHOLDER_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Types/BaseType.h>

#include <vector>

namespace Kavrel
{
namespace MetaMetadata
{

/// The allowed values (the enumeration) of a property, in the order given.
/// The holder owns them; copies of a holder share the same value objects
/// (reference counted), so that no value is ever destroyed twice. The values
/// are kept for the client: the library does not check element values
/// against them.
class KAVREL_API MetaValueHolder
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// No values.
    MetaValueHolder();
    /// Takes ownership of every value (null entries are kept as null).
    explicit MetaValueHolder(std::vector<Types::BaseType*> const& values);
    /// Shares the values of other.
    MetaValueHolder(MetaValueHolder const& other);
    /// Shares the values of other and lets go of its own.
    virtual MetaValueHolder& operator=(MetaValueHolder const& other);
    virtual ~MetaValueHolder();

    /// The values, in order; the holder keeps ownership.
    std::vector<Types::BaseType*> enumeration() const;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

/// Always true: allowed values are never compared.
KAVREL_API bool operator==(MetaValueHolder const& a, MetaValueHolder const& b);

} // namespace MetaMetadata
} // namespace Kavrel

#endif
