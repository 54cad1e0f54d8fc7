#ifndef KAVREL_TYPES_STRONGREFERENCE_H
#define KAVREL_TYPES_STRONGREFERENCE_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/InlinePimpl.h>
#include <Kavrel/Types/Reference.h>

#include <string>

namespace Kavrel
{
namespace KLV
{
class Value;
}

namespace Types
{

/// Owning reference to a metadata set by its InstanceUID: the target is a
/// child of the referring set. The wire form is the 16 identifier bytes.
class KAVREL_API StrongReference : public Reference
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// The identifier in the dotted hexadecimal form.
    explicit StrongReference(wchar_t const* text);
    /// Copies 16 bytes.
    explicit StrongReference(unsigned char const* bytes);
    /// Reads exactly 16 bytes from value.
    explicit StrongReference(KLV::Value& value);
    explicit StrongReference(UUID const& uuid);
    StrongReference(StrongReference const& other);
    StrongReference& operator=(StrongReference const& other);
    ~StrongReference() override;

    void accept(Visitors::Visitor& visitor) const override;
    void accept(Visitors::NonConstVisitor& visitor) override;
    unsigned char const* rawBuffer() const override;
    unsigned short serializedSize() const override;
    std::unique_ptr<SimpleDataType> clone() const override;
    UUID const& uuid() const override;

    /// 16.
    virtual unsigned short size() const;
    /// The identifier in the dotted hexadecimal form.
    virtual std::wstring toString() const;

    /// The identifier's byte at position; positions outside 0 to 15 throw
    /// Exceptions::Assertion.
    unsigned char operator[](int position) const;

    class Impl;

private:
    Templates::InlinePimpl<Impl, 24> impl_;
};

/// Bytewise equality and order of the identifiers, as unsigned numbers.
KAVREL_API bool operator==(StrongReference const& a, StrongReference const& b);
KAVREL_API bool operator<(StrongReference const& a, StrongReference const& b);

} // namespace Types
} // namespace Kavrel

#endif
