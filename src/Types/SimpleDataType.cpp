/*
 * Writes a simple value to a sink as the serializedSize() bytes that start at rawBuffer(), so a
 * type's two methods must agree, and narrows byte counts to the 16-bit size.
 */
#include <Kavrel/DataIO/DataSink.h>
#include <Kavrel/Types/SimpleDataType.h>

#include "Exceptions/Raise.h"

namespace Kavrel
{
namespace Types
{

constexpr std::size_t SimpleDataType::MAXIMUM_SERIALIZED_SIZE;

void SimpleDataType::serialize(DataIO::DataSink& sink) const
{
    unsigned short const size = serializedSize();
    sink.write(rawBuffer(), size);
}

unsigned short SimpleDataType::checkedSerializedSize(std::size_t byteCount)
{
    KAVREL_ENFORCE(byteCount <= MAXIMUM_SERIALIZED_SIZE, Exceptions::InvalidLength,
                   "byteCount <= MAXIMUM_SERIALIZED_SIZE",
                   "Value too long to be serialized: its size does not fit in 16 bits");
    // Without the check above, the cast would wrap and turn 65537 into 1.
    return static_cast<unsigned short>(byteCount);
}

} // namespace Types
} // namespace Kavrel
