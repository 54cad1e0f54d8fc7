#ifndef KAVREL_TYPES_UNKNOWN_H
#define KAVREL_TYPES_UNKNOWN_H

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

class Unknown;

/// Same size and same bytes.
KAVREL_API bool operator==(Unknown const& a, Unknown const& b);
/// Bytewise (unsigned) over the common length; a proper prefix orders first.
KAVREL_API bool operator<(Unknown const& a, Unknown const& b);

/// The bytes of a value whose type the library does not know, kept exactly as
/// read or given and written back unchanged. The wire form is the bytes themselves.
class KAVREL_API Unknown : public SimpleDataType
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Takes every byte that remains in value.
    explicit Unknown(KLV::Value& value);
    /// A copy of size bytes from data; size 0 gives an empty value.
    Unknown(unsigned char const* data, unsigned int size);
    Unknown(Unknown const& other);
    Unknown& operator=(Unknown const& other);
    ~Unknown() override;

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
    friend bool operator==(Unknown const& a, Unknown const& b);
    friend bool operator<(Unknown const& a, Unknown const& b);
    Templates::Pimpl<Impl> impl_;
};

} // namespace Types
} // namespace Kavrel

#endif
