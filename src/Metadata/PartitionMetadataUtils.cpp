#include <Kavrel/Metadata/PartitionMetadataUtils.h>

#include <Kavrel/Metadata/ArrayReferenceElement.h>
#include <Kavrel/Metadata/BatchReferenceElement.h>
#include <Kavrel/Metadata/Element.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/MetadataULs.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/ReferenceElement.h>
#include <Kavrel/Types/Collection.h>
#include <Kavrel/Types/StrongReference.h>

#include "Exceptions/Raise.h"
#include "Metadata/PartitionMetadataSerialization.h"

#include <string>

namespace Kavrel
{
namespace Metadata
{

StrongRefVisitor::StrongRefVisitor(PartitionMetadata const& metadata, std::vector<MetadataSet const*>& children,
                                   std::set<Types::UUID>& reached, bool dark)
    : metadata_(metadata), children_(children), reached_(reached), dark_(dark)
{
}

StrongRefVisitor::~StrongRefVisitor() {}

void StrongRefVisitor::visit(ReferenceElement const& element)
{
    if (element.value() != nullptr)
        element.value()->accept(*this);
}

void StrongRefVisitor::visit(ArrayReferenceElement const& element)
{
    Types::Collection const* items = element.value();
    for (unsigned int i = 0; items != nullptr && i < items->size(); ++i)
        items->at(i).accept(*this);
}

void StrongRefVisitor::visit(BatchReferenceElement const& element)
{
    Types::Collection const* items = element.value();
    for (unsigned int i = 0; items != nullptr && i < items->size(); ++i)
        items->at(i).accept(*this);
}

void StrongRefVisitor::visit(Types::StrongReference const& reference)
{
    Types::UUID const& uuid = reference.uuid();
    std::vector<MetadataSet*> const found = metadata_.find(MetadataULs::instanceUID(), uuid);
    if (found.empty())
        return;
    // A group that is not written is no part of the tree written.
    if (!dark_ && Support::writtenOnlyWithDark(*found.front()))
        return;
    // A set may answer to more than one InstanceUID (a misplaced item beside
    // its own): it is reached once, whichever of them a reference names.
    Types::UUID const* own = found.front()->instanceUID();
    bool const first = reached_.insert(uuid).second;
    if (!first || (own != nullptr && !(*own == uuid) && !reached_.insert(*own).second))
    {
        std::wstring const message =
            L"Circular reference for this instanceUID: " + uuid.toString(Types::STRING_REPRESENTATION_DEFAULT);
        KAVREL_THROW(Exceptions::InvalidFormat, message.c_str());
    }
    children_.push_back(found.front());
}

void getChildStrongReferences(PartitionMetadata const& metadata, MetadataSet const& set,
                              std::vector<MetadataSet const*>& children, std::set<Types::UUID>& reached, bool dark)
{
    StrongRefVisitor visitor(metadata, children, reached, dark);
    for (MetadataSet::ConstElementIterator it = set.begin(); it != set.end(); ++it)
        it->second->accept(visitor);
    if (!dark)
        return;
    for (MetadataSet::ConstInvalidElementIterator it = set.invalidBegin(); it != set.invalidEnd(); ++it)
        (*it)->accept(visitor);
}

void getChildStrongReferencesRecursive(PartitionMetadata const& metadata, MetadataSet const& set,
                                       std::vector<MetadataSet const*>& list, std::set<Types::UUID>& reached,
                                       bool dark, bool depthFirst)
{
    // One frame per set whose children are being walked: the children and
    // the next one to descend into. Children are collected when their parent
    // is reached, as a walk that recursed would collect them, so that the
    // same set is refused as reached twice.
    struct Frame
    {
        std::vector<MetadataSet const*> children;
        std::size_t next = 0;
    };
    std::vector<Frame> stack(1);
    getChildStrongReferences(metadata, set, stack.back().children, reached, dark);
    if (!depthFirst)
        list.insert(list.end(), stack.back().children.begin(), stack.back().children.end());
    while (!stack.empty())
    {
        Frame& top = stack.back();
        if (top.next == top.children.size())
        {
            stack.pop_back();
            continue;
        }
        MetadataSet const* child = top.children[top.next++];
        if (depthFirst)
            list.push_back(child);
        Frame frame;
        getChildStrongReferences(metadata, *child, frame.children, reached, dark);
        if (!depthFirst)
            list.insert(list.end(), frame.children.begin(), frame.children.end());
        // top may move with the push: it is not used after it.
        stack.push_back(std::move(frame));
    }
}

} // namespace Metadata
} // namespace Kavrel
