#ifndef KAVREL_TYPES_DATASTREAM_H
#define KAVREL_TYPES_DATASTREAM_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/OpaqueValue.h>

namespace Kavrel
{
namespace Types
{

/// Opaque bytes of the DataStream type.
class KAVREL_API DataStream : public OpaqueValue<DataStream>
{
public:
    using OpaqueValue<DataStream>::OpaqueValue;
    ~DataStream() override;
};

/// Same size and same bytes.
KAVREL_API bool operator==(DataStream const& a, DataStream const& b);
/// Bytewise (unsigned) over the common length; a proper prefix orders first.
KAVREL_API bool operator<(DataStream const& a, DataStream const& b);

} // namespace Types
} // namespace Kavrel

#endif
