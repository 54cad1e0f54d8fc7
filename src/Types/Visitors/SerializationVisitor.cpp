#include <Kavrel/Types/SimpleDataType.h>
#include <Kavrel/Types/Visitors/SerializationVisitor.h>

namespace Kavrel
{
namespace Types
{
namespace Visitors
{

SerializationVisitor::SerializationVisitor(std::vector<unsigned char>& bytes) : bytes_(bytes) {}
SerializationVisitor::~SerializationVisitor() = default;

void SerializationVisitor::visit(Collection const&) {}

void SerializationVisitor::visit(SimpleDataType const& value)
{
    // serializedSize() refuses a wire form it cannot count, so nothing
    // truncated is appended.
    unsigned short const size = value.serializedSize();
    unsigned char const* data = value.rawBuffer();
    bytes_.insert(bytes_.end(), data, data + size);
}

} // namespace Visitors
} // namespace Types
} // namespace Kavrel
