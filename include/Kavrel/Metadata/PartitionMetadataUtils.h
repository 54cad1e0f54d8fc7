#ifndef KAVREL_METADATA_PARTITIONMETADATAUTILS_H
#define KAVREL_METADATA_PARTITIONMETADATAUTILS_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Visitors/NullElementVisitor.h>
#include <Kavrel/Types/UUID.h>
#include <Kavrel/Types/Visitors/NullVisitor.h>

#include <set>
#include <vector>

namespace Kavrel
{
namespace Metadata
{

class MetadataSet;
class PartitionMetadata;

/// Collects the sets that the strong references of the visited elements
/// name, resolved through the metadata's index, in the order visited.
/// Borrows the metadata, the result and the set of InstanceUIDs already
/// reached, which it extends: a strong reference to an InstanceUID already
/// reached throws Exceptions::InvalidFormat naming the InstanceUID, so
/// that no set is reached twice (a
/// set that answers to several InstanceUIDs counts as reached under its own,
/// MetadataSet::instanceUID(), whichever of them a reference names). A
/// reference that resolves to no set is passed over, and so, unless dark is
/// true, is one to a DarkParsedGroup, which is then not written either.
/// Weak references and plain values are passed over.
class KAVREL_API StrongRefVisitor : public Visitors::NullElementVisitor, public Types::Visitors::NullVisitor
{
public:
    StrongRefVisitor(PartitionMetadata const& metadata, std::vector<MetadataSet const*>& children,
                     std::set<Types::UUID>& reached, bool dark);
    ~StrongRefVisitor() override;

    using Visitors::NullElementVisitor::visit;
    using Types::Visitors::NullVisitor::visit;
    void visit(ReferenceElement const& element) override;
    void visit(ArrayReferenceElement const& element) override;
    void visit(BatchReferenceElement const& element) override;
    void visit(Types::StrongReference const& reference) override;

private:
    PartitionMetadata const& metadata_;
    std::vector<MetadataSet const*>& children_;
    std::set<Types::UUID>& reached_;
    bool dark_;
};

/// Appends the sets that set strongly references: its valid elements in
/// label order, then, when dark, its invalid elements in their order. The
/// refusals of StrongRefVisitor pass through.
KAVREL_API void getChildStrongReferences(PartitionMetadata const& metadata, MetadataSet const& set,
                                         std::vector<MetadataSet const*>& children, std::set<Types::UUID>& reached,
                                         bool dark);

/// Appends the whole strong-reference tree below set (set itself not
/// included): depth-first, each set followed by its subtree; otherwise each
/// set's children together before the subtree of the first of them. The
/// walk keeps its own stack, so that a chain of any depth is walked without
/// exhausting the thread's. The refusals of StrongRefVisitor pass through,
/// with what was appended before them left in list.
KAVREL_API void getChildStrongReferencesRecursive(PartitionMetadata const& metadata, MetadataSet const& set,
                                                  std::vector<MetadataSet const*>& list,
                                                  std::set<Types::UUID>& reached, bool dark, bool depthFirst);

} // namespace Metadata
} // namespace Kavrel

#endif
