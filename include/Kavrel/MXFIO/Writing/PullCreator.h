#ifndef KAVREL_MXFIO_WRITING_PULLCREATOR_H
#define KAVREL_MXFIO_WRITING_PULLCREATOR_H

#include <Kavrel/Export.h>
#include <Kavrel/MXFIO/Writing/AbstractSIDGenerator.h>
#include <Kavrel/MXFIO/Writing/CreatorListener.h>
#include <Kavrel/MXFIO/Writing/IndexTableGeneration.h>
#include <Kavrel/MXFIO/Writing/PartitionMetadataSerializationListener.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/OPBuilders/WrappingContext.h>
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/LockedCounter.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/Rational.h>
#include <Kavrel/Templates/SharedPtr.h>

#include <memory>
#include <vector>

namespace Kavrel
{
namespace DataIO
{
class Chain;
}
namespace GenericContainer
{
class Source;
}
namespace GenericStream
{
class Source;
}

namespace MXFIO
{

/// The pull-model MXF file writer. The client builds the header metadata,
/// constructs the creator with it, sets the layout options, registers its
/// essence containers and generic streams, and then calls nextUnit until
/// the status is 4: each call appends the next unit of the file (the header
/// partition, a piece of essence, a body or index partition head, the
/// footer with the random index pack) to a chain, as slices that share the
/// sources' bytes wherever they can.
///
/// Owns: the sources registered (through their partition writers, or in the
/// queue of sources read without essence), the SID generator. Shares: the
/// header metadata and the serialization listener. Borrows: the listeners.
///
/// Offsets reported to listeners count from the first byte of the header
/// partition pack; a run-in before it is not counted. Options may be
/// changed at any time; what is stored when a unit reads it counts.
///
/// Refuses: an empty SID generator (Exceptions::InvalidType), a stream ID
/// of 0 from the generator and a BodySID already registered
/// (Exceptions::InvalidValue), an empty source (Exceptions::InvalidValue,
/// or the writers' own checks), a substitution of BodySID 0 or of the
/// container being written (Exceptions::OperationNotAllowed), nextUnit on a
/// complete file (Exceptions::Assertion). Failures of the
/// sources, writers, metadata and listeners pass through; the bytes a
/// failed unit appended stay in the chain, but are not counted.
///
/// One thread at a time.
class KAVREL_API PullCreator
{
    KAVREL_ALLOCATION_OPERATORS
public:
    typedef Templates::SharedPtr<Metadata::PartitionMetadata, Templates::LockedCounter> PartitionMetadataPtr;
    typedef Templates::SharedPtr<PartitionMetadataSerializationListener, Templates::LockedCounter>
        SerializationListenerPtr;

    /// indexesAfterEssence: every index partition is written after the last
    /// essence, and container switches wait for the next partition
    /// boundary. metadataSpareSpace: spare room after the header metadata;
    /// metadataMaximumSpace: cap on metadata plus spare room, 0 for none;
    /// runInLength: bytes before the header partition pack in the file.
    /// metadata may be empty until an operation needs it.
    PullCreator(bool indexesAfterEssence, PartitionMetadataPtr metadata, unsigned long long metadataSpareSpace,
                unsigned long long metadataMaximumSpace, unsigned long long runInLength,
                OPBuilders::WrappingContext wrappingContext);
    PullCreator(PartitionMetadataPtr metadata, unsigned long long metadataSpareSpace,
                unsigned long long metadataMaximumSpace, unsigned long long runInLength,
                OPBuilders::WrappingContext wrappingContext);
    virtual ~PullCreator();
    PullCreator(PullCreator const&) = delete;
    PullCreator& operator=(PullCreator const&) = delete;

    /// Options (defaults in brackets).

