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
/// (at most one step per RIP entry). Exceptions::NotFound when the RIP
/// lists no partition of the BodySID; Exceptions::InvalidFormat for a
/// broken RIP: an offset with no partition, or one of another BodySID.
class KAVREL_API BaseRandomPartitionProvider : public PartitionProvider
{
public:
    BaseRandomPartitionProvider(Reader2& reader, Packs::RandomIndexPack const& rip, unsigned int bodySID);
    ~BaseRandomPartitionProvider() override;
    Partition* partition(unsigned long long streamOffset, unsigned long long editUnit) override;

    /// The body bytes of partition up to the next partition; 0 for null or
    /// another BodySID. Exceptions::InvalidFormat when no partition follows
    /// the last body partition of the BodySID, or its body starts beyond
    /// the next partition.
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
/// Exceptions::InvalidFormat when the RIP lists no partition of the
/// BodySID, Exceptions::Assertion when no body has bytes.
class KAVREL_API EstimatePartitionProvider : public BaseRandomPartitionProvider
{
    KAVREL_ALLOCATION_OPERATORS
public:
    EstimatePartitionProvider(Reader2& reader, Packs::RandomIndexPack const& rip, unsigned int bodySID);
    ~EstimatePartitionProvider() override;
    unsigned long long averageBytesPerPartition() const;

    class Impl;

protected:
    /// Exceptions::InvalidFormat with an average of 0.
    std::size_t predictedIndex(unsigned long long streamOffset, unsigned long long editUnit) override;
    void adjustPredictionIfRequired(Partition* partition) override;

private:
    void loadAverageBytesPerPartition();

    Templates::Pimpl<Impl> impl_;
};

/// Predicts from the profile's edit units per partition.
/// Exceptions::Assertion for no profile, and for a status neither
/// absolute nor estimate; Exceptions::InvalidValue when the profile gives 0
/// edit units per partition.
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
