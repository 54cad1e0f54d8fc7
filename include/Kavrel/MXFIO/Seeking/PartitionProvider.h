#ifndef KAVREL_MXFIO_SEEKING_PARTITIONPROVIDER_H
#define KAVREL_MXFIO_SEEKING_PARTITIONPROVIDER_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/SharedPtr.h>

#include <cstddef>
#include <vector>

namespace Kavrel
{
namespace Packs
{
class RandomIndexPack;
}

namespace MXFIO
{

class ContentStorageProfile;
class Partition;
class Reader;
class Reader2;

/// Finds the partition of one essence container whose body holds a stream
/// offset. Partitions returned belong to the reader and stay valid while it
/// lives; providers move the reader's source and must not outlive it.
class KAVREL_API PartitionProvider
{
    KAVREL_ALLOCATION_OPERATORS
public:
    virtual ~PartitionProvider() {}
    /// The partition whose body holds streamOffset, or null; editUnit is the
    /// one the offset was computed for.
    virtual Partition* partition(unsigned long long streamOffset, unsigned long long editUnit) = 0;
};

/// Walks the reader's partition chain (see partitionContainingRelativeOffset):
/// backward from the footer for a Reader2 (from the last partition loaded
/// when openEnded), forward from the header for a plain Reader.
class KAVREL_API BasicPartitionProvider : public PartitionProvider
{
    KAVREL_ALLOCATION_OPERATORS
public:
    BasicPartitionProvider(Reader& reader, unsigned int bodySID, bool openEnded);
    ~BasicPartitionProvider() override;
    Partition* partition(unsigned long long streamOffset, unsigned long long editUnit) override;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

/// Jumps to a partition the RIP lists for the container by predicting its
/// place among them, and corrects the guess, narrowing the range each step
/// (at most one step per RIP entry). Exceptions::NotFound "BodySid not
/// found: <sid>" when the RIP lists none; Exceptions::InvalidFormat
/// "partition != 0: Unable to find a partition in an offset indicated in
/// RIP." and "partition -> partitionPack ().bodySID () == bodySID_:
/// Partition offset (0x<offset>) in RIP points to PartitionPack of
/// unexpected bodySID (<found> instead of <sid>)." for a broken RIP.
class KAVREL_API BaseRandomPartitionProvider : public PartitionProvider
{
public:
    BaseRandomPartitionProvider(Reader2& reader, Packs::RandomIndexPack const& rip, unsigned int bodySID);
    ~BaseRandomPartitionProvider() override;
    Partition* partition(unsigned long long streamOffset, unsigned long long editUnit) override;

    /// The body bytes of partition up to the next partition; 0 for null or
    /// another BodySID. Exceptions::InvalidFormat "partitionAfter != 0: File
    /// has no footer. No partition found after the last body partition for
    /// this bodySID." and "Expected body absolute offset of last body
    /// partition 0x<this>is higher than begin of footer/next partition
    /// (0x<next>).".
    unsigned long long partitionBodySize(Partition* partition);
    std::vector<unsigned long long> const& partitionOffsets() const;

    class Impl;

protected:
    /// A guess of the index into partitionOffsets() of the partition.
    virtual std::size_t predictedIndex(unsigned long long streamOffset, unsigned long long editUnit) = 0;
    /// Told every partition the search visits (also null).
    virtual void adjustPredictionIfRequired(Partition* partition) = 0;

    Reader2& reader() const;
    unsigned int bodySID() const;

private:
    Partition* converge(unsigned long long streamOffset, unsigned long long editUnit, std::size_t low,
                        std::size_t high);

    Templates::Pimpl<Impl> impl_;
};

/// Predicts from the running average body size of the partitions visited.
/// Exceptions::InvalidFormat "partitionOffsets_.size () > 1: No partition
/// for this bodySID was found in RIP." and Exceptions::Assertion
/// "averageBytesPerPartition_ > 0" when no body has bytes.
class KAVREL_API EstimatePartitionProvider : public BaseRandomPartitionProvider
{
    KAVREL_ALLOCATION_OPERATORS
public:
    EstimatePartitionProvider(Reader2& reader, Packs::RandomIndexPack const& rip, unsigned int bodySID);
    ~EstimatePartitionProvider() override;
    unsigned long long averageBytesPerPartition() const;

    class Impl;

protected:
    /// Exceptions::InvalidFormat "averageBytesPerPartition_ > 0: No average
    /// bytes per partition found to predict Index." with an average of 0.
    std::size_t predictedIndex(unsigned long long streamOffset, unsigned long long editUnit) override;
    void adjustPredictionIfRequired(Partition* partition) override;

private:
    void loadAverageBytesPerPartition();

    Templates::Pimpl<Impl> impl_;
};

/// Predicts from the profile's edit units per partition.
/// Exceptions::Assertion "px_ != 0" for no profile, and for a status
/// neither absolute nor estimate; Exceptions::InvalidValue
/// "editUnitsPerPartition_ != 0: ContentStorageProfile indicates '0' as the
/// editUnitsPerPartition value.".
class KAVREL_API FixedEditUnitCountPartitionProvider : public BaseRandomPartitionProvider
{
    KAVREL_ALLOCATION_OPERATORS
public:
    FixedEditUnitCountPartitionProvider(Reader2& reader, Packs::RandomIndexPack const& rip, unsigned int bodySID,
                                        Templates::SharedPtr<ContentStorageProfile> profile);
    ~FixedEditUnitCountPartitionProvider() override;
    /// Read from the profile when built; the profile is not kept.
    unsigned long long editUnitsPerPartition() const;

    class Impl;

protected:
    std::size_t predictedIndex(unsigned long long streamOffset, unsigned long long editUnit) override;
    void adjustPredictionIfRequired(Partition* partition) override;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
