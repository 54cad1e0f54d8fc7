#ifndef KAVREL_TYPES_J2KQUANTISATIONDEFAULT_H
#define KAVREL_TYPES_J2KQUANTISATIONDEFAULT_H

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
class J2KQuantisationDefault;

/// Same number of wire bytes and same bytes.
KAVREL_API bool operator==(J2KQuantisationDefault const& a, J2KQuantisationDefault const& b);

/// The body of a JPEG 2000 QCD marker: Sqcd (1 byte) followed by the SPqcd
/// step sizes. The wire bytes are kept as read or built.
class KAVREL_API J2KQuantisationDefault : public SimpleDataType
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Takes every byte that remains in value; an empty value, which has no
    /// Sqcd, throws Exceptions::InvalidValue.
    explicit J2KQuantisationDefault(KLV::Value& value);
    /// Sqcd and sPgcdBufferSize SPqcd bytes (at least 1, else
    /// Exceptions::InvalidValue).
    J2KQuantisationDefault(unsigned char sqcd, unsigned char const* sPgcdBuffer,
                           unsigned long long sPgcdBufferSize);
    J2KQuantisationDefault(J2KQuantisationDefault const& other);
    /// Leaves this value unchanged when it throws.
    J2KQuantisationDefault& operator=(J2KQuantisationDefault const& other);
    ~J2KQuantisationDefault() override;

    void accept(Visitors::Visitor& visitor) const override;
    void accept(Visitors::NonConstVisitor& visitor) override;

    unsigned char sqcd() const;
    /// The SPqcd bytes (wire offset 1 to the end), copied on the first call
    /// and kept for this value's life; not safe to race with other first calls.
    DataStream const& sPgcd() const;

    unsigned char const* rawBuffer() const override;
    /// The number of wire bytes (Exceptions::InvalidLength above 65,535).
    unsigned short serializedSize() const override;
    std::unique_ptr<SimpleDataType> clone() const override;

    class Impl;

private:
    friend bool operator==(J2KQuantisationDefault const& a, J2KQuantisationDefault const& b);
    Templates::Pimpl<Impl> impl_;
};

} // namespace Types
} // namespace Kavrel

#endif
