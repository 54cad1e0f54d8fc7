#ifndef KAVREL_TYPES_WEAKREFERENCE_H
#define KAVREL_TYPES_WEAKREFERENCE_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/ReferenceValue.h>

namespace Kavrel
{
namespace Types
{

/// Non-owning reference to a metadata set by its 16-byte identifier.
class KAVREL_API WeakReference : public ReferenceValue<WeakReference>
{
public:
    using ReferenceValue<WeakReference>::ReferenceValue;
    ~WeakReference() override;
};

/// The identifiers are equal.
KAVREL_API bool operator==(WeakReference const& a, WeakReference const& b);
/// Bytewise order of the identifiers, as unsigned numbers.
KAVREL_API bool operator<(WeakReference const& a, WeakReference const& b);

} // namespace Types
} // namespace Kavrel

#endif
