#include <Kavrel/Metadata/Listeners/LastModifiedDateUpdaterListener.h>

#include <Kavrel/Metadata/CollectionReferenceElement.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/ReferenceElement.h>
#include <Kavrel/Metadata/Structural/GenericPackage.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Types/Collection.h>
#include <Kavrel/Types/Factories/TimeStamp.h>
#include <Kavrel/Types/StrongReference.h>
#include <Kavrel/Types/Timestamp.h>
#include <Kavrel/Types/UUID.h>

#include "Metadata/Listeners/CommitableMetadataSetModificationListener_impl.h"
#include "Metadata/PartitionMetadataInternals.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Kavrel
{
namespace Metadata
{
namespace Listeners
{

namespace
{

typedef std::array<unsigned char, 16> UIDBytes;

struct UIDHash
{
    std::size_t operator()(UIDBytes const& bytes) const
    {
        std::size_t h = 0;
        for (unsigned int i = 0; i < 16; ++i)
            h = h * 131 + bytes[i];
        return h;
    }
};

UIDBytes bytesOf(Types::Reference const& reference)
{
    UIDBytes bytes;
    std::memcpy(bytes.data(), reference.uuid().rawBuffer(), bytes.size());
    return bytes;
}

UIDBytes bytesOf(Types::UUID const& uuid)
{
    UIDBytes bytes;
    std::memcpy(bytes.data(), uuid.rawBuffer(), bytes.size());
    return bytes;
}

Types::StrongReference const* asStrongReference(Types::BaseType const* value)
{
    return dynamic_cast<Types::StrongReference const*>(value);
}

/// Calls f with every strong reference held by the valid elements of set,
/// as the parent search of the partition metadata sees them.
template <class F>
void forEachStrongReference(MetadataSet const& set, F f)
{
    for (MetadataSet::ElementMap::value_type const& entry : set)
    {
        if (ReferenceElement const* single = dynamic_cast<ReferenceElement const*>(entry.second))
        {
            if (Types::StrongReference const* reference = asStrongReference(single->value()))
                f(*reference);
        }
        else if (CollectionReferenceElement const* many = dynamic_cast<CollectionReferenceElement const*>(entry.second))
        {
            for (unsigned int i = 0; i < many->size(); ++i)
                if (Types::StrongReference const* reference = asStrongReference(many->at(i)))
                    f(*reference);
        }
    }
}

} // namespace

class LastModifiedDateUpdaterListener::Impl : public CommitableMetadataSetModificationListener_impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    void performCommit() override;

    /// Learns from an event of set that set may now hold value: a strong
    /// reference or a collection of them. Entries are only ever added here;
    /// one that no longer holds is found out and dropped when it is asked
    /// for, so that neither a removal nor a refused change can leave a
    /// parent out.
    void learn(MetadataSet& set, Types::BaseType const* value);
    /// The parent map from the filed sets, on the first commit.
    void build();
    /// The filed sets that hold a strong reference to set's InstanceUID.
    void parentsOf(MetadataSet const& set, std::vector<MetadataSet*>& parents);
    /// True when holder is filed and holds a strong reference to uid. What a
    /// holder holds is gathered once per commit: a content storage is asked
    /// about each of its packages.
    bool holds(MetadataSet* holder, UIDBytes const& uid);
    static void stamp(MetadataSet& set, Types::Timestamp const& date);

    /// InstanceUID to the sets that may hold a strong reference to it.
    std::unordered_map<UIDBytes, std::vector<MetadataSet*>, UIDHash> parents_;
    bool built_ = false;
    /// During a commit: the strong references of each holder asked about.
    std::unordered_map<MetadataSet*, std::unordered_set<UIDBytes, UIDHash>> held_;
};

void LastModifiedDateUpdaterListener::Impl::learn(MetadataSet& set, Types::BaseType const* value)
{
    if (!built_ || value == nullptr || bind(set) == nullptr)
        return;
    auto add = [&](Types::StrongReference const& reference) {
        std::vector<MetadataSet*>& holders = parents_[bytesOf(reference)];
        for (MetadataSet* holder : holders)
            if (holder == &set)
                return;
        holders.push_back(&set);
    };
    if (Types::StrongReference const* reference = asStrongReference(value))
        add(*reference);
    else if (Types::Collection const* collection = dynamic_cast<Types::Collection const*>(value))
        for (unsigned int i = 0; i < collection->size(); ++i)
            if (Types::StrongReference const* item = asStrongReference(&collection->at(i)))
                add(*item);
}

void LastModifiedDateUpdaterListener::Impl::build()
{
    parents_.clear();
    for (PartitionMetadata::iterator it = metadata_->begin(); it != metadata_->end(); ++it)
    {
        MetadataSet* parent = it->second;
        forEachStrongReference(*parent, [&](Types::StrongReference const& reference) {
            std::vector<MetadataSet*>& holders = parents_[bytesOf(reference)];
            if (holders.empty() || holders.back() != parent)
                holders.push_back(parent);
        });
    }
    built_ = true;
}

bool LastModifiedDateUpdaterListener::Impl::holds(MetadataSet* holder, UIDBytes const& uid)
{
    auto known = held_.find(holder);
    if (known == held_.end())
    {
        // The filed check comes first: a set destroyed since it was learnt is
        // never looked at.
        std::unordered_set<UIDBytes, UIDHash> uids;
        if (PartitionMetadataInternals::isFiled(*metadata_, holder))
            forEachStrongReference(*holder,
                                   [&](Types::StrongReference const& reference) { uids.insert(bytesOf(reference)); });
        known = held_.emplace(holder, std::move(uids)).first;
    }
    return known->second.count(uid) != 0;
}

void LastModifiedDateUpdaterListener::Impl::parentsOf(MetadataSet const& set, std::vector<MetadataSet*>& parents)
{
    Types::UUID const* uid = set.instanceUID();
    if (uid == nullptr)
        return;
    UIDBytes const key = bytesOf(*uid);
    auto found = parents_.find(key);
    if (found == parents_.end())
        return;
    std::vector<MetadataSet*>& holders = found->second;
    std::size_t kept = 0;
    for (MetadataSet* holder : holders)
    {
        if (!holds(holder, key))
            continue;
        holders[kept++] = holder;
        parents.push_back(holder);
    }
    holders.resize(kept);
    if (holders.empty())
        parents_.erase(found);
}

void LastModifiedDateUpdaterListener::Impl::stamp(MetadataSet& set, Types::Timestamp const& date)
{
    if (Structural::GenericPackage* package = dynamic_cast<Structural::GenericPackage*>(&set))
        package->packageModifiedDate(&date);
    if (Structural::Preface* preface = dynamic_cast<Structural::Preface*>(&set))
        preface->lastModifiedDate(&date);
}

void LastModifiedDateUpdaterListener::Impl::performCommit()
{
    // metadata_ is the one the records were bound to: the first recorded set
    // may be one whose loading failed, destroyed since, so it is not asked.
    if (modifiedMetadataSets_.empty() || metadata_ == nullptr)
        return;
    if (!built_)
        build();
    Types::Timestamp const date = Types::Factories::TimeStamp::getCurrentDate();
    struct Forget
    {
        std::unordered_map<MetadataSet*, std::unordered_set<UIDBytes, UIDHash>>& held;
        ~Forget() { held.clear(); }
    } forget{held_};

    // Each modified set and everything above it, depth first, every set once:
    // the strong references of a damaged file need not form a tree.
    std::set<MetadataSet*> visited;
    std::vector<MetadataSet*> pending;
    for (std::set<MetadataSet*> const* list : {&modifiedMetadataSets_, &createdMetadataSets_})
        for (MetadataSet* start : filed(*list))
        {
            pending.push_back(start);
            while (!pending.empty())
            {
                MetadataSet* set = pending.back();
                pending.pop_back();
                if (!visited.insert(set).second)
                    continue;
                stamp(*set, date);
                std::size_t const first = pending.size();
                parentsOf(*set, pending);
                // Parents in the order found, as a walk up each path would take them.
                std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());
            }
        }
}

LastModifiedDateUpdaterListener::LastModifiedDateUpdaterListener() : impl_(new Impl()) {}

LastModifiedDateUpdaterListener::~LastModifiedDateUpdaterListener() {}

void LastModifiedDateUpdaterListener::removedMetadataSet(MetadataSet* set)
{
    impl_->recordRemoved(set);
}

void LastModifiedDateUpdaterListener::addedElement(MetadataSet& set, MetaMetadata::MetaElement const*, Element&,
                                                   Types::BaseType const& value)
{
    impl_->learn(set, &value);
    impl_->recordModified(&set);
}

void LastModifiedDateUpdaterListener::updatedElement(MetadataSet& set, MetaMetadata::MetaElement const*, Element&,
                                                     Types::SimpleDataType const&, Types::SimpleDataType const& value)
{
    impl_->learn(set, &value);
    impl_->recordModified(&set);
}

void LastModifiedDateUpdaterListener::updatedElement(MetadataSet& set, MetaMetadata::MetaElement const*, Element&,
                                                     Types::Collection const&, Types::Collection const& value)
{
    impl_->learn(set, &value);
    impl_->recordModified(&set);
}

void LastModifiedDateUpdaterListener::updatedElementCollection(MetadataSet& set, MetaMetadata::MetaElement const*,
                                                               Element&, Types::Collection const&, unsigned int,
                                                               Types::BaseType const* item)
{
    impl_->learn(set, item);
    impl_->recordModified(&set);
}

void LastModifiedDateUpdaterListener::removedElement(MetadataSet& set, MetaMetadata::MetaElement const*, Element&,
                                                     Types::BaseType const&)
{
    impl_->recordModified(&set);
}

void LastModifiedDateUpdaterListener::commit()
{
    impl_->commit();
}

} // namespace Listeners
} // namespace Metadata
} // namespace Kavrel
