#ifndef KAVREL_PROTECTED_GENERICCONTAINER_BASEWORKERIMPL_H
#define KAVREL_PROTECTED_GENERICCONTAINER_BASEWORKERIMPL_H

#include <Kavrel/DataIO/BlockHolder.h>
#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/GenericContainer/ContainerData.h>
#include <Kavrel/GenericContainer/EditUnit.h>
#include <Kavrel/GenericContainer/IndexEntryBuilder.h>
#include <Kavrel/GenericContainer/IndexSegmentInfo.h>
#include <Kavrel/GenericContainer/Source.h>
#include <Kavrel/GenericContainer/TimecodeHandler.h>
#include <Kavrel/Platform/Allocation.h>

#include <memory>

namespace Kavrel
{
namespace GenericContainer
{

class GenericContainerIndexTableGenerator;

/// The engine behind every essence-container source: each next() yields one
/// frame-wrapped content package, one KLV per analyzer entry in entry order,
/// each followed by a fill item where the element, its item or the package
/// must reach a fixed size or the KAG grid. Around that it makes the index
/// entry of each package, owns the index table generator, follows the
/// reference analyzer's time code, pads analyzers of shorter precharge and
/// writes the final track durations.
///
/// Owns its copy of the container data, the generator, the time code
/// handler and one zero block that every fill value is a slice of; shares
/// the analyzers and the header metadata. Essence bytes are never copied:
/// the analyzers' slices move from chain to chain, and only each element's
/// key and length and each fill item's key and length get a small block.
///
/// Exceptions::InvalidLength "itemSize > sliceOffset_ - lastItemSliceOffset_"
/// for an item that reaches its fixed size, "editUnitCurrentSize <=
/// analyzerBytesPerEntry" for a fixed-size element that grew past its size,
/// "editUnitFillItemSize >= klLength_" for a gap too small for a fill item;
/// the package under way is then dropped while the edit units taken stay
/// consumed. An element too long for its BER width fails in the BER coder.
/// Used from one thread.
class BaseWorkerImpl : public Source
{
    KAVREL_ALLOCATION_OPERATORS
public:
    BaseWorkerImpl(IndexSegmentInfo::ContentWrapKind wrapKind, ContainerData const& data);
    ~BaseWorkerImpl() override;
    BaseWorkerImpl(BaseWorkerImpl const&) = delete;
    BaseWorkerImpl& operator=(BaseWorkerImpl const&) = delete;

    bool next(DataIO::Chain& out, bool& complete, FutureUpdaterPtr& updater,
              Templates::Rational<long long>& duration) override;
    bool done() const override;
    unsigned int kagSize() const override;
    void finalize() override;
    /// Exceptions::Assertion "data_.sourcePackage_ != 0" without one.
    Metadata::Structural::SourcePackage* sourcePackage() override;
    Types::UniversalLabel const& essenceContainerUL() const override;
    Templates::Rational<int> const& packageRate() const override;
    bool isCBE() const override;
    void indexTableGenerator(std::unique_ptr<MXFIO::IndexTableGenerator> generator) override;
    /// Exceptions::Assertion "indexTableGenerator_ != 0" without one.
    MXFIO::IndexTableGenerator* indexTableGenerator() override;

    /// Appends one content package to out and sets duration to its longest
    /// item duration; appends nothing once done.
    virtual void doNextContentPackage(DataIO::Chain& out, Templates::Rational<long long>& duration);

    // Building blocks, shared with the clip worker.
    std::unique_ptr<DataIO::Slice> createKLSlice(AnalyzerEntry const& entry, unsigned long long length,
                                                 unsigned char lengthOfLength) const;
    void createKLVFiller(unsigned long long length, unsigned int klLength, DataIO::Chain& out) const;
    unsigned int getItemSize(EssenceAnalyzer& analyzer, unsigned int& itemIndex) const;
    unsigned int checkPaddedCBE() const;
    bool checkCBE() const;
    void readItemFromAnalyzer(AnalyzerEntry& entry, EditUnit& item);
    void fetchNextEditUnitFromAnalyzer(AnalyzerEntry& entry, EditUnit& unit,
                                       Templates::Rational<long long> const& cursor);
    void processAnalyzer(AnalyzerEntry& entry, DataIO::Chain& out, Templates::Rational<long long>& duration);

    // Index hooks.
    void prepareNewEntry();
    void appendIndexEntry();
    void processIndexEntryTemporalOffset(unsigned long long position, bool add,
                                         Templates::Rational<long long> const& a,
                                         Templates::Rational<long long> const& b,
                                         Templates::Rational<long long> const& limit,
                                         Templates::Rational<int> const& rate);
    void processAnalyzerIndexEntry(unsigned long long position, bool temporalDependencies, unsigned char flags,
                                   signed char temporalOffset);
    void processAnalyzerIndexEntrySliceOffset(bool add, unsigned int fillSize, unsigned int& offset);
    void updateContentInfo();
    /// The generator as one the engine feeds, or null when it is of another
    /// kind.
    GenericContainerIndexTableGenerator* baseIndexGenerator() const;

    // Metadata.
    void setupTimecodeTrack(Utils::TimeCode const& timeCode, Templates::Rational<int> const& editRate,
                            Templates::Rational<int> const& duration, unsigned int trackNumber,
                            unsigned int trackID);
    void createTimecodeTrack(long long origin, Templates::Rational<int> const& editRate,
                             Templates::Rational<int> const& duration);
    /// Every timeline track of the file package gets the precharge as its
    /// origin. Exceptions::Assertion "timelineTrack -> editRate () != 0" for
    /// a track without edit rate.
    void updateTrackOrigins();
    /// Trims every track to the shortest known sequence duration, compared
    /// in seconds and given to each track in its own edit units (a track
    /// without edit rate counts in the container's); false when there is
    /// none (or no file package). Exceptions::Assertion
    /// "track != 0" and "sequence != 0" for tracks that do not resolve.
    bool updateTrackDuration();

    void fillCache();
    void releaseCache(DataIO::Chain& out, Templates::Rational<long long>& duration);
    bool chacheHasData() const;

    /// The container's largest precharge, in seconds.
    Templates::Rational<int> const& precharge() const { return precharge_; }
    unsigned long long packageCount() const { return packageCount_; }
    unsigned long long byteCount() const { return byteCount_; }
    TimecodeHandler& timecodeHandler() { return timecodeHandler_; }

protected:
    /// The key-and-length size that index generators are given: the element
    /// key and its BER length in frame wrapping, klLength_ otherwise.
    unsigned int indexKLLength() const;

    IndexSegmentInfo::ContentWrapKind wrapKind_;
    /// The key and length of a fill item: 20 in frame wrapping (4-byte BER),
    /// 24 in clip wrapping (8-byte BER).
    unsigned int klLength_;
    unsigned long long packageCount_;
    ContainerData data_;
    mutable bool done_;
    unsigned long long byteCount_;
    unsigned int sliceOffset_;
    unsigned int lastItemSliceOffset_;
    Templates::Rational<long long> cachedDuration_;
    TimecodeHandler timecodeHandler_;
    MXFIO::IndexTableGenerator* indexTableGenerator_;
    IndexEntryBuilder indexEntryBuilder_;
    DataIO::BlockHolder zeroBlock_;
    DataIO::Chain cache_;
    Templates::Rational<int> precharge_;

private:
    // The records of the element under way and of the edit unit being
    // fetched, kept so that they are not made anew for every element.
    EditUnit item_;
    EditUnit unit_;
};

} // namespace GenericContainer
} // namespace Kavrel

#endif
