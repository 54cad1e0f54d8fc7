/*
 * Keeps the list of set keys a reference may point to, in the order given, behind a private
 * implementation object.
 */
#include <Kavrel/MetaMetadata/MetaReferenceHolder.h>

namespace Kavrel
{
namespace MetaMetadata
{

class MetaReferenceHolder::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    explicit Impl(std::vector<KLV::Key> const& keys) : keys_(keys) {}

    std::vector<KLV::Key> keys_;
};

MetaReferenceHolder::MetaReferenceHolder(std::vector<KLV::Key> const& keys, Types::UniversalLabel const&)
    : impl_(new Impl(keys))
{
}

MetaReferenceHolder::MetaReferenceHolder(MetaReferenceHolder const& other) : impl_(other.impl_) {}

MetaReferenceHolder::~MetaReferenceHolder() {}

MetaReferenceHolder& MetaReferenceHolder::operator=(MetaReferenceHolder const& other)
{
    impl_ = other.impl_;
    return *this;
}

std::vector<KLV::Key> MetaReferenceHolder::allowedMetadataSets() const
{
    return impl_->keys_;
}

void MetaReferenceHolder::addAllowedMetadataSet(KLV::Key key)
{
    // Duplicates are kept and order matters to operator==, so a holder with keys A, A differs from
    // one with A alone.
    impl_->keys_.push_back(key);
}

bool operator==(MetaReferenceHolder const& a, MetaReferenceHolder const& b)
{
    // Saves the two vector copies that allowedMetadataSets would make for an object compared with
    // itself.
    if (&a == &b)
        return true;
    return a.allowedMetadataSets() == b.allowedMetadataSets();
}

} // namespace MetaMetadata
} // namespace Kavrel
