/*
 * Interleaves the output of several essence analyzers into content packages, each element with
 * key, length and fill, and feeds the index table along the way. A call to next() fills a
 * one-package cache through doNextContentPackage, which runs processAnalyzer on each entry in
 * order; that reads edit units up to the package's time window and pads the element. packageCount_
 * and byteCount_ carry the position from package to package, while sliceOffset_ restarts in each.
 * After the last package, finalize() closes the index and brings the track durations in line.
 */
#include "GenericContainer/BaseWorkerImpl.h"

#include <Kavrel/ByteCoders/ByteCoders.h>
#include <Kavrel/DataIO/Block.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/GenericContainer/DefaultIndexTableGenerator.h>
#include <Kavrel/GenericContainer/EditUnit.h>
#include <Kavrel/GenericContainer/GenericContainerIndexTableGenerator.h>
#include <Kavrel/GenericContainer/NullEssenceProvider.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/Metadata/Structural/PackageHelpers.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/StructuralComponent.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Utils/Padding.h>
#include <Kavrel/Utils/Time.h>

#include "Exceptions/Raise.h"

#include <cstring>

namespace Kavrel
{
namespace GenericContainer
{

namespace St = Metadata::Structural;

namespace
{

unsigned int const ZERO_BLOCK_SIZE = 65536;
unsigned int const KEY_SIZE = 16;

// Positions and window ends grow with the package count, so they are calculated in 64 bits
// although the rates are int.
Templates::Rational<long long> wide(Templates::Rational<int> const& r)
{
    return Templates::Rational<long long>(r.num, r.den);
}

/// One edit unit of the rate, in seconds.
Templates::Rational<int> oneEditUnit(Templates::Rational<int> const& rate)
{
    // At 25/1 this is 1/25 s, at 30000/1001 it is 1001/30000 s.
    return Templates::Rational<int>(rate.den, rate.num);
}

DataIO::BlockHolder newBlock(unsigned long long size)
{
    return DataIO::Memory::MemoryBlockFactory::instance()->create(size);
}

/// Makes a record what a new one is, without making a new one (its time
/// code alone would cost an allocation per element and package).
void reset(EditUnit& unit)
{
    unit.valid = false;
    unit.data.clear();
    unit.duration = Templates::Rational<int>(0);
    unit.counter = 0;
    if (unit.timeCode.isDefined())
        unit.timeCode = Utils::TimeCode();
    unit.temporalOffset = 0;
    unit.indexFlags = 0x80;
}

/// A slice over the whole of a new block, which then lives as long as the
/// slice.
std::unique_ptr<DataIO::Slice> wholeSlice(DataIO::BlockHolder const& holder)
{
    return std::unique_ptr<DataIO::Slice>(new DataIO::Slice(holder.block(), 0, holder.block()->size()));
}

} // namespace

BaseWorkerImpl::BaseWorkerImpl(IndexSegmentInfo::ContentWrapKind wrapKind, ContainerData const& data)
    : wrapKind_(wrapKind),
      // Known before the generator below is set up, so that its fill delta
      // entries rest on the real key-and-length size.
      klLength_(KEY_SIZE + (wrapKind == IndexSegmentInfo::CONTENT_WRAP_KIND_CLIP ? 8 : 4)), packageCount_(0),
      data_(data), done_(data.entries_.empty()), byteCount_(0), sliceOffset_(0), lastItemSliceOffset_(0),
      cachedDuration_(0), timecodeHandler_(data.metadata_, data.sourcePackage_, data.rate_, data.timecodeInfo_),
      indexTableGenerator_(nullptr), precharge_(0)
{
    // One zeroed block serves as the value of each filler. It has at least 65536 bytes, or a whole
    // KAG if that is larger, so that most fills need few slices.
    unsigned long long const zeroSize = data_.kagSize_ > ZERO_BLOCK_SIZE ? data_.kagSize_ : ZERO_BLOCK_SIZE;
    zeroBlock_ = newBlock(zeroSize);
    std::memset(zeroBlock_.block()->buffer(), 0, zeroSize);

    for (AnalyzerEntry const& entry : data_.entries_)
    {
        // The longest pre-charge among the analyzers becomes that of the container. It has to be
        // known before the next loop, which hands it to the system items; analyzers with a shorter
        // one are padded in fetchNextEditUnitFromAnalyzer.
        Templates::Rational<int> const p = entry.analyzer->getPreChargeDuration();
        if (p > precharge_)
            precharge_ = p;
    }
    for (AnalyzerEntry const& entry : data_.entries_)
        if (entry.systemItem)
            entry.analyzer->setPreChargeDuration(precharge_);
    timecodeHandler_.precharge(precharge_);

    // Comes last because the setter reads data_ and klLength_. It also deletes the generator held
    // so far, hence the null in the initialiser list.
    indexTableGenerator(std::unique_ptr<MXFIO::IndexTableGenerator>(new DefaultIndexTableGenerator()));
}

BaseWorkerImpl::~BaseWorkerImpl()
{
    delete indexTableGenerator_;
}

// ------------------------------------------------------------ Source

bool BaseWorkerImpl::next(DataIO::Chain& out, bool& complete, FutureUpdaterPtr& updater,
                          Templates::Rational<long long>& duration)
{
    fillCache();
    // Has to be taken before releaseCache, which sets cachedDuration_ back to zero.
    duration = cachedDuration_;
    releaseCache(out, cachedDuration_);
    KAVREL_ASSERT(chacheHasData() == false, "this -> chacheHasData () == false");
    complete = true;
    updater = FutureUpdaterPtr();
    return !done_;
}

// Without multiplexAllEssence_ the shortest analyzer decides: the first one at its end finishes
// the container. With it, the container goes on until the last analyzer that is not a system item
// is done, and those that ended earlier are padded meanwhile. System items are left out there, so
// they cannot keep the container open. The result is stored in done_, and once true it is not
// asked again.
bool BaseWorkerImpl::done() const
{
    if (done_)
        return true;
    bool flag = data_.multiplexAllEssence_;
    for (AnalyzerEntry const& entry : data_.entries_)
    {
        if (!data_.multiplexAllEssence_)
        {
            if (entry.analyzer->done())
            {
                flag = true;
                break;
            }
        }
        else if (!entry.systemItem && !entry.analyzer->done())
        {
            flag = false;
            break;
        }
    }
    done_ = flag;
    return flag;
}

unsigned int BaseWorkerImpl::kagSize() const
{
    return data_.kagSize_;
}

void BaseWorkerImpl::finalize()
{
    // The group of reordered pictures still open can take no later picture:
    // it is completed now, so that an index written into a partition before
    // the footer carries its entries too.
    indexEntryBuilder_.endOfEssence();
    for (AnalyzerEntry& entry : data_.entries_)
        entry.analyzer->finalize();
    // False means there is no source package or no track with a known duration to go by, and the
    // time code handler is then asked to update its own component and sequence.
    if (!updateTrackDuration())
    {
        timecodeHandler_.updateTimecodeComponent();
        timecodeHandler_.updateTimecodeSequenceDuration();
    }
}

Metadata::Structural::SourcePackage* BaseWorkerImpl::sourcePackage()
{
    KAVREL_ASSERT(data_.sourcePackage_ != nullptr, "data_.sourcePackage_ != 0");
    return data_.sourcePackage_;
}

Types::UniversalLabel const& BaseWorkerImpl::essenceContainerUL() const
{
    return data_.essenceContainerLabel_;
}

Templates::Rational<int> const& BaseWorkerImpl::packageRate() const
{
    return data_.rate_;
}

bool BaseWorkerImpl::isCBE() const
{
    return checkCBE();
}

// Frame wrapping takes the configured length size, so a lengthOfLength_ of 4 gives 16 + 4 = 20.
// The other kinds use klLength_, which is 24 for clip wrapping.
unsigned int BaseWorkerImpl::indexKLLength() const
{
    if (wrapKind_ == IndexSegmentInfo::CONTENT_WRAP_KIND_FRAME)
        return KEY_SIZE + data_.lengthOfLength_;
    return klLength_;
}

// The worker owns the generator and deletes it on replacement or in the destructor. The entry
// builder only holds the raw pointer, so it is told of each change, null included, or it would
// keep one to a deleted object. Null leaves the worker without a generator. Index segments are set
// up only for a GenericContainerIndexTableGenerator.
void BaseWorkerImpl::indexTableGenerator(std::unique_ptr<MXFIO::IndexTableGenerator> generator)
{
    delete indexTableGenerator_;
    indexTableGenerator_ = generator.release();
    indexEntryBuilder_.indexTableGenerator(indexTableGenerator_);
    if (indexTableGenerator_ == nullptr)
        return;
    IndexSegmentInfo info(data_.rate_, indexKLLength(), checkPaddedCBE(), wrapKind_, data_.timeWindowInUse_);
    makeIndexEntryDataVector(data_.entries_, info);
    if (GenericContainerIndexTableGenerator* g = baseIndexGenerator())
        g->setupIndexSegments(info);
}

MXFIO::IndexTableGenerator* BaseWorkerImpl::indexTableGenerator()
{
    KAVREL_ASSERT(indexTableGenerator_ != nullptr, "indexTableGenerator_ != 0");
    return indexTableGenerator_;
}

// ------------------------------------------------------------ content packages

void BaseWorkerImpl::doNextContentPackage(DataIO::Chain& out, Templates::Rational<long long>& duration)
{
    // The caller passes an empty chain and a zero duration: the whole of out is added to
    // byteCount_ below, and duration is only ever raised, to that of the longest item.
    if (done() || data_.entries_.empty())
        return;
    sliceOffset_ = 0;
    lastItemSliceOffset_ = 0;
    // Runs before any analyzer, while byteCount_ is still the offset at which this package starts.
    prepareNewEntry();
    DataIO::Chain local;
    for (AnalyzerEntry& entry : data_.entries_)
    {
        Templates::Rational<long long> itemDuration(0);
        processAnalyzer(entry, local, itemDuration);
        if (itemDuration > duration)
            duration = itemDuration;
    }
    if (!local.empty())
    {
        out.append(local);
        byteCount_ += out.data_size();
        appendIndexEntry();
    }
    // Moves on only after the analyzers ran, since they use it as the zero-based number of the
    // current package. It also counts a package that brought no bytes, and updateContentInfo
    // passes on the new totals.
    ++packageCount_;
    updateContentInfo();
}

void BaseWorkerImpl::processAnalyzer(AnalyzerEntry& entry, DataIO::Chain& out,
                                     Templates::Rational<long long>& duration)
{
    // item_ is a member reused for each entry, so the reset is what keeps the previous element's
    // data and duration out of this one.
    EditUnit& item = item_;
    reset(item);
    readItemFromAnalyzer(entry, item);
    if (item.valid && entry.analyzer.get() == data_.referenceAnalyzer_)
        timecodeHandler_.checkTimeCode(item, data_.rate_);

    // An analyzer that delivered nothing still gets its element, as a key with length 0. Otherwise
    // the length is the data size before the key goes in front. System items that delivered
    // something go out as they are, without a key and length from here.
    if (item.duration == Templates::Rational<int>(0))
        item.data.push_front(createKLSlice(entry, 0, data_.lengthOfLength_));
    else if (!entry.systemItem)
        item.data.push_front(createKLSlice(entry, item.data.data_size(), data_.lengthOfLength_));

    // Counts key and length too, and has to be read before the append, which empties item.data.
    unsigned long long const elementSize = item.data.data_size();
    out.append(item.data);

    unsigned long long fill = 0;
    bool slice = true;
    if (entry.lastOfItem)
    {
        // The last element of an item is padded until the item has its configured size. With an
        // item size of 1000, an earlier element ending at 400 and this one of 500 bytes, content
        // is 900 and fill 100, and both offsets move to 1000 for the next item to start from. The
        // size must exceed the content, so an item size of 0, which getItemSize gives when none is
        // set, is refused.
        sliceOffset_ += static_cast<unsigned int>(elementSize);
        unsigned int itemIndex = 0;
        unsigned int const itemSize = getItemSize(*entry.analyzer, itemIndex);
        unsigned int const content = sliceOffset_ - lastItemSliceOffset_;
        KAVREL_ENFORCE(itemSize > content, Exceptions::InvalidLength, "itemSize > sliceOffset_ - lastItemSliceOffset_",
                       "Trying to store more data in the Generic Container then the edit unit can hold.");
        fill = itemSize - content;
        sliceOffset_ += static_cast<unsigned int>(fill);
        lastItemSliceOffset_ = sliceOffset_;
        slice = entry.entryByteCount == 0;
    }
    else if (entry.entryByteCount == 0)
    {
        fill = Utils::alignBytes(data_.kagSize_, elementSize, klLength_);
        sliceOffset_ += static_cast<unsigned int>(elementSize + fill);
    }
    else
    {
        KAVREL_ENFORCE(elementSize <= entry.entryByteCount, Exceptions::InvalidLength,
                       "editUnitCurrentSize <= analyzerBytesPerEntry",
                       "One analyzer (CBE) has produced an edit unit larger than expected");
        // An element with a fixed entry size is filled up to it: 2000 bytes in an entry of 2048
        // leave a fill of 48. The offset moves by the full entry. An index slice is wanted only if
        // the generator works with VBE segments with fill and the analyzer itself is not constant.
        fill = entry.entryByteCount - elementSize;
        sliceOffset_ += entry.entryByteCount;
        slice = indexTableGenerator_ != nullptr &&
                indexTableGenerator_->indexSegmentType() == MXFIO::INDEX_TABLE_SEGMENT_TYPE_VBE_FILL &&
                !entry.analyzer->isCBE();
    }

    if (fill != 0)
    {
        // A filler needs room for its own key and length. With klLength_ at 20, a gap of 8 bytes
        // could not be written as one, while a gap of 0 needs none.
        KAVREL_ENFORCE(fill >= klLength_, Exceptions::InvalidLength, "editUnitFillItemSize >= klLength_",
                       "Not enough size to create filler in essence.");
        createKLVFiller(fill, klLength_, out);
    }

    // sliceOffset_ already stands behind the fill here, in each of the three cases above.
    processAnalyzerIndexEntrySliceOffset(slice, static_cast<unsigned int>(fill), sliceOffset_);
    processAnalyzerIndexEntry(packageCount_, entry.analyzer->containsTemporalDependencies(), item.indexFlags,
                              item.temporalOffset);
    duration = wide(item.duration);
}

// Collects the edit units of one package into item, reading until the cursor reaches the end of
// the package's time window. entry.position is kept between packages and sums up the durations
// read so far, so an analyzer whose units do not match the package length catches up or waits in a
// later package.
void BaseWorkerImpl::readItemFromAnalyzer(AnalyzerEntry& entry, EditUnit& item)
{
    long long const num = data_.rate_.num;
    long long const den = data_.rate_.den;
    unsigned long long const n = packageCount_;
    Templates::Rational<long long> windowEnd(
        static_cast<long long>(data_.editUnitsPerPackage_ * n + 1) * den, num);
    // The window ends a hundredth of an edit unit early, so that a cursor just short of the border
    // through rounding does not pull in one unit too many. At 25/1 with one edit unit per package,
    // package 3 ends at 4/25 - 1/2500 = 0.1596 s.
    windowEnd -= Templates::Rational<long long>(den, 100 * num);

    processIndexEntryTemporalOffset(n, entry.timeWindow, entry.temporalOffset, entry.position, windowEnd,
                                    data_.rate_);

    Templates::Rational<long long> cursor = entry.position;
    // The offset shifts only the cursor compared with the window; entry.position stays the plain
    // sum of durations.
    if (!(entry.temporalOffset == Templates::Rational<long long>(0)))
        cursor += entry.temporalOffset;

    bool first = true;
    EditUnit& unit = unit_;
    while (cursor < windowEnd)
    {
        reset(unit);
        fetchNextEditUnitFromAnalyzer(entry, unit, cursor);
        if (!unit.valid)
            break;
        // An edit unit that takes no time would never move the cursor out
        // of the window.
        KAVREL_ENFORCE(unit.duration > Templates::Rational<int>(0), Exceptions::InvalidValue,
                       "editUnit.duration > 0", "An analyzer has delivered an edit unit without duration.");
        item.data.append(unit.data);
        Templates::Rational<long long> const d = wide(unit.duration);
        entry.position += d;
        item.duration += unit.duration;
        cursor += d;
        item.counter += unit.counter;
        item.valid = true;
        // The package gets one index entry per element, so flags, temporal offset and time code
        // come from the first unit, while data, duration and counter add up over all of them.
        if (first)
        {
            item.temporalOffset = unit.temporalOffset;
            item.indexFlags = unit.indexFlags;
            if (unit.timeCode.isDefined())
                item.timeCode = unit.timeCode;
            first = false;
        }
    }
}

void BaseWorkerImpl::fetchNextEditUnitFromAnalyzer(AnalyzerEntry& entry, EditUnit& unit,
                                                   Templates::Rational<long long> const& cursor)
{
    // An analyzer with less pre-charge than the container starts later and is padded until then.
    // If the container has 2/25 s and the analyzer none, the cursors 0 and 1/25 get padding at a
    // rate of 25/1, and the first real unit is read at 2/25. A padding unit lasts one edit unit,
    // or less if less is missing. Analyzers that are not a NullEssenceProvider are padded with
    // time but no bytes.
    Templates::Rational<int> missing = precharge_;
    missing -= entry.analyzer->getPreChargeDuration();
    NullEssenceProvider* const nullProvider = dynamic_cast<NullEssenceProvider*>(entry.analyzer.get());
    Templates::Rational<int> const one = oneEditUnit(data_.rate_);
    if (cursor < wide(missing) && !(missing == Templates::Rational<int>(0)))
    {
        if (nullProvider != nullptr)
            nullProvider->nullEditUnit(unit);
        // The provider gives the bytes only; how long the padding lasts is
        // the engine's to say.
        unit.duration = missing < one ? missing : one;
        unit.valid = true;
        return;
    }
    entry.analyzer->nextEditUnit(unit);
    // The analyzer has ended but others still run: one edit unit of padding keeps its element in
    // the package. Without multiplexAllEssence_ the unit stays invalid, which ends the reading
    // loop.
    if (!unit.valid && data_.multiplexAllEssence_)
    {
        if (nullProvider != nullptr)
            nullProvider->nullEditUnit(unit);
        unit.duration = one;
        unit.valid = true;
    }
}

// The block holds the 16-byte key and the length in exactly lengthOfLength bytes, 20 in all for a
// lengthOfLength of 4. The fixed width lets a caller write a placeholder and later replace it by
// one of the same size.
std::unique_ptr<DataIO::Slice> BaseWorkerImpl::createKLSlice(AnalyzerEntry const& entry, unsigned long long length,
                                                             unsigned char lengthOfLength) const
{
    DataIO::BlockHolder holder = newBlock(KEY_SIZE + lengthOfLength);
    unsigned char* const bytes = holder.block()->buffer();
    std::memcpy(bytes, entry.key.rawBuffer(), KEY_SIZE);
    ByteCoders::codeBER(length, lengthOfLength, bytes + KEY_SIZE);
    return wholeSlice(holder);
}

// length is the whole filler including key and length, so 100 with a klLength of 20 codes a value
// length of 80 and adds 80 zero bytes. If both are equal, the filler has no value at all.
void BaseWorkerImpl::createKLVFiller(unsigned long long length, unsigned int klLength, DataIO::Chain& out) const
{
    KAVREL_ASSERT(klLength <= length, "klLength <= length");
    KAVREL_ASSERT(klLength > KLV::fillItemKey().size(), "klLength > KLV::fillItemKey ().size ()");
    DataIO::BlockHolder holder = newBlock(klLength);
    unsigned char* const bytes = holder.block()->buffer();
    std::memcpy(bytes, KLV::fillItemKey().rawBuffer(), KEY_SIZE);
    ByteCoders::codeBER(length - klLength, static_cast<unsigned char>(klLength - KEY_SIZE), bytes + KEY_SIZE);
    out.push_back(wholeSlice(holder));
    unsigned long long rest = length - klLength;
    unsigned long long const zeroSize = zeroBlock_.block()->size();
    while (rest != 0)
    {
        unsigned long long const n = rest < zeroSize ? rest : zeroSize;
        // Each slice refers to the one shared zero block, so its bytes must not be written through
        // a slice. A rest of 150000 with a block of 65536 becomes slices of 65536, 65536 and
        // 18928.
        out.push_back(std::unique_ptr<DataIO::Slice>(new DataIO::Slice(zeroBlock_.block(), 0, n)));
        rest -= n;
    }
}

// A fixed editUnitSize_ goes before the sizes per item kind. Otherwise the first matching kind
// decides, so the order counts for an analyzer of more than one kind. An unknown kind or a
// negative size gives 0.
unsigned int BaseWorkerImpl::getItemSize(EssenceAnalyzer& analyzer, unsigned int& itemIndex) const
{
    if (data_.editUnitSize_ > 0)
        return static_cast<unsigned int>(data_.editUnitSize_);
    std::int32_t size = -1;
    if (dynamic_cast<SystemAnalyzer*>(&analyzer) != nullptr)
    {
        itemIndex = 1;
        size = data_.systemItemSize_;
    }
    else if (dynamic_cast<CompoundAnalyzer*>(&analyzer) != nullptr)
    {
        itemIndex = 2;
        size = data_.compoundItemSize_;
    }
    else if (dynamic_cast<PictureAnalyzer*>(&analyzer) != nullptr)
    {
        itemIndex = 3;
        size = data_.pictureItemSize_;
    }
    else if (dynamic_cast<SoundAnalyzer*>(&analyzer) != nullptr)
    {
        itemIndex = 4;
        size = data_.soundItemSize_;
    }
    else if (dynamic_cast<DataAnalyzer*>(&analyzer) != nullptr)
    {
        itemIndex = 5;
        size = data_.dataItemSize_;
    }
    return size >= 0 ? static_cast<unsigned int>(size) : 0;
}

unsigned int BaseWorkerImpl::checkPaddedCBE() const
{
    return data_.paddedCBESize();
}

bool BaseWorkerImpl::checkCBE() const
{
    // One entry without a fixed size makes the whole container variable; with no entries the
    // answer is true.
    for (AnalyzerEntry const& entry : data_.entries_)
        if (entry.entryByteCount == 0)
            return false;
    return true;
}

// ------------------------------------------------------------ index hooks

void BaseWorkerImpl::prepareNewEntry()
{
    indexEntryBuilder_.prepareNewEntry(byteCount_);
}

void BaseWorkerImpl::appendIndexEntry()
{
    indexEntryBuilder_.appendIndexEntry();
}

void BaseWorkerImpl::processIndexEntryTemporalOffset(unsigned long long position, bool add,
                                                     Templates::Rational<long long> const& a,
                                                     Templates::Rational<long long> const& b,
                                                     Templates::Rational<long long> const& limit,
                                                     Templates::Rational<int> const& rate)
{
    indexEntryBuilder_.processIndexEntryTemporalOffset(position, add, a, b, limit, rate);
}

void BaseWorkerImpl::processAnalyzerIndexEntry(unsigned long long position, bool temporalDependencies,
                                               unsigned char flags, signed char temporalOffset)
{
    indexEntryBuilder_.processAnalyzerIndexEntry(position, temporalDependencies, flags, temporalOffset);
}

void BaseWorkerImpl::processAnalyzerIndexEntrySliceOffset(bool add, unsigned int fillSize, unsigned int& offset)
{
    indexEntryBuilder_.processAnalyzerIndexEntrySliceOffset(add, fillSize, offset);
}

void BaseWorkerImpl::updateContentInfo()
{
    if (GenericContainerIndexTableGenerator* g = baseIndexGenerator())
        g->currentContentInfo(packageCount_, byteCount_);
}

GenericContainerIndexTableGenerator* BaseWorkerImpl::baseIndexGenerator() const
{
    // Null for a generator of another kind and also when there is none, so callers test this one
    // result for both.
    return dynamic_cast<GenericContainerIndexTableGenerator*>(indexTableGenerator_);
}

// ------------------------------------------------------------ metadata

void BaseWorkerImpl::setupTimecodeTrack(Utils::TimeCode const& timeCode, Templates::Rational<int> const& editRate,
                                        Templates::Rational<int> const& duration, unsigned int trackNumber,
                                        unsigned int trackID)
{
    timecodeHandler_.setupTimecodeTrack(timeCode, editRate, duration, trackNumber, trackID);
}

void BaseWorkerImpl::createTimecodeTrack(long long origin, Templates::Rational<int> const& editRate,
                                         Templates::Rational<int> const& duration)
{
    timecodeHandler_.createTimecodeTrack(origin, editRate, duration, 0, 0);
}

void BaseWorkerImpl::updateTrackOrigins()
{
    if (data_.sourcePackage_ == nullptr)
        return;
    St::SourcePackage& package = *data_.sourcePackage_;
    for (unsigned int i = 0; i < package.tracksCount(); ++i)
    {
        St::TimelineTrack* const timelineTrack = dynamic_cast<St::TimelineTrack*>(package.track(i));
        if (timelineTrack == nullptr)
            continue;
        KAVREL_ASSERT(timelineTrack->editRate() != nullptr, "timelineTrack -> editRate () != 0");
        // The same pre-charge becomes a different origin in each track's own rate: 2/25 s is 2 at
        // 25/1 and 3840 at 48000/1.
        Types::Position const origin(
            Utils::Time::convertSecondsToEditUnit(precharge_, timelineTrack->editRate()->value()));
        timelineTrack->origin(&origin);
    }
}

namespace
{

/// The edit rate a track's durations count in; the container's when the
/// track names none.
Templates::Rational<int> trackRate(St::Track const& track, Templates::Rational<int> const& containerRate)
{
    St::TimelineTrack const* const timeline = dynamic_cast<St::TimelineTrack const*>(&track);
    Types::Rational const* const rate = timeline != nullptr ? timeline->editRate() : nullptr;
    // A rate that is absent or not positive cannot be divided by in updateTrackDuration, hence the
    // container's rate instead.
    if (rate == nullptr || rate->value().num <= 0)
        return containerRate;
    return rate->value();
}

} // namespace

// Cuts the timeline tracks to the shortest known duration. With 100 frames at 25/1 (4 s) and
// 190080 samples at 48000/1 (3.96 s), the sound is shortest and the picture is set to 99. Returns
// false, with nothing changed, when no track has a known duration.
bool BaseWorkerImpl::updateTrackDuration()
{
    if (data_.sourcePackage_ == nullptr)
        return false;
    St::SourcePackage& package = *data_.sourcePackage_;
    // Tracks of one package may count in different edit rates (sound in
    // samples, picture in frames): the shortest is found in seconds and
    // handed to each track in its own edit units.
    bool found = false;
    Templates::Rational<long long> shortest(0);
    for (unsigned int i = 0; i < package.tracksCount(); ++i)
    {
        St::Track* const track = package.track(i);
        KAVREL_ASSERT(track != nullptr, "track != 0");
        if (dynamic_cast<St::TimelineTrack*>(track) == nullptr)
            continue;
        St::Sequence* const sequence = track->sequence();
        KAVREL_ASSERT(sequence != nullptr, "sequence != 0");
        Types::Length const* d = sequence->duration();
        // A length of -1 stands for a duration not known yet; taken as a number it would win as
        // the shortest.
        if (d == nullptr || d->value() == -1)
            continue;
        Templates::Rational<int> const rate = trackRate(*track, data_.rate_);
        Templates::Rational<long long> seconds(d->value());
        seconds /= Templates::Rational<long long>(rate.num, rate.den);
        if (!found || seconds < shortest)
            shortest = seconds;
        found = true;
    }
    if (!found)
        return false;
    bool const constant = timecodeHandler_.constantTimecode();
    for (unsigned int i = 0; i < package.tracksCount(); ++i)
    {
        St::Track* const track = package.track(i);
        if (dynamic_cast<St::TimelineTrack*>(track) == nullptr)
            continue;
        // With a constant time code the time code track keeps the duration it has.
        if (constant && St::isTimeCodeTrack(track))
            continue;
        long long const units = Utils::Time::convertSecondsToEditUnit(shortest, trackRate(*track, data_.rate_));
        St::Sequence* const sequence = track->sequence();
        Types::Length const l(units);
        sequence->duration(&l);
        unsigned int const count = sequence->structuralComponentsCount();
        if (count == 0)
            continue;
        // The last component takes what the earlier ones leave, so that the parts add up to the
        // sequence: 99 units with 40 in the first of two components leave 59.
        long long others = 0;
        for (unsigned int c = 0; c + 1 < count; ++c)
        {
            St::StructuralComponent* const component = sequence->structuralComponent(c);
            if (component != nullptr && component->duration() != nullptr)
                others += component->duration()->value();
        }
        if (St::StructuralComponent* const last = sequence->structuralComponent(count - 1))
        {
            Types::Length const rest(units - others);
            last->duration(&rest);
        }
    }
    return true;
}

// ------------------------------------------------------------ cache

void BaseWorkerImpl::fillCache()
{
    if (!chacheHasData())
        doNextContentPackage(cache_, cachedDuration_);
}

void BaseWorkerImpl::releaseCache(DataIO::Chain& out, Templates::Rational<long long>& duration)
{
    out.append(cache_);
    // Called with cachedDuration_, so this clears the running maximum; otherwise a longer package
    // would pass its duration on to shorter ones after it.
    duration = Templates::Rational<long long>(0);
}

bool BaseWorkerImpl::chacheHasData() const
{
    // Measured in bytes, so a package without any counts as no cache, and the next fillCache
    // produces another.
    return cache_.data_size() != 0;
}

} // namespace GenericContainer
} // namespace Kavrel
