#ifndef KAVREL_TYPES_REFERENCEVALUE_H
#define KAVREL_TYPES_REFERENCEVALUE_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Types/Reference.h>
#include <Kavrel/Types/UUID.h>
#include <Kavrel/Types/VisitedValue.h>

#include <memory>
#include <string>

namespace Kavrel
{
namespace KLV
{
class Value;
}

namespace Types
{

/// What both references are (StrongReference, WeakReference): the 16-byte
/// identifier of the referenced set, held in the object, so that making and
/// copying one allocates nothing. The wire form is the 16 identifier bytes.
/// Derived is the public class, the one visitors are handed and clone()
/// copies.
template <class Derived>
class KAVREL_API ReferenceValue : public VisitedValue<Derived, Reference>
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// The identifier in the dotted hexadecimal form; another text throws
    /// what UUID's text constructor throws.
    explicit ReferenceValue(wchar_t const* text);
    /// Copies 16 bytes.
    explicit ReferenceValue(unsigned char const* bytes);
    /// Reads exactly 16 bytes from value; fewer left throw
    /// Exceptions::InvalidLength.
    explicit ReferenceValue(KLV::Value& value);
    explicit ReferenceValue(UUID const& uuid);

    unsigned char const* rawBuffer() const override;
    /// 16.
    unsigned short serializedSize() const override;
    UUID const& uuid() const override;

    /// 16.
    virtual unsigned short size() const;
    /// The identifier in the dotted hexadecimal form.
    virtual std::wstring toString() const;

    /// The identifier's byte at position; positions outside 0 to 15 throw
    /// Exceptions::Assertion.
    unsigned char operator[](int position) const;

private:
    UUID uuid_;
};

} // namespace Types
} // namespace Kavrel

#endif
