#ifndef KAVREL_TYPES_WEAKREFERENCE_H
#define KAVREL_TYPES_WEAKREFERENCE_H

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

/// Non-owning reference to a metadata set by its 16-byte identifier. The wire
/// form is the 16 identifier bytes.
class KAVREL_API WeakReference : public Reference
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// The identifier in the dotted hexadecimal form.
    explicit WeakReference(wchar_t const* text);
    /// Copies 16 bytes.
    explicit WeakReference(unsigned char const* bytes);
    /// Reads exactly 16 bytes from value.
    explicit WeakReference(KLV::Value& value);
    explicit WeakReference(UUID const& uuid);
    WeakReference(WeakReference const& other);
    WeakReference& operator=(WeakReference const& other);
    ~WeakReference() override;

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
KAVREL_API bool operator==(WeakReference const& a, WeakReference const& b);
KAVREL_API bool operator<(WeakReference const& a, WeakReference const& b);

} // namespace Types
} // namespace Kavrel

#endif
