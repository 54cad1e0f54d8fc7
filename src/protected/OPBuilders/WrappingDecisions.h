#ifndef KAVREL_PROTECTED_OPBUILDERS_WRAPPINGDECISIONS_H
#define KAVREL_PROTECTED_OPBUILDERS_WRAPPINGDECISIONS_H

#include <Kavrel/OPBuilders/WrappingContext.h>

#include <vector>

namespace Kavrel
{
namespace Metadata
{
class PartitionMetadata;
}

namespace OPBuilders
{

/// Copies the four EssenceContainerData properties of context that are both
/// wanted and decided into the first EssenceContainerData set of the
/// Preface's content storage; nothing when the storage has no such set.
/// Exceptions::NotFound without a Preface, Exceptions::Assertion
/// "contentStorage != 0" without a content storage.
void updateEssenceContainerData(Metadata::PartitionMetadata& metadata, WrappingContext const& context);

/// What the file writer knows about one partition when it lays it out.
struct PartitionFacts
{
    PartitionFacts()
        : index(false), essence(false), indexInAdvance(false), bodyGeneration(0), footerGeneration(0),
          partitionPlan(false)
    {
    }

    /// The partition carries index table segments.
    bool index;
    /// The partition carries essence.
    bool essence;
    /// Index information is available before the essence it describes.
    bool indexInAdvance;
    /// The index generation of partitions before the last and of the last.
    unsigned int bodyGeneration;
    unsigned int footerGeneration;
    /// Partitions are cut by a plan (edit units or seconds per partition).
    bool partitionPlan;
};

/// The bookkeeping through which the file writer decides the seven layout
/// properties of a wrapping context while it writes partitions. It borrows
/// the context it decides (the writer's live copy) and never changes a
/// flag's use; a flag once known keeps its value.
///
/// SingleEssenceLocation is decided only when the answer is certain: false
/// as soon as a second partition carries essence, true only when no
/// partition with essence can follow (the footer, or the last index
/// partition before it). A flag read by an index table generator while the
/// file is still being written is therefore never wrong, only absent.
class WrappingDecisions
{
public:
    enum Kind
    {
        HEADER,
        BODY,
        INDEX,
        /// An index partition written as the last one before the footer.
        LAST_INDEX
    };

    explicit WrappingDecisions(WrappingContext& context);

    /// A header, body or index partition. For the header, metadata receives
    /// the EssenceContainerData decisions afterwards (see
    /// updateEssenceContainerData); it is not used for the other kinds and
    /// may be null then.
    void partition(Kind kind, PartitionFacts const& facts, Metadata::PartitionMetadata* metadata);
    /// The footer; its facts' essence is ignored. metadata receives the
    /// EssenceContainerData decisions afterwards.
    void footer(PartitionFacts const& facts, Metadata::PartitionMetadata& metadata);

    unsigned int partitionCount() const { return partitionCount_; }
    unsigned int partitionsWithIndex() const { return partitionsWithIndex_; }
    unsigned int partitionsWithEssence() const { return partitionsWithEssence_; }
    /// Per partition: 2 for index, then 1 for essence; a single 0 for neither.
    std::vector<unsigned char> const& contentLog() const { return partitionContentLog_; }

private:
    void decideIndexTableOrder(PartitionFacts const& facts);

    WrappingContext& context_;
    unsigned int partitionCount_;
    unsigned int partitionsWithIndex_;
    unsigned int partitionsWithEssence_;
    bool indexAndEssenceTogether_;
    bool indexAndEssenceApart_;
    std::vector<unsigned char> partitionContentLog_;
};

} // namespace OPBuilders
} // namespace Kavrel

#endif
