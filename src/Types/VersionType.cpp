/*
 * Holds a version as two bytes, major first, in the same form in which it is serialized. The
 * constructors fill the array, and the getters, rawBuffer() and the comparisons read from it. Any
 * byte value is accepted for either part.
 */
#include <Kavrel/Types/VersionType.h>

#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

#include <cstring>

// major() and minor() may be macros of <sys/sysmacros.h>.
#undef major
#undef minor

namespace Kavrel
{
namespace Types
{

class VersionType::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    unsigned char bytes[2];
};

VersionType::VersionType(KLV::Value& value) : impl_()
{
    // The two bytes arrive in the same order as they are kept, so nothing is swapped.
    value.readValue(impl_->bytes, 2);
}

VersionType::VersionType(unsigned char major, unsigned char minor) : impl_()
{
    impl_->bytes[0] = major;
    impl_->bytes[1] = minor;
}

VersionType::VersionType(VersionType const& other) : SimpleDataType(other), impl_(other.impl_) {}

VersionType& VersionType::operator=(VersionType const& other)
{
    if (this != &other)
        std::memcpy(impl_->bytes, other.impl_->bytes, 2);
    return *this;
}

VersionType::~VersionType() = default;

void VersionType::accept(Visitors::Visitor& visitor) const
{
    visitor.visit(*this);
}

void VersionType::accept(Visitors::NonConstVisitor& visitor)
{
    visitor.visit(*this);
}

unsigned char VersionType::major() const
{
    return impl_->bytes[0];
}

unsigned char VersionType::minor() const
{
    return impl_->bytes[1];
}

unsigned char const* VersionType::rawBuffer() const
{
    return impl_->bytes;
}

unsigned short VersionType::serializedSize() const
{
    // Must match the length of Impl::bytes, since serialize() writes this many bytes from
    // rawBuffer().
    return 2;
}

std::unique_ptr<SimpleDataType> VersionType::clone() const
{
    return std::unique_ptr<SimpleDataType>(new VersionType(*this));
}

bool operator==(VersionType const& a, VersionType const& b)
{
    return a.major() == b.major() && a.minor() == b.minor();
}

bool operator<(VersionType const& a, VersionType const& b)
{
    // The minor number counts only when the major numbers are equal. Both compare as numbers, so
    // 1.2 comes before 1.10, and 1.9 before 2.0.
    return a.major() < b.major() || (a.major() == b.major() && a.minor() < b.minor());
}

} // namespace Types
} // namespace Kavrel
