/*
 * Gathers essence analyzers and their settings for a clip-wrapped container, then turns them into
 * a Source in one step. addAnalyzer reserves a track ID and parks the analyzer in the list of its
 * kind; the KAG, timecode, track ID and demultiplexer setters likewise store values only. commit
 * creates the file package when there is metadata, works out a key for each parked analyzer,
 * appends it to the container data and builds a Worker_impl from that data. Analyzers and settings
 * therefore have to be given before commit. A BufferSliceSource switches on buffer mode, where
 * elements get the data item type and no byte count.
 */
#include <Kavrel/GenericContainer/ClipWrapper/Wrapper.h>

#include "GenericContainer/ClipWrapper/Worker_impl.h"
#include "GenericContainer/AnalyzerSetup.h"
#include "GenericContainer/FilePackage.h"

#include <Kavrel/DataIO/BufferSliceSource.h>
#include <Kavrel/DataIO/SliceSource.h>
#include <Kavrel/GenericContainer/ContainerData.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/MultipleDescriptor.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Utils/GreatestCommonDivider.h>

#include "Exceptions/Raise.h"

#include <list>
#include <map>

namespace Kavrel
{
namespace GenericContainer
{
namespace ClipWrapper
{

namespace St = Metadata::Structural;
namespace UIDs = Types::Factories;

namespace
{

std::size_t const MAXIMUM_ITEM_COUNT = 127;
// Stands for "no number given" and is the first value above the permitted explicit numbers 0 to
// 127, so it can't be mistaken for one.
std::uint8_t const INVALID_ELEMENT_NUMBER = 0x80;
// Base IDs are multiples of 256, so the low byte of a base ID is zero; nextBaseTrackID refuses an
// ID that breaks this.
std::uint32_t const TRACK_ID_STEP = 256;
/// The generic container data item, the item type of every buffer-mode key.
std::uint8_t const GC_DATA_ITEM = 0x17;

} // namespace

class Wrapper::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    // An analyzer waiting for commit. Its key can't be made earlier, because the key includes how
    // many elements of the same kind there are, and that is known only once the last one has been
    // added.
    struct PreAnalyzerEntry
    {
        Templates::SharedPtr<EssenceAnalyzer> analyzer;
        std::uint8_t elementNumber;
    };
    typedef std::list<PreAnalyzerEntry> PreAnalyzerList;

    Impl(Templates::SharedPtr<Metadata::PartitionMetadata> const& metadata, St::SourcePackage* sourcePackage,
         Types::UniversalLabel const& label, Templates::Rational<int> const& rate,
         Templates::SharedPtr<DataIO::BufferSliceSource> const& buffer, std::uint64_t clipLength)
        : data_(metadata, rate, 1, label, sourcePackage), multipleDescriptor_(nullptr), noAnalyzerYet_(true),
          nextBaseTrackID_(TRACK_ID_STEP), temporalReordering_(false), buffer_(buffer), readSize_(0),
          clipLength_(clipLength)
    {
    }

    void addAnalyzer(Templates::SharedPtr<EssenceAnalyzer> const& analyzer, std::uint8_t elementNumber);
    std::unique_ptr<Source> commit();
    void setupAnalyzer(std::uint8_t elementCount, PreAnalyzerEntry const& preEntry);
    std::uint32_t reserveTrackID(EssenceAnalyzer* analyzer);
    void stepNextBaseTrackID();
    bool bufferMode() const { return buffer_.get() != nullptr; }

