/*
 * Records a local tag together with the reason it was not resolved to a known attribute, and
 * passes itself to attribute visitors.
 */
#include <Kavrel/MetaMetadata/UnknownAttribute.h>

#include <Kavrel/MetaMetadata/AbstractMetaAttributeVisitor.h>

namespace Kavrel
{
namespace MetaMetadata
{

class UnknownAttribute::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(Types::LocalTag const& tag, Reason reason) : tag_(tag), reason_(reason) {}

    Types::LocalTag tag_;
    Reason reason_;
};

UnknownAttribute::UnknownAttribute(Types::LocalTag const& tag, Reason reason) : impl_(new Impl(tag, reason)) {}

UnknownAttribute::UnknownAttribute(UnknownAttribute const& other) : AbstractMetaAttribute(other), impl_(other.impl_)
{
}

UnknownAttribute& UnknownAttribute::operator=(UnknownAttribute const& other)
{
    impl_ = other.impl_;
    return *this;
}

UnknownAttribute::~UnknownAttribute() {}

void UnknownAttribute::accept(AbstractMetaAttributeVisitor& visitor) const
{
    visitor.visit(*this);
}

Types::LocalTag const& UnknownAttribute::localTag() const
{
    // The reference leads into the implementation object, so it must not be kept beyond the life
    // of this attribute.
    return impl_->tag_;
}

UnknownAttribute::Reason UnknownAttribute::reason() const
{
    return impl_->reason_;
}

bool operator==(UnknownAttribute const& a, UnknownAttribute const& b)
{
    // Both parts have to agree: the same tag recorded for two different reasons gives two unequal
    // attributes.
    return a.reason() == b.reason() && a.localTag() == b.localTag();
}

} // namespace MetaMetadata
} // namespace Kavrel
