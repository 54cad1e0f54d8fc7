#ifndef KAVREL_TYPES_RGBALAYOUT_H
#define KAVREL_TYPES_RGBALAYOUT_H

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

/// The order and depths of the components of an RGBA picture: eight
/// (code, depth) byte pairs, sixteen wire bytes.
class KAVREL_API RGBALayout : public SimpleDataType
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// One entry of the layout; the codes are stored as given.
    struct RGBAComponent
    {
        unsigned char code;
        unsigned char depth;
    };

    /// All sixteen bytes 0.
    RGBALayout();
    /// The next 16 bytes of value.
    explicit RGBALayout(KLV::Value& value);
    RGBALayout(RGBALayout const& other);
    RGBALayout& operator=(RGBALayout const& other);
    ~RGBALayout() override;

    void accept(Visitors::Visitor& visitor) const override;
    void accept(Visitors::NonConstVisitor& visitor) override;

    /// Entry index, 0 to 7; others throw Exceptions::InvalidValue.
    RGBAComponent get(unsigned int index) const;
    /// Sets entry index, 0 to 7; others throw Exceptions::InvalidValue.
    void set(unsigned int index, RGBAComponent component);

    unsigned char const* rawBuffer() const override;
    unsigned short serializedSize() const override;
    std::unique_ptr<SimpleDataType> clone() const override;

    class Impl;

private:
    Templates::InlinePimpl<Impl, 16, 1> impl_;
};

/// The sixteen wire bytes are identical.
KAVREL_API bool operator==(RGBALayout const& a, RGBALayout const& b);

} // namespace Types
} // namespace Kavrel

#endif
