#ifndef KAVREL_TYPES_VERSIONTYPE_H
#define KAVREL_TYPES_VERSIONTYPE_H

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

/// A major and minor version pair: two wire bytes.
class KAVREL_API VersionType : public SimpleDataType
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// The next 2 bytes of value.
    explicit VersionType(KLV::Value& value);
    VersionType(unsigned char major, unsigned char minor);
    VersionType(VersionType const& other);
    VersionType& operator=(VersionType const& other);
    ~VersionType() override;

    void accept(Visitors::Visitor& visitor) const override;
    void accept(Visitors::NonConstVisitor& visitor) override;

    unsigned char major() const;
    unsigned char minor() const;

    unsigned char const* rawBuffer() const override;
    unsigned short serializedSize() const override;
    std::unique_ptr<SimpleDataType> clone() const override;

    class Impl;

private:
    Templates::InlinePimpl<Impl, 2, 1> impl_;
};

KAVREL_API bool operator==(VersionType const& a, VersionType const& b);
/// Major first, then minor.
KAVREL_API bool operator<(VersionType const& a, VersionType const& b);

} // namespace Types
} // namespace Kavrel

#endif
