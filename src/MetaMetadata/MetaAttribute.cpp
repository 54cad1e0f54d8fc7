/*
 * Describes one attribute of a set: which meta-element it uses, how strongly it is required, and
 * optionally a distinguished value and a fixed local tag. The properties live in the PropertyMap
 * base and the rest in Impl, so copying and assignment have to handle both parts.
 */
#include <Kavrel/MetaMetadata/MetaAttribute.h>

#include <Kavrel/MetaMetadata/AbstractMetaAttributeVisitor.h>
#include <Kavrel/Templates/SharedPtr.h>

#include <memory>

namespace Kavrel
{
namespace MetaMetadata
{

class MetaAttribute::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    // Takes over the distinguished value but copies the tag, so the caller's tag may go away after
    // the call. Null is accepted for either and means that there is none.
    Impl(MetaElement const& element, AttributeRequiredStatus::Status status,
         std::unique_ptr<Types::BaseType const> distinguishedValue, Types::LocalTag const* staticLocalTag)
        : element_(&element), status_(status), distinguishedValue_(distinguishedValue.release()),
          staticLocalTag_(staticLocalTag != nullptr ? new Types::LocalTag(*staticLocalTag) : nullptr)
    {
    }

    // The distinguished value is shared with the copy, the tag copied.
    Impl(Impl const& other)
        : element_(other.element_), status_(other.status_), distinguishedValue_(other.distinguishedValue_),
          staticLocalTag_(other.staticLocalTag_ ? new Types::LocalTag(*other.staticLocalTag_) : nullptr)
    {
    }

    Impl& operator=(Impl const&) = delete;

    // Borrowed: the element must outlive this attribute and its copies, which point to the same
    // one.
    MetaElement const* element_;
    AttributeRequiredStatus::Status status_;
    Templates::SharedPtr<Types::BaseType const> distinguishedValue_;
    std::unique_ptr<Types::LocalTag> staticLocalTag_;
};

MetaAttribute::MetaAttribute(MetaElement const& element, AttributeRequiredStatus::Status status,
                             std::unique_ptr<Types::BaseType const> distinguishedValue,
                             Types::LocalTag const* staticLocalTag)
    : impl_(new Impl(element, status, std::move(distinguishedValue), staticLocalTag))
{
}

MetaAttribute::MetaAttribute(MetaAttribute const& other)
    : AbstractMetaAttribute(other), PropertyMap(other), impl_(other.impl_)
{
}

MetaAttribute& MetaAttribute::operator=(MetaAttribute const& other)
{
    if (this != &other)
    {
        PropertyMap::operator=(other);
        impl_ = other.impl_;
    }
    return *this;
}

MetaAttribute::~MetaAttribute() {}

void MetaAttribute::accept(AbstractMetaAttributeVisitor& visitor) const
{
    // Here *this has the static type MetaAttribute, which selects the matching visit overload.
    visitor.visit(*this);
}

MetaElement const& MetaAttribute::metaElement() const
{
    return *impl_->element_;
}

AttributeRequiredStatus::Status MetaAttribute::requiredStatus() const
{
    return impl_->status_;
}

Types::BaseType const* MetaAttribute::getDistinguishedValue() const
{
    // Still owned by the attribute, and null if no value was given.
    return impl_->distinguishedValue_.get();
}

Types::LocalTag const* MetaAttribute::staticLocalTag() const
{
    return impl_->staticLocalTag_.get();
}

bool operator==(MetaAttribute const& a, MetaAttribute const& b)
{
    // Elements are compared by address, not by content: attributes that use two equal but separate
    // MetaElement objects are unequal.
    if (&a.metaElement() != &b.metaElement() || a.requiredStatus() != b.requiredStatus())
        return false;
    Types::LocalTag const* const tagA = a.staticLocalTag();
    if (tagA != nullptr)
    {
        // Tags are compared by value, since each attribute holds a tag object of its own and the
        // addresses would differ.
        Types::LocalTag const* const tagB = b.staticLocalTag();
        if (tagB == nullptr || !(*tagA == *tagB))
            return false;
    }
    return static_cast<PropertyMap const&>(a) == static_cast<PropertyMap const&>(b);
}

} // namespace MetaMetadata
} // namespace Kavrel
