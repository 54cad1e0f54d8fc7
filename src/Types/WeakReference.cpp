#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/WeakReference.h>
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
class WeakReference::Impl : public UUID
{
    KAVREL_ALLOCATION_OPERATORS
public:
    using UUID::UUID;
    explicit Impl(UUID const& uuid) : UUID(uuid) {}
};

WeakReference::WeakReference(wchar_t const* text) : impl_(new Impl(text, STRING_REPRESENTATION_DOTTED_HEXADECIMAL)) {}
WeakReference::WeakReference(unsigned char const* bytes) : impl_(new Impl(bytes)) {}
WeakReference::WeakReference(KLV::Value& value) : impl_(new Impl(value)) {}
WeakReference::WeakReference(UUID const& uuid) : impl_(new Impl(uuid)) {}
WeakReference::WeakReference(WeakReference const& other) : Reference(other), impl_(other.impl_) {}
WeakReference::~WeakReference() = default;

WeakReference& WeakReference::operator=(WeakReference const& other)
{
    if (this != &other)
        impl_->UUID::operator=(*other.impl_);
    return *this;
}

void WeakReference::accept(Visitors::Visitor& visitor) const
{
    visitor.visit(*this);
}

void WeakReference::accept(Visitors::NonConstVisitor& visitor)
{
    visitor.visit(*this);
}

unsigned char const* WeakReference::rawBuffer() const
{
    return impl_->rawBuffer();
}

unsigned short WeakReference::serializedSize() const
{
    return 16;
}

std::unique_ptr<SimpleDataType> WeakReference::clone() const
{
    return std::unique_ptr<SimpleDataType>(new WeakReference(*this));
}

UUID const& WeakReference::uuid() const
{
    return *impl_;
}

unsigned short WeakReference::size() const
{
    return 16;
}

std::wstring WeakReference::toString() const
{
    return impl_->toString(STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
}

unsigned char WeakReference::operator[](int position) const
{
    return static_cast<UUID const&>(*impl_)[position];
}

bool operator==(WeakReference const& a, WeakReference const& b)
{
    return std::memcmp(a.rawBuffer(), b.rawBuffer(), a.size()) == 0;
}

bool operator<(WeakReference const& a, WeakReference const& b)
{
    return std::memcmp(a.rawBuffer(), b.rawBuffer(), a.size()) < 0;
}

} // namespace Types
} // namespace Kavrel
