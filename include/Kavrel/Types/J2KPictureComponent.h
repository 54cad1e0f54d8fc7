#ifndef KAVREL_TYPES_J2KPICTURECOMPONENT_H
#define KAVREL_TYPES_J2KPICTURECOMPONENT_H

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

/// The per-component part of a JPEG 2000 SIZ marker: Ssiz, XRsiz, YRsiz,
/// three wire bytes.
class KAVREL_API J2KPictureComponent : public SimpleDataType
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// The next 3 bytes of value.
    explicit J2KPictureComponent(KLV::Value& value);
    J2KPictureComponent(unsigned char sSiz, unsigned char xRSiz, unsigned char yRSiz);
    J2KPictureComponent(J2KPictureComponent const& other);
    J2KPictureComponent& operator=(J2KPictureComponent const& other);
    ~J2KPictureComponent() override;

    void accept(Visitors::Visitor& visitor) const override;
    void accept(Visitors::NonConstVisitor& visitor) override;

    /// Component precision and sign.
    unsigned char sSizi() const;
    /// Horizontal separation.
    unsigned char xRSizi() const;
    /// Vertical separation.
    unsigned char yRSizi() const;

    unsigned char const* rawBuffer() const override;
    unsigned short serializedSize() const override;
    std::unique_ptr<SimpleDataType> clone() const override;

    class Impl;

private:
    Templates::InlinePimpl<Impl, 3, 1> impl_;
};

/// The three wire bytes are identical.
KAVREL_API bool operator==(J2KPictureComponent const& a, J2KPictureComponent const& b);

} // namespace Types
} // namespace Kavrel

#endif
