#ifndef KAVREL_TYPES_DATAVALUE_H
#define KAVREL_TYPES_DATAVALUE_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Types/SimpleDataType.h>

#include <memory>

namespace Kavrel
{
namespace KLV
{
class Value;
}

namespace Types
{

class DataValue;

/// Same size and same bytes.
KAVREL_API bool operator==(DataValue const& a, DataValue const& b);
/// Bytewise (unsigned) over the common length; a proper prefix orders first.
KAVREL_API bool operator<(DataValue const& a, DataValue const& b);

/// Opaque bytes of the DataValue type, kept exactly as read or given and
/// written back unchanged. The wire form is the bytes themselves.
class KAVREL_API DataValue : public SimpleDataType
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Takes every byte that remains in value.
    explicit DataValue(KLV::Value& value);
    /// A copy of size bytes from data; size 0 gives an empty value.
    DataValue(unsigned char const* data, unsigned int size);
    DataValue(DataValue const& other);
    DataValue& operator=(DataValue const& other);
    ~DataValue() override;

    void accept(Visitors::Visitor& visitor) const override;
    void accept(Visitors::NonConstVisitor& visitor) override;

    /// The first byte, or null when the value is empty.
    unsigned char const* value() const;
    unsigned char const* rawBuffer() const override;
    /// The number of bytes; a value of more than 65,535 bytes cannot be
    /// written and throws Exceptions::InvalidLength here.
    unsigned short serializedSize() const override;
    std::unique_ptr<SimpleDataType> clone() const override;

    class Impl;

private:
    friend bool operator==(DataValue const& a, DataValue const& b);
    friend bool operator<(DataValue const& a, DataValue const& b);
    Templates::Pimpl<Impl> impl_;
};

} // namespace Types
} // namespace Kavrel

#endif
