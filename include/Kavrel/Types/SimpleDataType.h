#ifndef KAVREL_TYPES_SIMPLEDATATYPE_H
#define KAVREL_TYPES_SIMPLEDATATYPE_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/BaseType.h>

#include <cstddef>
#include <memory>

namespace Kavrel
{
namespace Types
{

/// One value with a single contiguous wire form. A value made from a
/// KLV::Value takes its bytes from it (a fixed-size value exactly its size,
/// a variable-size one all that remains); a KLV value that ends before those
/// bytes throws Exceptions::InvalidLength, and no value is made.
class KAVREL_API SimpleDataType : public BaseType
{
public:
    ~SimpleDataType() override {}

    /// One write of serializedSize() bytes from rawBuffer().
    void serialize(DataIO::DataSink& sink) const override;

    /// The value's wire bytes.
    virtual unsigned char const* rawBuffer() const = 0;
    /// Number of wire bytes. Values whose wire form does not fit in 16 bits
    /// throw Exceptions::InvalidLength here rather than report a truncated
    /// count (see checkedSerializedSize).
    virtual unsigned short serializedSize() const = 0;
    /// A deep copy.
    virtual std::unique_ptr<SimpleDataType> clone() const = 0;

    /// The largest wire form a simple value can have: serializedSize() is a
    /// 16-bit count.
    static constexpr std::size_t MAXIMUM_SERIALIZED_SIZE = 0xFFFF;

protected:
    /// byteCount as a serialized size. Variable-size values implement
    /// serializedSize() through this, so that a wire form longer than
    /// MAXIMUM_SERIALIZED_SIZE is refused (Exceptions::InvalidLength) by
    /// serialize() and by every other writer that asks for the size, instead
    /// of being written truncated.
    static unsigned short checkedSerializedSize(std::size_t byteCount);
};

} // namespace Types
} // namespace Kavrel

#endif
