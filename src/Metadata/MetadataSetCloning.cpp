#include <Kavrel/Metadata/MetadataSet.h>

#include <Kavrel/MetaMetadata/Dictionary.h>
#include <Kavrel/Metadata/ArrayReferenceElement.h>
#include <Kavrel/Metadata/BatchReferenceElement.h>
#include <Kavrel/Metadata/CollectionElement.h>
#include <Kavrel/Metadata/MetadataSetFactory.h>
#include <Kavrel/Metadata/MetadataSetOwner.h>
#include <Kavrel/Metadata/MetadataULs.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/ReferenceElement.h>
#include <Kavrel/Metadata/SimpleElement.h>
#include <Kavrel/Types/Array.h>
#include <Kavrel/Types/Batch.h>
#include <Kavrel/Types/Factories/UID.h>
#include <Kavrel/Types/StrongReference.h>
#include <Kavrel/Types/UUID.h>

#include "Exceptions/Raise.h"
#include "Metadata/MetadataSetImpl.h"

#include <set>
#include <vector>

namespace Kavrel
{
namespace Metadata
{

namespace
{

Types::StrongReference const* asStrongReference(Types::SimpleDataType const* value)
{
    return dynamic_cast<Types::StrongReference const*>(value);
}

/// Appends the targets of the strong references a deep clone follows out of
/// element, in the order the clone follows them.
void appendStrongTargets(MetadataSet::Impl const& impl, Element const* element,
                         std::vector<MetadataSet const*>& targets)
{
    if (ReferenceElement const* single = dynamic_cast<ReferenceElement const*>(element))
    {
        if (Types::StrongReference const* reference = asStrongReference(single->value()))
            if (MetadataSet const* target = impl.strongTarget(*reference))
                targets.push_back(target);
    }
    else if (CollectionReferenceElement const* many = dynamic_cast<CollectionReferenceElement const*>(element))
    {
        if (many->size() == 0 || asStrongReference(many->at(0)) == nullptr)
            return;
        for (unsigned int i = 0; i < many->size(); ++i)
            if (Types::Reference const* reference = dynamic_cast<Types::Reference const*>(many->at(i)))
                if (MetadataSet const* target = impl.strongTarget(*reference))
                    targets.push_back(target);
    }
}

/// The targets of the strong references a deep clone follows out of set:
/// those of its valid elements, then those of its invalid ones, which the
/// clone copies by the same rules.
std::vector<MetadataSet const*> strongTargets(MetadataSet::Impl const& impl)
{
    std::vector<MetadataSet const*> targets;
    for (MetadataSet::ElementMap::value_type const& entry : impl.elements_)
        appendStrongTargets(impl, entry.second, targets);
    for (Element const* element : impl.invalidElements_)
        appendStrongTargets(impl, element, targets);
    return targets;
}

} // namespace

MetadataSet* MetadataSet::Impl::strongTarget(Types::Reference const& reference) const
{
    if (owner_ == nullptr)
        return nullptr;
    Types::UUID const uuid(reference.uuid());
    std::vector<MetadataSet*> const found = owner_->find(MetadataULs::instanceUID(), uuid);
    return found.empty() ? nullptr : found.front();
}

void MetadataSet::Impl::checkAcyclic() const
{
    // Depth-first over the strong references, with the sets on the current
    // path and those whose subtree is known to end. Loading accepts any
    // reference, so a file can make a set its own descendant; cloning such a
    // tree would never end.
    struct Frame
    {
        MetadataSet const* set;
        std::vector<MetadataSet const*> targets;
        std::size_t next;
    };
    std::set<MetadataSet const*> onPath;
    std::set<MetadataSet const*> finished;
    std::vector<Frame> stack;
    stack.push_back(Frame{self_, strongTargets(*this), 0});
    onPath.insert(self_);
    while (!stack.empty())
    {
        Frame& top = stack.back();
        if (top.next == top.targets.size())
        {
            onPath.erase(top.set);
            finished.insert(top.set);
            stack.pop_back();
            continue;
        }
        MetadataSet const* target = top.targets[top.next++];
        if (onPath.count(target) != 0)
            KAVREL_THROW(Exceptions::InvalidFormat, "Circular reference in the strong references of the sets to clone");
        if (finished.count(target) != 0)
            continue;
        onPath.insert(target);
        stack.push_back(Frame{target, strongTargets(*target->impl_), 0});
    }
}

MetadataSet* MetadataSet::clone(bool deep, MetadataSetOwner* owner) const
{
    if (deep)
        impl_->checkAcyclic();
    Impl::CloneMap copies;
    return impl_->cloneTree(deep, owner, copies);
}

MetadataSet* MetadataSet::Impl::cloneChild(MetadataSet const& child, MetadataSetOwner* owner, CloneMap& copies)
{
    // A damaged header can reach one set along many paths (a tree of
    // references that share their children): copied once per path, the
    // copies would grow with the number of paths, exponentially in depth.
    CloneMap::const_iterator const made = copies.find(&child);
    if (made != copies.end())
        return made->second;
    return child.impl_->cloneTree(true, owner, copies);
}

MetadataSet* MetadataSet::Impl::cloneTree(bool deep, MetadataSetOwner* owner, CloneMap& copies) const
{
    MetadataSetOwner* const target = owner != nullptr ? owner : owner_;
    MetaMetadata::MetaMetadataSet const* metaMetadataSet = metaMetadataSet_;
    if (target != owner_)
        metaMetadataSet = target->partitionDictionary().dictionary()->find(key_);

    std::unique_ptr<MetadataSet> made(MetadataSetFactory::instance()->create(key_, metaMetadataSet, target));
    MetadataSet* copy = made.get();
    copies[self_] = copy;
    if (target != nullptr)
    {
        // From here on the owner keeps the copy, also when announcing it fails.
        made.release();
        target->metadataSetCloned(*self_, *copy, deep);
    }

    cloneValidElements(*copy, deep, target, copies);
    for (Element const* element : invalidElements_)
    {
        std::unique_ptr<Element> elementCopy = cloneElement(*copy, *element, deep, target, copies);
        if (elementCopy)
        {
            copy->impl_->invalidElements_.push_back(elementCopy.get());
            elementCopy.release();
        }
    }
    made.release();
    return copy;
}

void MetadataSet::Impl::cloneValidElements(MetadataSet& copy, bool deep, MetadataSetOwner* owner,
                                           CloneMap& copies) const
{
    Impl* const cloneSetImpl = copy.impl_.get();
    for (ElementMap::value_type const& entry : elements_)
    {
        std::unique_ptr<Element> elementCopy = cloneElement(copy, *entry.second, deep, owner, copies);
        if (!elementCopy)
            continue;
        ElementMap::iterator cloneIt = cloneSetImpl->slotOf(entry.first);
        KAVREL_ASSERT(cloneIt != cloneSetImpl->elements_.end(), "cloneIt != cloneSetImpl -> elements_.end ()");
        delete cloneIt->second;
        cloneIt->second = elementCopy.release();
    }
}

std::unique_ptr<Element> MetadataSet::Impl::cloneElement(MetadataSet& copy, Element const& element, bool deep,
                                                         MetadataSetOwner* owner, CloneMap& copies) const
{
    ReferenceElement const* reference = dynamic_cast<ReferenceElement const*>(&element);
    if (deep && reference != nullptr)
    {
        Types::StrongReference const* strong = asStrongReference(reference->value());
        if (strong != nullptr)
        {
            MetadataSet const* child = strongTarget(*strong);
            if (child == nullptr)
                return nullptr;
            MetadataSet* childCopy = cloneChild(*child, owner, copies);
            Types::UUID const* childUID = childCopy->instanceUID();
            if (childUID == nullptr)
                return nullptr;
            return std::unique_ptr<Element>(new ReferenceElement(
                std::unique_ptr<Types::Reference>(new Types::StrongReference(*childUID)), element.metaAttribute(),
                copy));
        }
    }
    CollectionReferenceElement const* references = dynamic_cast<CollectionReferenceElement const*>(&element);
    if (deep && references != nullptr && references->size() != 0 && asStrongReference(references->at(0)) != nullptr)
        return cloneStrongReferenceCollectionElement(copy, *references, owner, copies);
    if (dynamic_cast<CollectionElement const*>(&element) == nullptr &&
        dynamic_cast<SimpleElement const*>(&element) == nullptr)
        return nullptr;
    if (isInstanceUIDElement(&element))
    {
        std::unique_ptr<Types::SimpleDataType> uuid(
            new Types::UUID(Types::Factories::UID::generateUUID(Types::Factories::UID::TIME_SNAP_VERSION_1)));
        return std::unique_ptr<Element>(new SimpleElement(std::move(uuid), element.metaAttribute(), copy));
    }
    return element.clone(copy);
}

std::unique_ptr<Element> MetadataSet::Impl::cloneStrongReferenceCollectionElement(
    MetadataSet& copy, CollectionReferenceElement const& element, MetadataSetOwner* owner, CloneMap& copies) const
{
    std::unique_ptr<CollectionReferenceElement> result;
    if (dynamic_cast<ArrayReferenceElement const*>(&element) != nullptr)
        result.reset(new ArrayReferenceElement(std::unique_ptr<Types::Array>(new Types::Array(16)),
                                               element.metaAttribute(), copy));
    else
        result.reset(new BatchReferenceElement(std::unique_ptr<Types::Batch>(new Types::Batch(16)),
                                               element.metaAttribute(), copy));
    for (unsigned int i = 0; i < element.size(); ++i)
    {
        Types::Reference const* reference = dynamic_cast<Types::Reference const*>(element.at(i));
        if (reference == nullptr)
            continue;
        MetadataSet const* child = strongTarget(*reference);
        if (child == nullptr)
            continue;
        MetadataSet* childCopy = cloneChild(*child, owner, copies);
        Types::UUID const* childUID = childCopy->instanceUID();
        if (childUID == nullptr)
            continue;
        result->appendUnverifiedReference(std::unique_ptr<Types::Reference>(new Types::StrongReference(*childUID)));
    }
    return std::unique_ptr<Element>(result.release());
}

} // namespace Metadata
} // namespace Kavrel