    /// write: a random index pack follows the footer [true]. setIsRIPPresent:
    /// the header's Preface gets IsRIPPresent = write [false].
    void writeRIP(bool write, bool setIsRIPPresent);
    /// The footer carries header metadata [true].
    void footerHasMetadata(bool hasMetadata);
    /// Header metadata in every n-th body or index partition; 0 never [0].
    void metadataRepetitionPeriod(unsigned int period);
    /// A body partition every n edit units of the current container; 0 none [0].
    void masterEditUnitsPerPartition(unsigned int editUnits);
    /// A body partition whenever the current container's duration in the
    /// partition reaches this; 0/1 none [0/1]. Stored as given.
    void masterSecondsPerPartition(Templates::Rational<long long> seconds);
    /// Containers take turns of this duration, each turn in partitions of
    /// its own; 0/1 none [0/1]. Stored as given; a negative period is
    /// refused with Exceptions::InvalidValue and the old one stays.
    void partitionMultiplexPeriod(Templates::Rational<long long> period);
    /// Reach only partition writers created after the call.
    void metadataSpareSpace(unsigned long long bytes);
    void metadataMaximumSpace(unsigned long long bytes);
    /// The first container's essence follows the header metadata [true].
    void headerPartitionHasEssence(bool hasEssence);
    /// Index segments in the header partition [true].
    void headerPartitionHasIndex(bool hasIndex);
    bool headerPartitionHasIndex() const;
    /// Index segments in partitions of their own [false].
    void createSeparatePartitionsForIndex(bool separate);
    bool createSeparatePartitionsForIndex() const;
    /// A body partition carries index segments only after an earlier body
    /// partition was written [false].
    void indexTableIsOnNextBodyPartition(bool onNext);
    bool indexTableIsOnNextBodyPartition() const;
    /// The header is written by the first essence container's writer, with
    /// its index segments, even without essence [false].
    void useFirstContainerForIndexTableGenerationOnHeader(bool useFirst);
    bool useFirstContainerForIndexTableGenerationOnHeader() const;
    /// The run-in counts in the header partition's KAG grid [false].
    void runInKagAligned(bool aligned);
    bool runInKagAligned() const;
    /// KAG of the footer partition's writer [1].
    void footerKagAlignSize(unsigned int kag);
    /// KAG of the header and footer writer; also the footer's KAG and the
    /// grid of alignPrefaceToGrid [1]. The Preface alignment is applied
    /// again, on or off: Exceptions::Assertion without metadata,
    /// the KAGs already set.
    void nonEssenceKAGSize(unsigned int kag);
    /// The Preface starts on the nonEssenceKAGSize grid [false].
    /// Exceptions::Assertion without metadata.
    void alignPrefaceToGrid(bool align);
    bool alignPrefaceToGrid() const;
    /// The order of the sets in every header metadata written; reaches the
    /// writers already registered at once [0].
    void serializationOrder(Metadata::PartitionMetadata::SerializationOrder order);
    Metadata::PartitionMetadata::SerializationOrder serializationOrder() const;

    /// 0 before the header, 1 reading queued sources, 2 writing essence, 3
    /// only the footer left, 4 complete.
    unsigned int status() const;
    /// The live record the creator fills while it writes; the one to hand
    /// an index table generator.
    OPBuilders::WrappingContext& wrappingContext();
    /// The installed generator, still owned by the creator.
    AbstractSIDGenerator* sidGenerator() const;
    /// Takes the generator over; an empty one is refused with
    /// Exceptions::InvalidType and the installed one stays.
    void sidGenerator(std::unique_ptr<AbstractSIDGenerator> generator);

    /// Listeners are kept once each, called in ascending address order. A
    /// null listener is refused with Exceptions::InvalidValue.
    void addListener(CreatorListener* listener);
    void removeListener(CreatorListener* listener);
    void setPartitionMetadataSerializationListener(SerializationListenerPtr listener);
    SerializationListenerPtr getPartitionMetadataSerializationListener() const;

    /// Registers an essence container and returns its BodySID; with
    /// withoutEssence the source is only read after the header (its essence
    /// never reaches the file) and 0 is returned. The three index arguments
    /// go to the container's index table generator. Refused (and the source
    /// destroyed): an empty source (Exceptions::InvalidValue when queued, the
    /// writer's Assertion otherwise), a source without an index table
    /// generator (Exceptions::InvalidState), a SID of 0 or a BodySID already
    /// registered (Exceptions::InvalidValue).
    virtual unsigned int addEssenceContainer(std::unique_ptr<GenericContainer::Source> source,
                                             IndexTableGeneration notLastGeneration,
                                             IndexTableGeneration lastGeneration, bool withoutEssence,
                                             IndexTableSegmentType segmentType);
    /// Replaces the container under bodySID, keeping its BodySID and
    /// IndexSID, and returns bodySID; a BodySID not registered registers the
    /// source as addEssenceContainer does. A generic stream's BodySID is
    /// refused with Exceptions::InvalidValue (it has no IndexSID); BodySID
    /// 0, the container being
    /// written and a container that has written a partition with
    /// Exceptions::OperationNotAllowed. The old container then stays.
    unsigned int substituteEssenceContainer(unsigned int bodySID, std::unique_ptr<GenericContainer::Source> source,
                                            IndexTableGeneration notLastGeneration,
                                            IndexTableGeneration lastGeneration, bool withoutEssence,
                                            IndexTableSegmentType segmentType);
    /// Registers a generic stream, written in body partitions of its own
    /// with kagSize, and returns its BodySID.
    unsigned int addGenericStream(std::unique_ptr<GenericStream::Source> source, unsigned int kagSize);
    /// The sources of the registered essence containers in BodySID order,
    /// owned by the creator; queued sources are not listed.
    std::vector<GenericContainer::Source const*> creatorSources() const;

    /// Appends the next unit to out and returns the status after it. The
    /// header and footer get the status their metadata supports (closed or
    /// open), the other partitions closed or open incomplete.
    unsigned int nextUnit(bool closed, DataIO::Chain& out);
    /// The same with the given status for every partition.
    unsigned int nextUnit(Packs::PartitionPack::PartitionStatus status, DataIO::Chain& out);

    class Impl;
    class ImplIndexesAfterEssence;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
