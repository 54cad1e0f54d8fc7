#ifndef KAVREL_TYPES_UTF16_H
#define KAVREL_TYPES_UTF16_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/InlinePimpl.h>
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

/// One 16-bit character unit, two wire bytes, most significant first.
class KAVREL_API UTF16 : public SimpleDataType
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// The next 2 bytes of value.
    explicit UTF16(KLV::Value& value);
    /// The low 16 bits of c.
    UTF16(wchar_t c);
    UTF16(UTF16 const& other);
    UTF16& operator=(UTF16 const& other);
    ~UTF16() override;

    void accept(Visitors::Visitor& visitor) const override;
    void accept(Visitors::NonConstVisitor& visitor) override;

    /// The unit, 0 to 65535.
    wchar_t value() const;

    unsigned char const* rawBuffer() const override;
    unsigned short serializedSize() const override;
    std::unique_ptr<SimpleDataType> clone() const override;

    class Impl;

private:
    Templates::InlinePimpl<Impl, 2, 1> impl_;
};

/// Compare value().
KAVREL_API bool operator==(UTF16 const& a, UTF16 const& b);
KAVREL_API bool operator<(UTF16 const& a, UTF16 const& b);

} // namespace Types
} // namespace Kavrel

#endif