    ContainerData data_;
    St::MultipleDescriptor* multipleDescriptor_;
    // True until the first analyzer is accepted; that one becomes the reference analyzer, whatever
    // its kind.
    bool noAnalyzerYet_;
    std::uint32_t nextBaseTrackID_;
    // Only the presence of an ID is tested; the mapped value plays no part in the choice of the
    // next one.
    std::map<std::uint32_t, std::uint16_t> usedTrackIDs_;
    // Carries the ID reserved in addAnalyzer over to setupAnalyzer, which looks it up by the
    // analyzer's address.
    std::map<EssenceAnalyzer*, std::uint32_t> analyzerTrackIDs_;
    bool temporalReordering_;
    Templates::SharedPtr<DataIO::BufferSliceSource> buffer_;
    Templates::SharedPtr<DataIO::SliceSource> demultiplexerSource_;
    std::uint32_t readSize_;
    std::uint64_t clipLength_;
    PreAnalyzerList compound_;
    PreAnalyzerList picture_;
    PreAnalyzerList sound_;
    PreAnalyzerList data_list_;
};

void Wrapper::Impl::stepNextBaseTrackID()
{
    // Leaves a free ID untouched, so calling this repeatedly without a reservation in between
    // changes nothing.
    while (usedTrackIDs_.count(nextBaseTrackID_) != 0)
        nextBaseTrackID_ += TRACK_ID_STEP;
}

std::uint32_t Wrapper::Impl::reserveTrackID(EssenceAnalyzer* analyzer)
{
    // The next base ID is not advanced: the next reservation finds it used
    // and steps on.
    stepNextBaseTrackID();
    // With the default start the first analyzer gets 256, the second finds 256 used and gets 512,
    // the third 768.
    usedTrackIDs_[nextBaseTrackID_] = 1;
    analyzerTrackIDs_[analyzer] = nextBaseTrackID_;
    return nextBaseTrackID_;
}

void Wrapper::Impl::addAnalyzer(Templates::SharedPtr<EssenceAnalyzer> const& analyzer, std::uint8_t elementNumber)
{
    KAVREL_ASSERT(analyzer.get() != nullptr, "analyzer.get () != 0");
    // Reserved before the checks below: a refused analyzer keeps its ID.
    reserveTrackID(analyzer.get());

    EssenceAnalyzer* const a = analyzer.get();
    // Refused by name, ahead of the table below, so that the caller gets an InvalidElement
    // exception instead of the assertion for an unknown type.
    if (dynamic_cast<SystemAnalyzer*>(a) != nullptr)
        KAVREL_THROW(Exceptions::InvalidElement, "Trying to add a SystemAnalyzer");
    struct Kind
    {
        bool matches;
        PreAnalyzerList* list;
        char const* condition;
        char const* message;
    };
    Kind const kinds[] = {
        {dynamic_cast<CompoundAnalyzer*>(a) != nullptr, &compound_, "this -> compound_.size () <= MAXIMUM_ITEM_COUNT",
         "Trying to add more CompoundAnalyzers than allowed"},
        {dynamic_cast<PictureAnalyzer*>(a) != nullptr, &picture_, "this -> picture_.size () <= MAXIMUM_ITEM_COUNT",
         "Trying to add more PictureAnalyzers than allowed"},
        {dynamic_cast<SoundAnalyzer*>(a) != nullptr, &sound_, "this -> sound_.size () <= MAXIMUM_ITEM_COUNT",
         "Trying to add more than SoundAnalyzers than allowed"},
        {dynamic_cast<DataAnalyzer*>(a) != nullptr, &data_list_, "this -> data_.size () <= MAXIMUM_ITEM_COUNT",
         "Trying to add more DataAnalyzers than allowed"},
    };
    // The first match wins, so an analyzer that fits several kinds is filed under the earliest in
    // the order compound, picture, sound, data.
    Kind const* kind = nullptr;
    for (Kind const& k : kinds)
        if (k.matches)
        {
            kind = &k;
            break;
        }
    KAVREL_ASSERT(kind != nullptr, "Unknown EssenceAnalyzer type.");
    PreAnalyzerList* const list = kind->list;
    // A kind holds at most MAXIMUM_ITEM_COUNT analyzers: the one that would
    // be the 128th is refused.
    KAVREL_ENFORCE(list->size() < MAXIMUM_ITEM_COUNT, Exceptions::IndexOutOfBounds, kind->condition, kind->message);

    // Reached only after the type and count checks, so a refused analyzer can't become the
    // reference.
    if (noAnalyzerYet_)
    {
        data_.referenceAnalyzer_ = a;
        noAnalyzerYet_ = false;
    }
    PreAnalyzerEntry entry;
    entry.analyzer = analyzer;
    // Without an explicit number the element takes its place within its own kind: the third sound
    // analyzer gets 2, however many pictures came before it.
    entry.elementNumber =
        elementNumber == INVALID_ELEMENT_NUMBER ? static_cast<std::uint8_t>(list->size()) : elementNumber;
    list->push_back(entry);
    // The grid has to suit every analyzer added so far, hence the least common multiple: starting
    // from 1, analyzers that need 4 and 6 lead to 12.
    data_.kagSize_ = Utils::leastCommonMultiple<std::uint32_t>(a->requiredKAGSize(), data_.kagSize_);
}

std::unique_ptr<Source> Wrapper::Impl::commit()
{
    // Must come before the setup loop: setupAnalyzer asserts that a source package is there
    // whenever metadata is, and the metadata constructor starts without one.
    if (data_.metadata_.get() != nullptr)
    {
        createFilePackage(data_, materialType(compound_.size(), picture_.size(), sound_.size(), data_list_.size()),
                          nullptr);
        // Made before the analyzers' own descriptors, which go into it.
        if (compound_.size() + picture_.size() + sound_.size() + data_list_.size() > 1)
            multipleDescriptor_ = createMultipleDescriptor(data_);
    }
    // Fixes the order of the container's entries by kind and not by the order of adding: a sound
    // analyzer added before a picture still comes after it. The cast is lossless, as a list holds
    // at most 127 analyzers.
    for (PreAnalyzerList const* list : {&compound_, &picture_, &sound_, &data_list_})
        for (PreAnalyzerEntry const& entry : *list)
            setupAnalyzer(static_cast<std::uint8_t>(list->size()), entry);

    std::unique_ptr<Worker_impl> worker(new Worker_impl(data_, buffer_, clipLength_));
    // Handed over only when one was set; otherwise the worker keeps its own default.
    if (demultiplexerSource_.get() != nullptr)
        worker->demultiplexerSource(demultiplexerSource_, readSize_);
    return std::unique_ptr<Source>(worker.release());
}

void Wrapper::Impl::setupAnalyzer(std::uint8_t elementCount, PreAnalyzerEntry const& preEntry)
{
    EssenceAnalyzer& analyzer = *preEntry.analyzer;
    // The flag is only ever raised here, so a single analyzer that needs a time window turns it on
    // for the whole container.
    if (preloadForContainer(analyzer, data_.rate_, temporalReordering_))
        data_.timeWindowInUse_ = true;

    std::uint32_t trackNumber = 0;
    // Also fills in trackNumber, which setMetadata needs below, so the key has to be made first.
    // In buffer mode neither the analyzer's item type nor its element number enters the key.
    KLV::Key const key = elementKey(bufferMode() ? GC_DATA_ITEM : analyzer.itemTypeIdentifier(), elementCount,
                                    analyzer.essenceElementType(), bufferMode() ? 0 : preEntry.elementNumber,
                                    trackNumber);

    if (data_.metadata_.get() != nullptr)
    {
        KAVREL_ASSERT(data_.sourcePackage_ != nullptr, "sourcePackage_ != 0");
        std::map<EssenceAnalyzer*, std::uint32_t>::const_iterator const found =
            analyzerTrackIDs_.find(&analyzer);
        // The fallback covers an analyzer that reached this point without a reservation; those
        // added through addAnalyzer have one.
        std::uint32_t const trackID =
            found != analyzerTrackIDs_.end() ? found->second : reserveTrackID(&analyzer);
        analyzer.setMetadata(*data_.metadata_, data_.sourcePackage_, trackNumber, trackID);
    }
    // Moves past the IDs just used, so that nextBaseTrackID() reports a free one after commit.
    stepNextBaseTrackID();

    data_.entries_.push_back(AnalyzerEntry(preEntry.analyzer, key));
    AnalyzerEntry& entry = data_.entries_.back();
    // Zero means the element has no constant size per edit unit: it is variable, or the container
    // is in buffer mode.
    entry.entryByteCount = !bufferMode() && analyzer.isCBE() ? analyzer.boundedEditUnitSize() : 0;
    // An element of varying size also needs the time window; in buffer mode the zero above is no
    // such sign and is left out.
    if (!bufferMode() && entry.entryByteCount == 0)
        data_.timeWindowInUse_ = true;
}

// ------------------------------------------------------------ Wrapper

Wrapper::Wrapper(Metadata::Structural::SourcePackage* sourcePackage, Types::UniversalLabel const& essenceContainerUL,
                 Templates::Rational<int> const& rate, Templates::SharedPtr<DataIO::BufferSliceSource> buffer,
                 std::uint64_t clipLength)
    : impl_(new Impl(Templates::SharedPtr<Metadata::PartitionMetadata>(), sourcePackage, essenceContainerUL, rate,
                     buffer, clipLength))
{
}

// Starts without a source package; commit has createFilePackage provide for it from the metadata.
// The other constructor takes a package but no metadata, so commit skips that step and setMetadata
// as well.
Wrapper::Wrapper(Templates::SharedPtr<Metadata::PartitionMetadata> metadata,
                 Types::UniversalLabel const& essenceContainerUL, Templates::Rational<int> const& rate,
                 Templates::SharedPtr<DataIO::BufferSliceSource> buffer, std::uint64_t clipLength)
    : impl_(new Impl(metadata, nullptr, essenceContainerUL, rate, buffer, clipLength))
{
}

Wrapper::~Wrapper() = default;

void Wrapper::addAnalyzer(Templates::SharedPtr<EssenceAnalyzer> analyzer, std::uint8_t elementNumber)
{
    // Keeps a caller from passing the "no number" marker, which would silently turn into automatic
    // numbering.
    KAVREL_ASSERT(elementNumber < INVALID_ELEMENT_NUMBER, "elementNumber < INVALID_ELEMENT_NUMBER");
    impl_->addAnalyzer(analyzer, elementNumber);
}

void Wrapper::addAnalyzer(Templates::SharedPtr<EssenceAnalyzer> analyzer)
{
    impl_->addAnalyzer(analyzer, INVALID_ELEMENT_NUMBER);
}

void Wrapper::kagSize(std::uint32_t n)
{
    // Combines with the present size and never replaces it, so calls and added analyzers may come
    // in either order: 512 asked for over a present 1 gives 512, and a later 256 leaves it at 512.
    impl_->data_.kagSize_ = Utils::leastCommonMultiple<std::uint32_t>(n, impl_->data_.kagSize_);
}

void Wrapper::defaultStartTimecode(bool forceDefaultStart, std::uint8_t hours, std::uint8_t minutes,
                                   std::uint8_t seconds, std::uint8_t frames)
{
    TimecodeInfo& info = impl_->data_.timecodeInfo_;
    info.forceDefaultStart = forceDefaultStart;
    info.hours = hours;
    info.minutes = minutes;
    info.seconds = seconds;
    info.frames = frames;
    // Records that the values came from the caller, since 00:00:00:00 is also what an untouched
    // TimecodeInfo holds.
    info.defaultStartSet = true;
}

void Wrapper::suppressTimecodeDiscontinuities(bool suppress)
{
    impl_->data_.timecodeInfo_.suppressDiscontinuities = suppress;
}

void Wrapper::generateTimecodeTrack(bool generate)
{
    impl_->data_.timecodeInfo_.generateTimecodeTrack = generate;
}

std::uint32_t Wrapper::nextBaseTrackID() const
{
    return impl_->nextBaseTrackID_;
}

bool Wrapper::nextBaseTrackID(std::uint32_t id)
{
    // A refused ID leaves the old base in place. 1024 is accepted if unused and goes to the next
    // analyzer, the one after it getting 1280 if that is free; 1025 is refused for its low byte.
    if ((id & 0xFF) != 0 || impl_->usedTrackIDs_.count(id) != 0)
        return false;
    impl_->nextBaseTrackID_ = id;
    return true;
}

void Wrapper::demultiplexerSource(Templates::SharedPtr<DataIO::SliceSource> source, std::uint32_t readSize)
{
    // Replaces an earlier source and read size; both reach the worker only in commit.
    impl_->demultiplexerSource_ = source;
    impl_->readSize_ = readSize;
}

std::unique_ptr<Source> Wrapper::commit()
{
    return impl_->commit();
}

} // namespace ClipWrapper
} // namespace GenericContainer
} // namespace Kavrel
