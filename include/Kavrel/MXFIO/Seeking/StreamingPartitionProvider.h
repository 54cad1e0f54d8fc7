#ifndef KAVREL_MXFIO_SEEKING_STREAMINGPARTITIONPROVIDER_H
#define KAVREL_MXFIO_SEEKING_STREAMINGPARTITIONPROVIDER_H

#include <Kavrel/MXFIO/Seeking/PartitionProvider.h>
#include <Kavrel/Templates/Pimpl.h>

#include <map>

namespace Kavrel
{
namespace MXFIO
{

/// The partition provider of a file that is still being written: finds the
/// partition of its BodySID whose body holds a stream offset among the
/// partitions of that BodySID the reader has cached, taking in on every
/// question those that have appeared since the last one (a walk back from
/// the reader's furthest partition to the last one stored, never over older
/// ones). The body of the reader's furthest partition runs to the current
/// end of the source, so an offset beyond it is found once the file has
/// grown past it. A file rewritten shorter is noticed at every question
/// (Reader::forgetRewritten): entries whose partition it no longer holds are
/// dropped, and what is written in their place is taken in afresh.
///
/// Borrows the reader and its partitions; must not outlive the reader. It
/// reads no pack itself beyond the reader's partition walks, and moves the
/// reader's source. Broken partition chains met while taking partitions in
/// raise the reader's Exceptions::InvalidFormat; an inconsistent map (a
/// missing partition, or one starting before the body of the one before)
/// raises Exceptions::Assertion. One thread at a time, the reader's.
class KAVREL_API StreamingPartitionProvider : public PartitionProvider
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// BodyOffset of a partition's body to the partition; of several with
    /// one BodyOffset the one entered first stays.
    typedef std::map<unsigned long long, Partition*> PartitionMap;

    /// Takes in the partitions the reader has cached so far.
    StreamingPartitionProvider(Reader2& reader, unsigned int bodySID);
    ~StreamingPartitionProvider() override;

    /// The partition whose body holds streamOffset, after taking in the new
    /// partitions; null before the first body and beyond the last known
    /// one. The edit unit is not used.
    Partition* partition(unsigned long long streamOffset, unsigned long long editUnit) override;

    /// The partition with the greatest BodyOffset taken in, or null.
    Partition* lastStoredPartition() const;
    /// Takes in the partitions of the BodySID cached since the last call;
    /// true when the walk back met the partition stored last (or nothing
    /// was new), false when it ran out of partitions.
    bool refreshPartitionMap();
    /// The body bytes of the entry: up to the next entry's BodyOffset; for
    /// the last one up to the partition after it, or for the reader's
    /// furthest partition up to the current end of the source (0 while the
    /// source ends before its body starts). 0 for the end of the map.
    unsigned long long partitionBodySize(PartitionMap::const_iterator entry) const;
    PartitionMap const& partitions() const;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
