#ifndef KAVREL_MXFIO_READING_READER2_H
#define KAVREL_MXFIO_READING_READER2_H

#include <Kavrel/MXFIO/Reading/Reader.h>

namespace Kavrel
{
namespace MXFIO
{

/// The reader clients normally build: a Reader that also finds the last
/// partition of a file, the footer in particular, by four means in a fixed
/// order: a footer found before, the header pack's FooterPartition, the last
/// entry of the RIP, and a search from the end of the file. It rebuilds a
/// RIP for a file without one, reads single partitions at a pack offset and
/// finds the header metadata to use by walking back from the end.
///
/// Keeps the footer once found (a partition of kind 4 only, never cleared);
/// everything else as Reader. The backward search reads windows of 6160
/// bytes, 6144 apart, over at most the last MiB of the file; a file whose
/// last partition lies further back is walked forward from the last
/// partition known, over KLV lengths. One thread at a time.
class KAVREL_API Reader2 : public Reader
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Reader2(DataIO::RandomAccessDataSource& source, Templates::SharedPtr<MetaMetadata::Dictionary> dictionary,
            unsigned long long maximumRunIn);
    ~Reader2() override;

    /// The footer partition, or null; any Exceptions::InvalidFormat on the
    /// way gives null.
    Partition* footerPartition();
    /// The footer, else the last partition found; never null: Exceptions::
    /// InvalidFormat when there is none. Errors of
    /// the RIP and the backward search pass.
    Partition* lastPartition();
    /// The last partition, searched again on every call, the backward search
    /// looking at the last range bytes only; null when none is found there.
    Partition* lastPartition(unsigned long long range);

    /// The footer the header pack names, or null. Exceptions::InvalidFormat
    /// without header partition, and when something else stands there.
    Partition* lastPartitionFromHeaderFooterOffset();
    /// The partition at the RIP's greatest offset, of any kind, or null.
    /// Exceptions::InvalidFormat when it is cached and not a footer.
    Partition* lastPartitionFromRIP();
    /// The last partition (footerOnly: the footer) found searching backward
    /// from the end; null with footerOnly when essence follows the last
    /// pack or no footer is reached. Exceptions::InvalidFormat for a file
    /// without any partition pack.
    Partition* searchLastPartition(bool footerOnly);
    /// The last partition pack within the last range bytes, or null.
    Partition* searchLastPartition(unsigned long long range);

    /// The partition whose pack key stands at that pack offset, or null.
    Partition* partitionAtOffset(unsigned long long packOffset);
    /// Loads the RIP from the file, else rebuilds one from the footer back
    /// along PreviousPartition; true when a RIP was installed.
    bool loadRipFromFooter();
    /// The header when it is closed with metadata; else, from the last
    /// partition back, the first with header metadata, else the last.
    Partition* backwardFirstPartitionWithFinalMetadata();
};

} // namespace MXFIO
} // namespace Kavrel

#endif
