/*
 * Pairs a universal label with a data type and adds free properties through the PropertyMap base.
 * Label and type are set in the constructor and change afterwards only by assigning a whole
 * element.
 */
#include <Kavrel/MetaMetadata/MetaElement.h>

namespace Kavrel
{
namespace MetaMetadata
{

class MetaElement::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(Types::UniversalLabel const& label, Types::Identifiers::Identifier dataType)
        : label_(label), dataType_(dataType)
    {
    }

    Types::UniversalLabel label_;
    Types::Identifiers::Identifier dataType_;
};

MetaElement::MetaElement(Types::UniversalLabel const& label, Types::Identifiers::Identifier dataType)
    : impl_(new Impl(label, dataType))
{
}

MetaElement::MetaElement(MetaElement const& other) : PropertyMap(other), impl_(other.impl_) {}

MetaElement::~MetaElement() {}

MetaElement& MetaElement::operator=(MetaElement const& other)
{
    if (this != &other)
    {
        PropertyMap::operator=(other);
        impl_ = other.impl_;
    }
    return *this;
}

Types::UniversalLabel const& MetaElement::universalLabel() const
{
    // A reference into impl_, so it must not be kept beyond the life of this element.
    return impl_->label_;
}

Types::Identifiers::Identifier MetaElement::dataType() const
{
    return impl_->dataType_;
}

bool operator==(MetaElement const& a, MetaElement const& b)
{
    // An element equals itself, which spares the comparison of labels and properties when both
    // sides are one object.
    if (&a == &b)
        return true;
    return a.dataType() == b.dataType() && a.universalLabel() == b.universalLabel() &&
           static_cast<PropertyMap const&>(a) == static_cast<PropertyMap const&>(b);
}

} // namespace MetaMetadata
} // namespace Kavrel
