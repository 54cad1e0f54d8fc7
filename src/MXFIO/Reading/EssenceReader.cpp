/*
 * Opens a package for reading: the constructor walks its tracks, turns their source clips into
 * element readers and sorts the tracks by where their elements stand in the content package.
 * Content-storage readers are kept by package UID and shared among the tracks that read from the
 * same package. The first essence track with a positive edit rate sets masterEditPeriod_, which
 * paces the clip readers. Durations are gathered while loading and, if refresh_ is set at the end,
 * taken again from the container before the first rewind.
 */
#include <Kavrel/MXFIO/Reading/EssenceReader.h>

#include <Kavrel/DataIO/RandomAccessDataSource.h>
#include <Kavrel/DataIO/StreamingDataSource.h>
#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/MXFIO/Reading/ContentStorageReaderHelpers.h>
#include <Kavrel/MXFIO/Reading/EssenceUtils.h>
#include <Kavrel/MXFIO/Reading/Reader.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/EssenceContainerData.h>
#include <Kavrel/Metadata/Structural/MaterialPackage.h>
#include <Kavrel/Metadata/Structural/PackageHelpers.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/SourceClip.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UniversalLabel.h>

#include "../protected/Exceptions/Raise.h"
#include "../protected/MXFIO/Reading/EssenceReaderImpl.h"
#include "../protected/Metadata/Structural/DataDefinitionMatch.h"
#include "../protected/MXFIO/Seeking/SegmentRange.h"

#include <algorithm>
#include <climits>

