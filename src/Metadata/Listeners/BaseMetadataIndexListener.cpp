#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/MetaMetadata/MetaElement.h>
#include <Kavrel/Metadata/Listeners/BaseMetadataIndexListener.h>
#include <Kavrel/Types/BaseType.h>
#include <Kavrel/Types/Collection.h>
#include <Kavrel/Types/SimpleDataType.h>
#include <Kavrel/Types/UniversalLabel.h>
#include <Kavrel/Types/Visitors/DelegateToBaseVisitor.h>

#include <cstring>
#include <iterator>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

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

/// The entries and, by the address of the value each was made for, where
/// they are: many sets may share a value (TrackID 1 in every package), and
/// a removal must not walk all of them to find its own.
struct MetadataElementIndex
{
    typedef std::unordered_multimap<Types::SimpleDataType const*, MetadataElementMap::iterator> ByValue;

    /// Entries wait in arrival order until the index is first asked or
    /// changed otherwise: loading a partition tells of every InstanceUID,
    /// and one who never resolves a reference need not have them ordered.
    void insert(Types::UniversalLabel const* label, Types::SimpleDataType const& value, MetadataSet* set)
    {
        pending_.push_back(Pending{label, &value, set});
    }

    /// Files the waiting entries, in their order, behind those filed.
    void flush() const
    {
        std::size_t done = 0;
        try
        {
            for (; done < pending_.size(); ++done)
                const_cast<MetadataElementIndex*>(this)->file(pending_[done].label, *pending_[done].value,
                                                                pending_[done].set);
        }
        catch (...)
        {
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(done));
            throw;
        }
        pending_.clear();
    }

    void file(Types::UniversalLabel const* label, Types::SimpleDataType const& value, MetadataSet* set)
    {
        MetadataElementMap::iterator entry = entries_.emplace(MetadataElementKey(label, &value), set);
        try
        {
            byValue_.emplace(&value, entry);
        }
        catch (...)
        {
            entries_.erase(entry);
            throw;
        }
    }

    void erase(MetadataElementMap::iterator entry)
    {
        std::pair<ByValue::iterator, ByValue::iterator> places = byValue_.equal_range(entry->first.second);
        for (ByValue::iterator it = places.first; it != places.second; ++it)
        {
            if (it->second == entry)
            {
                byValue_.erase(it);
                break;
            }
        }
        entries_.erase(entry);
    }

    void remove(Types::UniversalLabel const* label, Types::SimpleDataType const& value, MetadataSet* set)
    {
        flush();
        // The entry made for this very value object, found without a walk;
        // else, for a value reported through another object of the same
        // bytes, the first of the set's entries of an equal key.
        std::pair<ByValue::iterator, ByValue::iterator> places = byValue_.equal_range(&value);
        for (ByValue::iterator it = places.first; it != places.second; ++it)
        {
            MetadataElementMap::iterator entry = it->second;
            if (entry->second == set && *entry->first.first == *label)
            {
                byValue_.erase(it);
                entries_.erase(entry);
                return;
            }
        }
        std::pair<MetadataElementMap::iterator, MetadataElementMap::iterator> range =
            entries_.equal_range(MetadataElementKey(label, &value));
        for (MetadataElementMap::iterator it = range.first; it != range.second; ++it)
        {
            if (it->second == set)
            {
                erase(it);
                return;
            }
        }
    }

    void clear()
    {
        pending_.clear();
        byValue_.clear();
        entries_.clear();
    }

    struct Pending
    {
        Types::UniversalLabel const* label;
        Types::SimpleDataType const* value;
        MetadataSet* set;
    };

    /// Read only after flush().
    MetadataElementMap entries_;
    ByValue byValue_;
    mutable std::vector<Pending> pending_;
};

/// What both index visitors hold: the label, the index and the set whose
/// value they visit. Collections never enter the index.
class MetadataElementMapVisitor : public Types::Visitors::DelegateToBaseVisitor
{
public:
    MetadataElementMapVisitor(Types::UniversalLabel const* label, MetadataElementIndex& index, MetadataSet* set)
        : label_(label), index_(index), set_(set)
    {
    }
    using DelegateToBaseVisitor::visit;
    void visit(Types::Collection const&) override {}

protected:
    Types::UniversalLabel const* label_;
    MetadataElementIndex& index_;
    MetadataSet* set_;
};

/// Inserts one simple value into the index.
class LoadToMetadataElementMapVisitor : public MetadataElementMapVisitor
{
public:
    using MetadataElementMapVisitor::MetadataElementMapVisitor;
    using MetadataElementMapVisitor::visit;
    void visit(Types::SimpleDataType const& value) override { index_.insert(label_, value, set_); }
};

/// Removes the visitor's set's entry of one simple value; other sets holding
/// an equal value keep theirs.
class RemoveFromMetadataElementMapVisitor : public MetadataElementMapVisitor
{
public:
    using MetadataElementMapVisitor::MetadataElementMapVisitor;
    using MetadataElementMapVisitor::visit;
    void visit(Types::SimpleDataType const& value) override { index_.remove(label_, value, set_); }
};

class BaseMetadataIndexListener::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    MetadataElementIndex index_;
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
    impl_->index_.flush();
    auto range = impl_->index_.entries_.equal_range(MetadataElementKey(&label, &value));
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
    impl_->index_.flush();
    MetadataElementMap& entries = impl_->index_.entries_;
    for (MetadataElementMap::iterator it = entries.begin(); it != entries.end();)
    {
        MetadataElementMap::iterator const next = std::next(it);
        if (it->second == set)
            impl_->index_.erase(it);
        it = next;
    }
}

} // namespace Listeners
} // namespace Metadata
} // namespace Kavrel
