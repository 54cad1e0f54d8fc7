#ifndef KAVREL_TYPES_DATAVALUE_H
#define KAVREL_TYPES_DATAVALUE_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/OpaqueValue.h>

namespace Kavrel
{
namespace Types
{

/// Opaque bytes of the DataValue type.
class KAVREL_API DataValue : public OpaqueValue<DataValue>
{
public:
    using OpaqueValue<DataValue>::OpaqueValue;
    ~DataValue() override;
};

/// Same size and same bytes.
KAVREL_API bool operator==(DataValue const& a, DataValue const& b);
/// Bytewise (unsigned) over the common length; a proper prefix orders first.
KAVREL_API bool operator<(DataValue const& a, DataValue const& b);

} // namespace Types
} // namespace Kavrel

#endif
