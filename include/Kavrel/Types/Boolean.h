#ifndef KAVREL_TYPES_BOOLEAN_H
#define KAVREL_TYPES_BOOLEAN_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/InlinePimpl.h>
#include <Kavrel/Types/SimpleDataType.h>

namespace Kavrel
{
namespace KLV
{
class Value;
}

namespace Types
{

/// One-byte truth value. The byte read is kept as it is, so a byte other
/// than 0 or 1 (true) is written back unchanged.
class KAVREL_API Boolean : public SimpleDataType
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Reads one byte from value; what follows stays unread.
    explicit Boolean(KLV::Value& value);
    /// Stores 1 for true, 0 for false.
    Boolean(bool value);
    Boolean(Boolean const& other);
    Boolean& operator=(Boolean const& other);
    ~Boolean() override;

    /// True when the stored byte is not 0.
    bool value() const;

    void accept(Visitors::Visitor& visitor) const override;
    void accept(Visitors::NonConstVisitor& visitor) override;
    unsigned char const* rawBuffer() const override;
    unsigned short serializedSize() const override;
    std::unique_ptr<SimpleDataType> clone() const override;

    class Impl;

private:
    Templates::InlinePimpl<Impl, 1, 1> impl_;
};

/// Compare value(): any non-zero bytes are equal; false orders before true.
KAVREL_API bool operator==(Boolean const& a, Boolean const& b);
KAVREL_API bool operator<(Boolean const& a, Boolean const& b);

} // namespace Types
} // namespace Kavrel

#endif
