#ifndef KAVREL_TYPES_STRONGREFERENCE_H
#define KAVREL_TYPES_STRONGREFERENCE_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/ReferenceValue.h>

namespace Kavrel
{
namespace Types
{

/// Owning reference to a metadata set by its InstanceUID: the target is a
/// child of the referring set.
class KAVREL_API StrongReference : public ReferenceValue<StrongReference>
{
public:
    using ReferenceValue<StrongReference>::ReferenceValue;
    ~StrongReference() override;
};

/// The identifiers are equal.
KAVREL_API bool operator==(StrongReference const& a, StrongReference const& b);
/// Bytewise order of the identifiers, as unsigned numbers.
KAVREL_API bool operator<(StrongReference const& a, StrongReference const& b);

} // namespace Types
} // namespace Kavrel

#endif
