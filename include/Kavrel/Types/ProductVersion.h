#ifndef KAVREL_TYPES_PRODUCTVERSION_H
#define KAVREL_TYPES_PRODUCTVERSION_H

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

/// The version of a product: major, minor, patch, build and release, each a
/// big-endian UInt16, ten wire bytes in all.
class KAVREL_API ProductVersion : public SimpleDataType
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// The release kind. The library stores and returns any value unchanged
    /// (the low 16 bits of it on the wire).
    enum ReleaseVersion : int
    {
        UNKNOWN_VERSION = 0,
        RELEASED_VERSION = 1,
        DEVELOPMENT_VERSION = 2,
        PATCHED_VERSION = 3,
        BETA_VERSION = 4,
        PRIVATE_VERSION = 5
    };

    /// The next 10 bytes of value.
    explicit ProductVersion(KLV::Value& value);
    ProductVersion(unsigned short const& major, unsigned short const& minor, unsigned short const& patch,
                   unsigned short const& build, ReleaseVersion release);
    ProductVersion(ProductVersion const& other);
    ProductVersion& operator=(ProductVersion const& other);
    ~ProductVersion() override;

    void accept(Visitors::Visitor& visitor) const override;
    void accept(Visitors::NonConstVisitor& visitor) override;

    unsigned short major() const;
    unsigned short minor() const;
    unsigned short patch() const;
    unsigned short build() const;
    ReleaseVersion releaseVersion() const;

    unsigned char const* rawBuffer() const override;
    unsigned short serializedSize() const override;
    std::unique_ptr<SimpleDataType> clone() const override;

    class Impl;

private:
    Templates::InlinePimpl<Impl, 10, 1> impl_;
};

/// The ten wire bytes are identical.
KAVREL_API bool operator==(ProductVersion const& a, ProductVersion const& b);
/// The wire bytes in order: by major, minor, patch, build, release.
KAVREL_API bool operator<(ProductVersion const& a, ProductVersion const& b);

} // namespace Types
} // namespace Kavrel

#endif
