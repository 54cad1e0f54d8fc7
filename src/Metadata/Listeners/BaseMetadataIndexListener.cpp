#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/MetaMetadata/MetaElement.h>
#include <Kavrel/Metadata/Listeners/BaseMetadataIndexListener.h>
#include <Kavrel/Types/BaseType.h>
#include <Kavrel/Types/Collection.h>
#include <Kavrel/Types/SimpleDataType.h>
#include <Kavrel/Types/UniversalLabel.h>
#include <Kavrel/Types/Visitors/DelegateToBaseVisitor.h>

#include <cstring>
#include <map>
#include <utility>

namespace Kavrel
{
namespace Metadata
{
namespace Listeners
{

namespace
{

typedef std::pair<Types::UniversalLabel const*, Types::SimpleDataType const*> MetadataElementKey;

/// Label bytes, then value size, then value bytes; the value's type takes no
/// part, so that a reference finds the UUID it holds.
bool lessKeyFunction(MetadataElementKey const& lhs, MetadataElementKey const& rhs)
{
    if (*rhs.first < *lhs.first)
        return false;
    if (*lhs.first < *rhs.first)
        return true;
    if (!(*lhs.first == *rhs.first))
        throw Exceptions::Assertion("*lhs.first == *rhs.first", __FILE__, __LINE__);
    unsigned short const lhsSize = lhs.second->serializedSize();
    unsigned short const rhsSize = rhs.second->serializedSize();
    if (lhsSize > rhsSize)
        return false;
    if (lhsSize < rhsSize)
        return true;
    if (lhsSize == 0)
        return false;
    return std::memcmp(lhs.second->rawBuffer(), rhs.second->rawBuffer(), lhsSize) < 0;
}

struct LessKey
{
    bool operator()(MetadataElementKey const& lhs, MetadataElementKey const& rhs) const
    {
        return lessKeyFunction(lhs, rhs);
    }
};

} // namespace

/// A multimap keeps equal keys in insertion order, which find hands back.
typedef std::multimap<MetadataElementKey, MetadataSet*, LessKey> MetadataElementMap;

/// Inserts one simple value into the index; collections stay out.
class LoadToMetadataElementMapVisitor : public Types::Visitors::DelegateToBaseVisitor
{
public:
    LoadToMetadataElementMapVisitor(Types::UniversalLabel const* label, MetadataElementMap& index, MetadataSet* set)
        : label_(label), index_(index), set_(set)
    {
    }
    using DelegateToBaseVisitor::visit;
    void visit(Types::Collection const&) override {}
    void visit(Types::SimpleDataType const& value) override
    {
        index_.emplace(MetadataElementKey(label_, &value), set_);
    }

private:
    Types::UniversalLabel const* label_;
    MetadataElementMap& index_;
    MetadataSet* set_;
};

/// Removes the visitor's set's entry of one simple value; other sets holding
/// an equal value keep theirs.
class RemoveFromMetadataElementMapVisitor : public Types::Visitors::DelegateToBaseVisitor
{
public:
    RemoveFromMetadataElementMapVisitor(Types::UniversalLabel const* label, MetadataElementMap& index,
                                        MetadataSet* set)
        : label_(label), index_(index), set_(set)
    {
    }
    using DelegateToBaseVisitor::visit;
    void visit(Types::Collection const&) override {}
    void visit(Types::SimpleDataType const& value) override
    {
        // The entry made for this very value object goes first; a set that
        // holds an equal value twice under the label (a repeated item kept
        // as an invalid element) keeps the other one.
        auto range = index_.equal_range(MetadataElementKey(label_, &value));
        MetadataElementMap::iterator sameSet = index_.end();
        for (auto it = range.first; it != range.second; ++it)
        {
            if (it->second != set_)
                continue;
            if (it->first.second == &value)
            {
                index_.erase(it);
                return;
            }
            if (sameSet == index_.end())
                sameSet = it;
        }
        if (sameSet != index_.end())
            index_.erase(sameSet);
    }

private:
    Types::UniversalLabel const* label_;
    MetadataElementMap& index_;
    MetadataSet* set_;
};

class BaseMetadataIndexListener::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    MetadataElementMap index_;
};

BaseMetadataIndexListener::BaseMetadataIndexListener() : impl_(new Impl) {}

BaseMetadataIndexListener::~BaseMetadataIndexListener() = default;

void BaseMetadataIndexListener::metadataSetKey(KLV::Key&) {}

void BaseMetadataIndexListener::createdMetadataSet(MetadataSet*) {}

void BaseMetadataIndexListener::removedMetadataSet(MetadataSet*) {}

void BaseMetadataIndexListener::addedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement,
                                             Element&, Types::BaseType const& value)
{
    if (metaElement == nullptr || !isTarget(metaElement->universalLabel()))
        return;
    LoadToMetadataElementMapVisitor load(&metaElement->universalLabel(), impl_->index_, &set);
    value.accept(load);
}

void BaseMetadataIndexListener::updatedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement,
                                               Element&, Types::SimpleDataType const& oldValue,
                                               Types::SimpleDataType const& newValue)
{
    if (metaElement == nullptr || !isTarget(metaElement->universalLabel()))
        return;
    Types::UniversalLabel const* label = &metaElement->universalLabel();
    RemoveFromMetadataElementMapVisitor remove(label, impl_->index_, &set);
    oldValue.accept(remove);
    LoadToMetadataElementMapVisitor load(label, impl_->index_, &set);
    newValue.accept(load);
}

void BaseMetadataIndexListener::updatedElement(MetadataSet&, MetaMetadata::MetaElement const*, Element&,
                                               Types::Collection const&, Types::Collection const&)
{
}

void BaseMetadataIndexListener::updatedElementCollection(MetadataSet&, MetaMetadata::MetaElement const*, Element&,
                                                         Types::Collection const&, unsigned int,
                                                         Types::BaseType const*)
{
}

void BaseMetadataIndexListener::removedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement,
                                               Element&, Types::BaseType const& value)
{
    if (metaElement == nullptr || !isTarget(metaElement->universalLabel()))
        return;
    RemoveFromMetadataElementMapVisitor remove(&metaElement->universalLabel(), impl_->index_, &set);
    value.accept(remove);
}

std::vector<MetadataSet*> BaseMetadataIndexListener::find(Types::UniversalLabel const& label,
                                                          Types::SimpleDataType const& value) const
{
    std::vector<MetadataSet*> found;
    auto range = impl_->index_.equal_range(MetadataElementKey(&label, &value));
    for (auto it = range.first; it != range.second; ++it)
        found.push_back(it->second);
    return found;
}

void BaseMetadataIndexListener::clear()
{
    impl_->index_.clear();
}

void BaseMetadataIndexListener::forgetMetadataSet(MetadataSet const* set)
{
    for (auto it = impl_->index_.begin(); it != impl_->index_.end();)
    {
        if (it->second == set)
            it = impl_->index_.erase(it);
        else
            ++it;
    }
}

} // namespace Listeners
} // namespace Metadata
} // namespace Kavrel
