#ifndef KAVREL_TYPES_J2KCODINGSTYLEDEFAULT_H
#define KAVREL_TYPES_J2KCODINGSTYLEDEFAULT_H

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

class DataStream;
class J2KCodingStyleDefault;

/// Same number of wire bytes and same bytes.
KAVREL_API bool operator==(J2KCodingStyleDefault const& a, J2KCodingStyleDefault const& b);

/// The body of a JPEG 2000 COD marker: Scod (1 byte), SGcod (4 bytes,
/// big-endian) and SPcod (at least 5 bytes), at least 10 wire bytes. The
/// wire bytes are kept as read or built.
class KAVREL_API J2KCodingStyleDefault : public SimpleDataType
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Takes every byte that remains in value; fewer than 10 throw
    /// Exceptions::InvalidValue.
    explicit J2KCodingStyleDefault(KLV::Value& value);
    /// Scod, SGcod and spcodBufferSize SPcod bytes (at least 5, else
    /// Exceptions::InvalidValue).
    J2KCodingStyleDefault(unsigned char scod, unsigned int sGcod, unsigned char const* spcodBuffer,
                          unsigned long long spcodBufferSize);
    J2KCodingStyleDefault(J2KCodingStyleDefault const& other);
    /// Leaves this value unchanged when it throws.
    J2KCodingStyleDefault& operator=(J2KCodingStyleDefault const& other);
    ~J2KCodingStyleDefault() override;

    void accept(Visitors::Visitor& visitor) const override;
    void accept(Visitors::NonConstVisitor& visitor) override;

    unsigned char scod() const;
    unsigned int sGcod() const;
    /// The SPcod bytes (wire offset 5 to the end), copied on the first call
    /// and kept for this value's life; not safe to race with other first calls.
    DataStream const& spcod() const;

    unsigned char const* rawBuffer() const override;
    /// The number of wire bytes (Exceptions::InvalidLength above 65,535).
    unsigned short serializedSize() const override;
    std::unique_ptr<SimpleDataType> clone() const override;

    class Impl;

private:
    friend bool operator==(J2KCodingStyleDefault const& a, J2KCodingStyleDefault const& b);
    Templates::Pimpl<Impl> impl_;
};

} // namespace Types
} // namespace Kavrel

#endif
