/*
 * Marks an attribute by the meta-element it belongs to, for use where a visitor handles attributes
 * of several kinds.
 */
#include <Kavrel/MetaMetadata/MisplacedAttribute.h>

#include <Kavrel/MetaMetadata/AbstractMetaAttributeVisitor.h>

#include "Exceptions/Raise.h"

namespace Kavrel
{
namespace MetaMetadata
{

class MisplacedAttribute::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    // Keeps the address without owning the element, so the element must outlive this attribute and
    // the copies made from it.
    explicit Impl(MetaElement const* element) : metaElement_(element) {}

    MetaElement const* metaElement_;
};

MisplacedAttribute::MisplacedAttribute(MetaElement const& element) : impl_(new Impl(&element)) {}

MisplacedAttribute::MisplacedAttribute(MisplacedAttribute const& other)
    : AbstractMetaAttribute(other), impl_(other.impl_)
{
}

MisplacedAttribute& MisplacedAttribute::operator=(MisplacedAttribute const& other)
{
    impl_ = other.impl_;
    return *this;
}

MisplacedAttribute::~MisplacedAttribute() {}

void MisplacedAttribute::accept(AbstractMetaAttributeVisitor& visitor) const
{
    visitor.visit(*this);
}

MetaElement const& MisplacedAttribute::metaElement() const
{
    KAVREL_ASSERT(impl_->metaElement_ != nullptr, "impl_-> metaElement_ != 0");
    return *impl_->metaElement_;
}

bool operator==(MisplacedAttribute const& a, MisplacedAttribute const& b)
{
    // Compares identity, not content: two separate meta-elements with equal labels and types still
    // make unequal attributes.
    return &a.metaElement() == &b.metaElement();
}

} // namespace MetaMetadata
} // namespace Kavrel