namespace Kavrel
{
namespace MXFIO
{

namespace
{

namespace S = Metadata::Structural;

typedef Templates::Rational<long long> Seconds;

/// The smallest whole number not below r.
long long ceiling(Templates::Rational<long long> const& r)
{
    // Division truncates towards zero, which already rounds up at or below zero: -7/2 gives -3.
    // Above zero a remainder adds one: 7/2 gives 3 + 1 = 4. The denominator must be positive.
    if (r.num <= 0)
        return r.num / r.den;
    return r.num / r.den + (r.num % r.den != 0 ? 1 : 0);
}

std::string loggerName(void const* impl)
{
    std::ostringstream name;
    // The address keeps the names of readers alive at the same time apart.
    name << "kavrel.essencereader" << "_" << impl;
    return name.str();
}

/// Generic-container data (17h) and compound (18h) elements.
bool isDataOrCompoundElement(unsigned int trackNumber)
{
    // The item type is the top byte: 0x17010201 gives 0x17.
    unsigned int const itemType = trackNumber >> 24;
    return itemType == 0x17 || itemType == 0x18;
}

} // namespace

EssenceReader::ElementEditUnit::ElementEditUnit() : trackID(0), descriptor(nullptr), duration(0, 1) {}

EssenceReader::Impl::Impl(Reader& reader, bool walkPartitionsForSize, Templates::SharedPtr<ContentStorageProfile> profile)
    : reader_(reader), walkPartitionsForSize_(walkPartitionsForSize), profile_(profile)
{
}

EssenceReader::Impl::~Impl()
{
    // The clip readers work on the content-storage readers, so they must go first.
    tracks_.clear();
    contentStore_.clear();
}

void EssenceReader::Impl::log(int level, std::ostringstream const& text) const
{
    // Level 0 is dropped, as is every message while there is no logger.
    if (level != 0 && logger_ != nullptr)
        logger_->do_log(level, text.str().c_str());
}

bool EssenceReader::Impl::checkEssenceDataDefinition(Types::UniversalLabel const& label) const
{
    if (S::isEssenceDataDefinition(label))
        return true;
    if (profile_.get() == nullptr)
        return false;
    bool answer = false;
    // The profile is asked only about labels not recognised above, and its yes counts only when it
    // is certain; any other status means no.
    return profile_->isEssenceDataDefinition(label, &answer) == ContentStorageProfile::KNOWLEDGESTATUS_ABSOLUTE &&
           answer;
}

ContentStorageReader* EssenceReader::Impl::findContainer(S::GenericPackage const* package) const
{
    // Unlike getContainer, this creates nothing and answers null for a package that is absent, has
    // no UID or has not been opened.
    if (package == nullptr || package->packageUID() == nullptr)
        return nullptr;
    auto found = contentStore_.find(*package->packageUID());
    return found != contentStore_.end() ? found->second.get() : nullptr;
}

ContentStorageReader& EssenceReader::Impl::getContainer(S::GenericPackage const& package)
{
    Types::UMID32 const* umid = package.packageUID();
    KAVREL_ASSERT(umid != nullptr, "umid != 0");
    auto found = contentStore_.find(*umid);
    // One reader serves all clips of a package, which is why tracks can move each other's reading
    // place.
    if (found != contentStore_.end())
        return *found->second;
    // A material package's clip without container data is passed over in loadTrack before it gets
    // here; a source package without it meets the assertion.
    S::EssenceContainerData* essenceContainerData = contentStorage_->essenceContainerData(*umid);
    KAVREL_ASSERT(essenceContainerData != nullptr, "essenceContainerData != 0");
    std::unique_ptr<ContentStorageReader> container(
        new ContentStorageReader(reader_, *essenceContainerData, true, walkPartitionsForSize_, profile_));
    if (container->streamingMode())
        streaming_ = true;
    // Taken before the move empties the pointer. The map owns the reader by pointer, so the
    // reference holds when further containers are added.
    ContentStorageReader& result = *container;
    contentStore_.emplace(*umid, std::move(container));
    return result;
}

std::unique_ptr<ElementReader> EssenceReader::Impl::getClipFromContainer(ContentStorageReader& container,
                                                                         S::SourceClip const& clip,
                                                                         Templates::Rational<int> const& trackEditRate,
                                                                         long long& p, S::TimelineTrack const* track,
                                                                         long long& t)
{
    // With a track given, the source package itself is being read: the track's own ID is used,
    // from position 0. Without one, the clip names the track and start in another package.
    bool const sourceMode = track != nullptr;
    Types::UInt32 const* trackID = sourceMode ? track->trackID() : clip.sourceTrack();
    KAVREL_ASSERT(trackID != nullptr, "trackID != 0");
    Types::Position const* position = clip.startPosition();
    KAVREL_ASSERT(position != nullptr, "position != 0");
    Types::Length const* length = clip.duration();
    KAVREL_ASSERT(length != nullptr, "length != 0");

    long long const start = sourceMode ? 0 : position->value();
    long long extent = length->value();
    // A negative length means unknown, so the clip is taken to run to the container's end. The
    // container's duration is converted to track edit units and rounded up, then StartPosition is
    // taken off: 200 units with a start of 20 leave 180. The lowest StartPosition cannot be
    // negated, hence the special case.
    if (extent < 0)
    {
        refresh_ = true;
        // Saturated: StartPosition comes from the file and may be anything.
        extent = segmentEnd(ceiling(editUnitsConverter(container.duration(), container.editRate(), trackEditRate)),
                            position->value() == LLONG_MIN ? LLONG_MAX : -position->value());
    }

    // The element reader gets the length as stored, negative if unknown; the computed extent
    // serves only to place clips and add up the duration.
    long long lengthGiven = length->value();
    DataIO::RandomAccessDataSource& source = reader_.source();
    if (DataIO::StreamingDataSource* streaming = dynamic_cast<DataIO::StreamingDataSource*>(&source))
    {
        bool ignore = false;
        if (profile_.get() != nullptr)
            profile_->ignoreOriginalDuration(&ignore);
        if (ignore)
            lengthGiven = -1;
        unsigned long long finalSize = 0;
        // The final size is unknown or lies beyond the bytes present so far, so durations found
        // now may not last.
        if (!streaming->finalSize(finalSize) || finalSize > source.absoluteOffset() + source.remaining())
            refresh_ = true;
    }

    std::unique_ptr<ElementReader> reader = container.elementReader(trackID->value(), start, lengthGiven, trackEditRate);
    // p and t have not moved yet, so a refused clip takes up no room on the track.
    if (!reader)
        return nullptr;
    if (!(masterEditPeriod_ == Templates::Rational<int>(0)))
    {
        // The period is inverted into a rate: 1/25 becomes 25.
        Templates::Rational<int> rate(1);
        rate /= masterEditPeriod_;
        reader->masterEditRate(rate);
    }

    unsigned int const trackNumber = reader->trackNumber();
    // Only the first clip of a track is checked, as p is at least 1 afterwards. A later clip would
    // find the entry made by the first and be refused.
    if (isDataOrCompoundElement(trackNumber) && p == 0)
    {
        // Several tracks may name one data element, told apart only by the
        // element count: it is read once.
        unsigned int const element = trackNumber & 0xFF00FFFFu;
        // The mask clears the element count byte: 0x17010201 and 0x17020201 both become
        // 0x17000201.
        if (dataTracks_.count(element) != 0)
            return nullptr;
        dataTracks_.insert(element);
    }

    // p moves by at least 1 so that an empty clip still gets its own key in the clip map, while t
    // adds up real lengths only. Extents of 100, 0 and 50 start at 0, 100 and 101 and leave p at
    // 151 and t at 150.
    p = segmentEnd(p, extent > 0 ? extent : 1);
    if (extent > 0)
        t = segmentEnd(t, extent);
    return reader;
}

// A result without clips means that the track is not to be read, and loadPackage leaves it out.
// The asserted properties must be present; loadPackage checks most of them first.
std::unique_ptr<EssenceReader::Impl::TrackProperty>
EssenceReader::Impl::loadTrack(S::TimelineTrack const& track, bool materialMode, S::GenericPackage const& package)
{
    S::Sequence* seq = track.sequence();
    KAVREL_ASSERT(seq != nullptr, "seq != 0");
    KAVREL_ASSERT(seq->dataDefinition() != nullptr, "seq -> dataDefinition () != 0");
    KAVREL_ASSERT(seq->duration() != nullptr, "seq -> duration () != 0");
    KAVREL_ASSERT(track.editRate() != nullptr, "editRate!= 0");

    std::unique_ptr<TrackProperty> tp(new TrackProperty);
    tp->editRate = track.editRate()->value();
    long long const sequenceDuration = seq->duration()->value();
    tp->duration = Templates::Rational<long long>(sequenceDuration);
    tp->trackID = track.trackID() != nullptr ? track.trackID()->value() : 0;
    Types::UniversalLabel const& dataDefinition = *seq->dataDefinition();
    if (!checkEssenceDataDefinition(dataDefinition))
        return tp;
    // A denominator of 0 reads as 1 above; of an essence track it is a
    // damaged file, refused as its file package's track is.
    KAVREL_ENFORCE(track.editRate()->denominator() != 0, Exceptions::InvalidElement, "editRate != 0",
                   "Track with invalid editRate");

    // The first track to get here sets the period, and later ones leave it alone. It must be set
    // before the clips are opened, because each clip reader is given its rate. A rate of
    // 30000/1001 gives a period of 1001/30000.
    if (tp->editRate > 0 && masterEditPeriod_ == Templates::Rational<int>(0))
    {
        masterEditPeriod_ = Templates::Rational<int>(1);
        masterEditPeriod_ /= tp->editRate;
    }

    // A track without a positive edit rate has no edit units to read.
    if (!(tp->editRate > 0))
        return tp;

    long long p = 0;
    long long t = 0;
    for (unsigned int i = 0; i < seq->structuralComponentsCount(); ++i)
    {
        S::SourceClip* clip = dynamic_cast<S::SourceClip*>(seq->structuralComponent(i));
        // A component of another kind is refused, not skipped.
        KAVREL_ENFORCE(clip != nullptr, Exceptions::InvalidStructure, "clip != 0",
                       "Package contains a invalid clip in the track.");
        KAVREL_ASSERT(clip->dataDefinition() != nullptr, "clip -> dataDefinition () != 0");
        KAVREL_ASSERT(S::Detail::sameDataDefinition(*clip->dataDefinition(), dataDefinition),
                      "*clip -> dataDefinition () == *seq -> dataDefinition ()");
        // Kept because getClipFromContainer moves p to the end of the clip; the map is keyed by
        // the start.
        long long const start = p;
        std::unique_ptr<ElementReader> reader;
        if (!materialMode)
        {
            ContentStorageReader& container = getContainer(package);
            tp->package = &package;
            reader = getClipFromContainer(container, *clip, tp->editRate, p, &track, t);
            // In a source package one refused clip gives up the whole track, including clips
            // already opened.
            if (!reader)
                return std::unique_ptr<TrackProperty>(new TrackProperty);
        }
        else
        {
            S::GenericPackage* source = clip->sourcePackage();
            // Essence that is not held in this file cannot be read, so the clip is passed over and
            // p stays where it is.
            if (source == nullptr || source->packageUID() == nullptr ||
                contentStorage_->essenceContainerData(*source->packageUID()) == nullptr)
                continue;
            ContentStorageReader& container = getContainer(*source);
            // After several clips this names the source of the last one with essence here;
            // setKnownDurations finds the container through it.
            tp->package = source;
            reader = getClipFromContainer(container, *clip, tp->editRate, p, nullptr, t);
            if (!reader)
                continue;
        }
        tp->clips.emplace(start, std::move(reader));
    }

    if (tp->editRate > 0)
    {
        Seconds const s = editUnits2Seconds(Templates::Rational<long long>(t), tp->editRate);
        // The longest track gives the duration: 250 edit units at 25 make 10 seconds. A sequence
        // of unknown length does not extend a duration already found.
        if (sequenceDuration >= 0 && s > duration_)
            duration_ = s;
        // Reached with an unknown sequence length while no positive duration is known: the clips'
        // own sum is better than 0 or -1.
        if (s > 0 && duration_ <= 0)
            duration_ = s;
        // -1 marks the duration as unknown; a later track with a positive length replaces it.
        if (sequenceDuration < 0 && duration_ == Seconds(0))
            duration_ = Seconds(-1);
    }

    // Several containers share no single index, so all of the duration counts as indexable.
    if (contentStore_.size() > 1)
        indexableDuration_ = duration_;
    else if (contentStore_.size() == 1)
    {
        ContentStorageReader& container = *contentStore_.begin()->second;
        indexableDuration_ = editUnits2Seconds(container.indexableDuration(), container.editRate());
        // This replaces what the clips put into refresh_: with one container, durations are taken
        // again only if the index covers a different length than the tracks give.
        refresh_ = !(indexableDuration_ == duration_);
    }
    return tp;
}

void EssenceReader::Impl::loadPackage(S::GenericPackage const& package, bool materialMode)
{
    for (unsigned int i = 0; i < package.tracksCount(); ++i)
    {
        S::TimelineTrack const* track = dynamic_cast<S::TimelineTrack const*>(package.track(i));
        // These checks and the ones on the sequence mirror assertions in loadTrack, so that an
        // incomplete track is passed over instead of failing there.
        if (track == nullptr || track->editRate() == nullptr)
            continue;
        S::Sequence const* seq = track->sequence();
        if (seq == nullptr || seq->duration() == nullptr || seq->dataDefinition() == nullptr ||
            !checkEssenceDataDefinition(*seq->dataDefinition()))
            continue;
        std::unique_ptr<TrackProperty> tp = loadTrack(*track, materialMode, package);
        if (tp->clips.empty())
            continue;
        tp->currentClip = tp->clips.begin();
        ElementReader& first = *tp->currentClip->second;
        // The track has not been added yet, so the current size is the index it is about to get.
        // The constructor renumbers it after sorting.
        keyTable_.emplace(trackNumber2Key(Types::UInt32(first.trackNumber())),
                          std::make_pair(tp->trackID, tracks_.size()));
        // On a tie the track loaded earlier stays first.
        if (first.elementPosition() < firstElementPosition_)
        {
            firstElementPosition_ = first.elementPosition();
            firstElementTrack_ = static_cast<unsigned int>(tracks_.size());
        }
        tracks_.push_back(std::move(tp));
    }
}

bool EssenceReader::Impl::lessThan(TrackProperty const& a, TrackProperty const& b)
{
    // A track without clips would compare equal to every other and upset the sort's ordering;
    // loadPackage lets none in.
    return !a.clips.empty() && !b.clips.empty() &&
           a.clips.begin()->second->elementPosition() < b.clips.begin()->second->elementPosition();
}

void EssenceReader::Impl::setKnownDurations()
{
    // Needs currentTrack_ to name a loaded track, so the constructor sets it to 0 and checks for
    // an empty list first.
    ContentStorageReader* container =
        currentTrack_ < tracks_.size() ? findContainer(tracks_[currentTrack_]->package) : nullptr;
    KAVREL_ASSERT(container != nullptr, "container != 0");
    // The source is refreshed before the durations are read, or they would still be the earlier
    // ones.
    container->refreshSource();
    duration_ = editUnits2Seconds(container->duration(), container->editRate());
    indexableDuration_ = editUnits2Seconds(container->indexableDuration(), container->editRate());
}

EssenceReader::EssenceReader(Reader& reader, S::Preface const& preface, S::GenericPackage const& package,
                             bool firstFlag, bool walkPartitionsForSize,
                             Templates::SharedPtr<ContentStorageProfile> profile)
    : impl_(new Impl(reader, walkPartitionsForSize, profile))
{
    (void)firstFlag;
    Impl& d = *impl_;
    S::GenericPackage const& genericPackage = package;
    bool const materialMode = dynamic_cast<S::MaterialPackage const*>(&genericPackage) != nullptr;
    if (!materialMode)
        KAVREL_ASSERT(dynamic_cast<S::SourcePackage const*>(&genericPackage) != nullptr,
                      "dynamic_cast <const Metadata::Structural::SourcePackage*> (&genericPackage) != 0");
    d.package_ = &package;
    std::string const name = loggerName(&d);
    d.logger_ = Tovrin::Framework::GenericLogger::Logger::logger(name);

    // Set before loadPackage, which looks up every container through it.
    d.contentStorage_ = preface.contentStorage();
    KAVREL_ASSERT(d.contentStorage_ != nullptr, "contentStorage_ != 0");

    d.loadPackage(package, materialMode);

    // Tracks in the order their elements stand in the content package; the
    // indices kept elsewhere follow their tracks.
    std::vector<std::size_t> order(d.tracks_.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Indices are sorted instead of the tracks, so that the move of each one is known. The stable
    // sort keeps tracks at the same element position in package order.
    std::stable_sort(order.begin(), order.end(),
                     [&d](std::size_t a, std::size_t b) { return Impl::lessThan(*d.tracks_[a], *d.tracks_[b]); });
    std::vector<std::size_t> placeOf(order.size());
    std::vector<std::unique_ptr<Impl::TrackProperty>> sorted;
    sorted.reserve(order.size());
    for (std::size_t place = 0; place < order.size(); ++place)
    {
        // placeOf is the inverse of order. Element positions 2, 0, 1 give order 1, 2, 0 and
        // placeOf 2, 0, 1, so a key entry for track 0 now points to 2.
        placeOf[order[place]] = place;
        sorted.push_back(std::move(d.tracks_[order[place]]));
    }
    d.tracks_.swap(sorted);
    for (auto& entry : d.keyTable_)
        entry.second.second = placeOf[entry.second.second];
    // Without tracks there is no place to look up.
    if (!d.tracks_.empty())
        d.firstElementTrack_ = static_cast<unsigned int>(placeOf[d.firstElementTrack_]);

    // The period is still 0 if no essence track had a positive edit rate. A package whose essence
    // all lies elsewhere passes this check with no tracks, hence the test for an empty list below.
    KAVREL_ENFORCE(!(d.masterEditPeriod_ == Templates::Rational<int>(0)), Exceptions::InvalidValue,
                   "!(masterEditPeriod_ == 0)", "Package does not have valid Essence Tracks.");

    d.currentTrack_ = 0;
    if (d.refresh_ && !d.tracks_.empty())
        d.setKnownDurations();

    // Comes last, when track order, current track and durations are settled.
    rewind();
    std::ostringstream created;
    created << "Created.";
    d.log(20, created);
}

EssenceReader::~EssenceReader() {}

S::GenericPackage const* EssenceReader::package() const
{
    return impl_->package_;
}

std::size_t EssenceReader::essenceTracks() const
{
    return impl_->tracks_.size();
}

std::vector<unsigned int> EssenceReader::essenceTrackIDs() const
{
    std::vector<unsigned int> ids;
    ids.reserve(impl_->tracks_.size());
    // The IDs come in sorted track order, which may differ from the package's; a track without an
    // ID gives 0.
    for (auto const& track : impl_->tracks_)
        ids.push_back(track->trackID);
    return ids;
}

Templates::Rational<long long> EssenceReader::duration() const
{
    return impl_->duration_;
}

Templates::Rational<long long> EssenceReader::indexableDuration() const
{
    return impl_->indexableDuration_;
}

Templates::Rational<long long> EssenceReader::position() const
{
    return impl_->position_;
}

bool EssenceReader::indexTableHandlingMode(IndexTableHandlingMode mode)
{
    // With more than one container the request is refused and the mode in force stays.
    if (impl_->contentStore_.size() > 1)
        return false;
    impl_->indexTableHandlingMode_ = mode;
    return true;
}

void EssenceReader::registerKLVPacketListener(SystemItemKLVPacketListener* listener)
{
    // Reaches the containers open now; getContainer passes no listener to one it creates later.
    for (auto& container : impl_->contentStore_)
        container.second->registerKLVPacketListener(listener);
}

void EssenceReader::unregisterKLVPacketListener()
{
    for (auto& container : impl_->contentStore_)
        container.second->unregisterKLVPacketListener();
}

void EssenceReader::setContentStorageProfile(Templates::SharedPtr<ContentStorageProfile> profile)
{
    // Kept for containers created later as well as handed to the open ones. Tracks already loaded
    // or left out are not judged again by the new profile.
    impl_->profile_ = profile;
    for (auto& container : impl_->contentStore_)
        container.second->setContentStorageProfile(profile);
}

} // namespace MXFIO
} // namespace Kavrel
