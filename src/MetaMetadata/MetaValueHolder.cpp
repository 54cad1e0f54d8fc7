#include <Kavrel/MetaMetadata/MetaValueHolder.h>

#include <Kavrel/Templates/SharedPtr.h>

namespace Kavrel
{
namespace MetaMetadata
{

// Copies of a holder (and of the meta-elements built on it) share the value
// objects through their counts: whichever copy goes last destroys them.
class MetaValueHolder::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    std::vector<Templates::SharedPtr<Types::BaseType> > values_;
};

MetaValueHolder::MetaValueHolder() : impl_(new Impl) {}

MetaValueHolder::MetaValueHolder(std::vector<Types::BaseType*> const& values) : impl_(nullptr)
{
    // The holder owns every value from the start, so a failure part way
    // destroys the values not yet wrapped as well.
    std::vector<Types::BaseType*>::size_type next = 0;
    bool wrapping = false;
    try
    {
        impl_.reset(new Impl);
        impl_->values_.reserve(values.size());
        for (; next < values.size(); ++next)
        {
            wrapping = true;
            // A count that cannot be had deletes the value it was for.
            Templates::SharedPtr<Types::BaseType> value(values[next]);
            impl_->values_.push_back(value);
            wrapping = false;
        }
    }
    catch (...)
    {
        for (std::vector<Types::BaseType*>::size_type i = wrapping ? next + 1 : next; i < values.size(); ++i)
            delete values[i];
        throw;
    }
}

MetaValueHolder::MetaValueHolder(MetaValueHolder const& other) : impl_(other.impl_) {}

MetaValueHolder& MetaValueHolder::operator=(MetaValueHolder const& other)
{
    impl_ = other.impl_;
    return *this;
}

MetaValueHolder::~MetaValueHolder() {}

std::vector<Types::BaseType*> MetaValueHolder::enumeration() const
{
    std::vector<Types::BaseType*> values;
    values.reserve(impl_->values_.size());
    for (Templates::SharedPtr<Types::BaseType> const& value : impl_->values_)
        values.push_back(value.get());
    return values;
}

bool operator==(MetaValueHolder const&, MetaValueHolder const&)
{
    return true;
}

} // namespace MetaMetadata
} // namespace Kavrel
