#ifndef KAVREL_TYPES_UNKNOWN_H
#define KAVREL_TYPES_UNKNOWN_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/OpaqueValue.h>

namespace Kavrel
{
namespace Types
{

/// The bytes of a value whose type the library does not know.
class KAVREL_API Unknown : public OpaqueValue<Unknown>
{
public:
    using OpaqueValue<Unknown>::OpaqueValue;
    ~Unknown() override;
};

/// Same size and same bytes.
KAVREL_API bool operator==(Unknown const& a, Unknown const& b);
/// Bytewise (unsigned) over the common length; a proper prefix orders first.
KAVREL_API bool operator<(Unknown const& a, Unknown const& b);

} // namespace Types
} // namespace Kavrel

#endif
