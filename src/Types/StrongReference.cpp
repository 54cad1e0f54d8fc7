#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/StrongReference.h>
#include <Kavrel/Types/UUID.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

#include <cstring>

namespace Kavrel
{
namespace Types
{

// The reference is the identifier of the referenced set, owned by the
// reference.
class StrongReference::Impl : public UUID
{
    KAVREL_ALLOCATION_OPERATORS
public:
    using UUID::UUID;
    explicit Impl(UUID const& uuid) : UUID(uuid) {}
};

StrongReference::StrongReference(wchar_t const* text) : impl_(new Impl(text, STRING_REPRESENTATION_DOTTED_HEXADECIMAL)) {}
StrongReference::StrongReference(unsigned char const* bytes) : impl_(new Impl(bytes)) {}
StrongReference::StrongReference(KLV::Value& value) : impl_(new Impl(value)) {}
StrongReference::StrongReference(UUID const& uuid) : impl_(new Impl(uuid)) {}
StrongReference::StrongReference(StrongReference const& other) : Reference(other), impl_(other.impl_) {}
StrongReference::~StrongReference() = default;

StrongReference& StrongReference::operator=(StrongReference const& other)
{
    if (this != &other)
        impl_->UUID::operator=(*other.impl_);
    return *this;
}

void StrongReference::accept(Visitors::Visitor& visitor) const
{
    visitor.visit(*this);
}

void StrongReference::accept(Visitors::NonConstVisitor& visitor)
{
    visitor.visit(*this);
}

unsigned char const* StrongReference::rawBuffer() const
{
    return impl_->rawBuffer();
}

unsigned short StrongReference::serializedSize() const
{
    return 16;
}

std::unique_ptr<SimpleDataType> StrongReference::clone() const
{
    return std::unique_ptr<SimpleDataType>(new StrongReference(*this));
}

UUID const& StrongReference::uuid() const
{
    return *impl_;
}

unsigned short StrongReference::size() const
{
    return 16;
}

std::wstring StrongReference::toString() const
{
    return impl_->toString(STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
}

unsigned char StrongReference::operator[](int position) const
{
    return static_cast<UUID const&>(*impl_)[position];
}

bool operator==(StrongReference const& a, StrongReference const& b)
{
    return std::memcmp(a.rawBuffer(), b.rawBuffer(), a.size()) == 0;
}

bool operator<(StrongReference const& a, StrongReference const& b)
{
    return std::memcmp(a.rawBuffer(), b.rawBuffer(), a.size()) < 0;
}

} // namespace Types
} // namespace Kavrel
