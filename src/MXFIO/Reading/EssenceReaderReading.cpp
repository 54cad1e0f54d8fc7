// Pacing, reading and seeking of the essence reader: a master position moves
// one master period at a time, and every track that lags behind it is read,
// in track order, until it has caught up.

#include <Kavrel/MXFIO/Reading/EssenceReader.h>

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/MXFIO/Reading/BaseElementEssenceReader.h>
#include <Kavrel/MXFIO/Reading/ContentStorageReaderHelpers.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/Types/Rational.h>

#include "../protected/Exceptions/Raise.h"
#include "../protected/MXFIO/Reading/EssenceReaderImpl.h"
#include "../protected/MXFIO/Seeking/SegmentRange.h"

namespace Kavrel
{
namespace MXFIO
{

namespace
{

typedef Templates::Rational<long long> Seconds;

// Stored as a track's position once its clips have run out. Positions of tracks still being read
// start at zero, so a negative value cannot be mistaken for one of them.
Seconds const finishedPosition(-1, 1);

/// r, rounded half up to a whole number.
long long roundHalfUp(Templates::Rational<long long> const& r)
{
    long long q = r.num / r.den;
    long long rest = r.num % r.den;
    // Division truncates towards zero, so a negative r needs its remainder brought into 0..den-1
    // first. For -7/2, q is -3 and rest -1, which become -4 and 1; the half then rounds up to -3.
    // The denominator must be positive.
    if (rest < 0)
    {
        rest += r.den;
        --q;
    }
    // Same test as 2 * rest >= den, written so that doubling a large remainder cannot overflow.
    if (rest >= r.den - rest)
        ++q;
    return q;
}

} // namespace

long long EssenceReader::Impl::trackEditUnitAt(Seconds const& position, Templates::Rational<int> const& editRate)
{
    // A position in seconds is treated as edit units at rate 1 and converted to the track's rate.
    // The fraction is dropped, so the result is the unit that contains the position: 1.5 s at 25/1
    // gives 37.5, hence unit 37.
    Templates::Rational<long long> const units = editUnitsConverter(position, Templates::Rational<int>(1), editRate);
    return units.num / units.den;
}

bool EssenceReader::Impl::allFinished() const
{
    // An empty track list also counts as finished, so a reader without tracks delivers nothing.
    for (auto const& track : tracks_)
        if (!track->finished())
            return false;
    return true;
}

// Raises the threshold that tracks are compared with, and never lowers it. When a track delivers a
// unit longer than a master period, the threshold jumps to the end of that unit, and the tracks
// behind it are read up to there before another period is added.
void EssenceReader::Impl::catchUp(TrackProperty const& track)
{
    if (lowestTrackPosition_ < track.position)
        lowestTrackPosition_ = track.position;
}

// Finds a common time unit in which the master period and one edit unit of each track are whole
// numbers, so that positions can be moved by integer addition. For a period of 1001/30000 with
// tracks at 30000/1001 and 48000/1, the rate becomes 240000 ticks a second: 8008 ticks for the
// period and for a unit of the first track, 5 for a unit of the second.
void EssenceReader::Impl::refreshTicks()
{
    // The inputs are recorded before anything can fail, so a combination that has no usable tick
    // rate is not worked out again on each read. getData calls this again only when the period or
    // the number of tracks differs.
    masterTicksFor_ = masterEditPeriod_;
    tickTracks_ = tracks_.size();
    // Zero means no ticks: addPeriods and readThroughElementReaders then use the exact fractions.
    // It stays zero on each early return below.
    tickRate_ = 0;
    periodTicks_ = 0;
    // The least common multiple of the period's denominator and every edit
    // rate's numerator, while it stays small enough to count hours in.
    long long const most = 1LL << 40;
    long long rate = masterEditPeriod_.num > 0 && masterEditPeriod_.den > 0 ? masterEditPeriod_.den : 0;
    for (auto const& track : tracks_)
    {
        if (rate == 0 || track->editRate.num <= 0 || track->editRate.den <= 0)
        {
            rate = 0;
            break;
        }
        long long const n = track->editRate.num;
        long long multiple = 0;
        // Dividing by the common divisor before multiplying keeps the intermediate value no larger
        // than the multiple itself. A result that overflows or exceeds the limit sets rate to 0,
        // which the next pass or the test after the loop picks up.
        if (__builtin_mul_overflow(rate / Utils::greatestCommonDivider(rate, n), n, &multiple) || multiple > most)
            rate = 0;
        else
            rate = multiple;
    }
    if (rate == 0)
        return;
    long long period = 0;
    if (__builtin_mul_overflow(static_cast<long long>(masterEditPeriod_.num), rate / masterEditPeriod_.den, &period))
        return;
    for (auto& track : tracks_)
        if (__builtin_mul_overflow(static_cast<long long>(track->editRate.den), rate / track->editRate.num,
                                   &track->unitTicks))
            return;
    // Published only after each conversion has succeeded. An overflow halfway may leave some
    // tracks with new unitTicks, which does no harm because they count only together with a
    // nonzero tickRate_.
    tickRate_ = rate;
    periodTicks_ = period;
}

void EssenceReader::Impl::addPeriods(CountedSeconds& position, long long periods) const
{
    long long ticks = 0;
    // The tick path is taken only if the product fits and addTicks accepts it; otherwise the same
    // distance is added as a fraction below.
    if (tickRate_ > 0 && !__builtin_mul_overflow(periods, periodTicks_, &ticks) && position.addTicks(ticks, tickRate_))
        return;
    if (periods == 1)
        position += masterPeriod();
    else
        position += Seconds(periods * masterEditPeriod_.num, masterEditPeriod_.den);
}

EssenceReader::Impl::Seconds const& EssenceReader::Impl::TrackProperty::durationOf(long long units)
{
    // Remembers the last answer, since consecutive units of a track often have the same count. The
    // key is the count alone, so the answer holds only while editRate stays the same. The
    // reference points into the track and changes with the next different count, so callers copy
    // it.
    if (units != lastUnits)
    {
        lastDuration = editUnits2Seconds(Templates::Rational<long long>(units), editRate);
        lastUnits = units;
    }
    return lastDuration;
}

// Gives one past the index of the last unfinished track, or 0 when none is left. That track alone
// drives position_: advance ignores the others, so a round of several tracks is counted once.
std::size_t EssenceReader::Impl::lastUnfinished() const
{
    std::size_t last = tracks_.size();
    while (last != 0 && tracks_[last - 1]->finished())
        --last;
    return last;
}

void EssenceReader::Impl::handOverPosition()
{
    std::size_t const last = lastUnfinished();
    if (last == 0)
        return;
    // The new last track's units so far moved no position while another
    // track was last: without them the position would stay behind what was
    // delivered, and never reach the duration.
    Templates::Rational<long long> periods = tracks_[last - 1]->position;
    periods /= Templates::Rational<long long>(masterEditPeriod_.num, masterEditPeriod_.den);
    // Only whole master periods are handed over. With a period of 1/25, a new last track standing
    // at 1.5 s has covered 37.5 periods, so position_ becomes 37/25, unless it is already further
    // on.
    Seconds const reached(periods.num / periods.den * masterEditPeriod_.num, masterEditPeriod_.den);
    if (position_ < reached)
        position_ = reached;
}

// Moves position_ by the master periods that the given units fill, but only for the last
// unfinished track. It asserts that such a track exists, so it has to be called before that track
// is marked finished.
void EssenceReader::Impl::advance(std::size_t index, long long units)
{
    KAVREL_ASSERT(tracks_.size() > 0, "tracks_.size () > 0");
    std::size_t const last = lastUnfinished();
    KAVREL_ASSERT(last != 0, "it != begin");
    if (last - 1 != index || units <= 0)
        return;

    TrackProperty& track = *tracks_[index];
    // The ratio is kept for each track and rebuilt when the master period has changed. Leftover
    // units go with it, because they were measured against the old period.
    if (!(track.periodFor == masterEditPeriod_))
    {
        track.unitsPerPeriod = Templates::Rational<long long>(track.editRate.num, track.editRate.den);
        track.unitsPerPeriod *= Templates::Rational<long long>(masterEditPeriod_.num, masterEditPeriod_.den);
        track.periodFor = masterEditPeriod_;
        track.pendingUnits = Seconds(0);
    }
    Templates::Rational<long long> const& perPeriod = track.unitsPerPeriod;
    long long periods;
    if (perPeriod.num <= perPeriod.den)
        periods = units; // a track edit unit lasts at least a master period
    else if (perPeriod.den == 1 && track.pendingUnits.num == 0 && units == perPeriod.num)
        periods = 1; // the common case, without a division
    else if (perPeriod.den == 1 && track.pendingUnits.num == 0 && units % perPeriod.num == 0)
        periods = units / perPeriod.num; // whole periods, nothing left over
    else
    {
        // Counted against the exact period and the remainder kept, so that
        // 1602, 1601, 1602, 1601, 1602 samples in 1601.6-sample periods make
        // five periods, one per unit.
        track.pendingUnits += Templates::Rational<long long>(units);
        // In the series above, 1602 units round to one period and leave 0.4. Then 1601.4 leaves
        // -0.2, 1601.8 leaves 0.2, 1601.2 leaves -0.4, and the final 1602 brings the sum to
        // exactly 1601.6 and the remainder to 0. The remainder may therefore be negative, but
        // rounding keeps it within half a period, so the error does not build up.
        Templates::Rational<long long> inPeriods = track.pendingUnits;
        inPeriods /= perPeriod;
        periods = roundHalfUp(inPeriods);
        if (periods < 0)
            periods = 0;
        Templates::Rational<long long> used = perPeriod;
        used *= Templates::Rational<long long>(periods);
        track.pendingUnits -= used;
    }
    if (periods > 0)
        addPeriods(position_, periods);
}

bool EssenceReader::Impl::getDataFromTrack(std::size_t index, unsigned long long maxSkip,
                                           ElementReader::EditUnit& editUnit)
{
    TrackProperty& track = *tracks_[index];
    if (track.currentClip == track.clips.end())
        return false; // sought before the first clip
    KAVREL_ASSERT(track.currentClip->second != nullptr, "elementReader != 0");
    // The reader signals its end by leaving the packet empty. Following clips are then tried in
    // turn, so a clip without any data is passed over. On false, currentClip is at the end of the
    // table.
    track.currentClip->second->nextEditUnit(maxSkip, editUnit);
    while (!editUnit.packet)
    {
        ++track.currentClip;
        if (track.currentClip == track.clips.end())
            return false;
        ElementReader* reader = track.currentClip->second.get();
        KAVREL_ASSERT(reader != nullptr, "elementReader != 0");
        // The next clip's reader may stand anywhere after earlier reads or seeks, and playback has
        // to enter the clip at its beginning.
        reader->rewind();
        reader->nextEditUnit(maxSkip, editUnit);
    }
    // Counted from the start of the track: the clip's start is the extent of
    // every clip before it.
    editUnit.position = segmentEnd(editUnit.position, track.currentClip->first);
    return true;
}

// Picks the next track to read and fetches one unit from it. On success currentTrack_ stays on
// that track, which tells the caller where the unit came from and lets the same track go on if it
// still lags. False means that the duration has been passed or all tracks are finished.
bool EssenceReader::Impl::getData(unsigned long long maxSkip, ElementReader::EditUnit& editUnit)
{
    if (currentTrack_ >= tracks_.size() || allFinished())
        return false;
    if (!(masterTicksFor_ == masterEditPeriod_) || tickTracks_ != tracks_.size())
        refreshTicks();
    for (;;)
    {
        // The threshold is the end of the current round, so a round ending exactly at the duration
        // is still read, and only the one after it is refused. Streaming sources and negative
        // durations have no such limit and run until the tracks finish.
        if (!streaming_ && duration_.num >= 0 && lowestTrackPosition_ > duration_)
            return false;
        CountedSeconds const localPosition = lowestTrackPosition_;
        // One step more than there are tracks guarantees that the index wraps at least once,
        // whatever track the search starts from. Each full pass without data thus raises the
        // threshold by a period, which the assertion after the loop checks.
        for (std::size_t step = 0; step < tracks_.size() + 1; ++step)
        {
            if (currentTrack_ == tracks_.size())
            {
                currentTrack_ = 0;
                addPeriods(lowestTrackPosition_, 1);
            }
            TrackProperty& track = *tracks_[currentTrack_];
            // The comparison is strict: a track standing exactly at the threshold has done its
            // share of this round and waits.
            if (track.finished() || !(track.position < lowestTrackPosition_))
            {
                ++currentTrack_;
                continue;
            }
            if (getDataFromTrack(currentTrack_, maxSkip, editUnit))
                return true;
            long long const useful = static_cast<long long>(editUnit.editUnitCount) - editUnit.editUnitsBefore -
                                     editUnit.editUnitsAfter;
            advance(currentTrack_, useful);
            // This has to be asked before the track is marked finished, since afterwards
            // lastUnfinished already names another track. Only the loss of the last unfinished
            // track requires position_ to be handed over.
            bool const wasLast = lastUnfinished() == currentTrack_ + 1;
            track.position = finishedPosition;
            if (allFinished())
                return false;
            if (wasLast)
                handOverPosition();
            ++currentTrack_;
        }
        KAVREL_ASSERT(!(localPosition == lowestTrackPosition_), "localPosition != lowestTrackPosition_");
    }
}

void EssenceReader::Impl::readThroughElementReaders(unsigned long long maxSkip, ElementEditUnit& unit)
{
    if (!getData(maxSkip, unit.editUnit))
        return;
    // getData left currentTrack_ on the track it read from, so the ID, descriptor and position all
    // belong to the delivered packet.
    TrackProperty& track = *tracks_[currentTrack_];
    unit.trackID = track.trackID;
    unit.descriptor = track.currentClip->second->descriptor();
    // Units before and after the useful range are delivered but take no time: 10 units with 2
    // before and 1 after count as 7. If nothing useful remains, the duration stays zero and the
    // track does not move, so it is still behind and is read again.
    long long const useful = static_cast<long long>(unit.editUnit.editUnitCount) - unit.editUnit.editUnitsBefore -
                             unit.editUnit.editUnitsAfter;
    if (useful > 0)
    {
        advance(currentTrack_, useful);
        unit.duration = track.durationOf(useful);
        long long ticks = 0;
        bool const whole = !__builtin_mul_overflow(useful, track.unitTicks, &ticks);
        // A tick rate of 0 marks the tick count as unusable, and the duration is then what counts.
        track.position.add(unit.duration, ticks, whole ? tickRate_ : 0);
    }
    catchUp(track);
}

// Delivers packets in the order they are stored, without choosing a track: the key of each packet
// tells which track it belongs to. Each packet counts as one edit unit of its track, and position_
// moves by one period whenever a packet of the last track in the list arrives.
void EssenceReader::Impl::readPacketByPacket(unsigned long long maxSkip, ElementEditUnit& unit)
{
    KAVREL_ASSERT(contentStore_.size() == 1, "contentStore_.size () == 1");
    ContentStorageReader* container = contentStore_.begin()->second.get();
    KAVREL_ASSERT(container != nullptr, "container != 0");
    for (;;)
    {
        std::unique_ptr<KLV::Packet> packet = container->nextKLV(maxSkip);
        if (!packet)
            return;
        auto found = keyTable_.find(packet->key());
        if (found == keyTable_.end())
        {
            // A packet whose key belongs to no track is passed over, its value included, before
            // the next one is asked for.
            packet->value().discard();
            continue;
        }
        currentTrack_ = found->second.second;
        TrackProperty& track = *tracks_[currentTrack_];
        unit.trackID = found->second.first;
        unit.editUnit.packet = std::move(packet);
        if (track.currentClip != track.clips.end())
            unit.descriptor = track.currentClip->second->descriptor();
        unit.duration = track.durationOf(1);
        // A finished track is taken up again from where it stood.
        if (track.finished())
            track.position = Seconds(0);
        track.position += unit.duration;
        catchUp(track);
        if (currentTrack_ + 1 == tracks_.size())
            position_ += masterPeriod();
        return;
    }
}

bool EssenceReader::Impl::seekTrackToPosition(std::size_t index, Seconds const& position, bool absolute)
{
    TrackProperty& track = *tracks_[index];
    // Units left over from before the jump would otherwise be counted into the first period after
    // it.
    track.pendingUnits = Seconds(0);
    long long const e = trackEditUnitAt(position, track.editRate);
    // The track's position is set to the start of the unit found, not to the requested time: 0.05
    // s at 25/1 falls in unit 1, so the track stands at 0.04 s.
    track.position = editUnits2Seconds(Templates::Rational<long long>(e), track.editRate);
    // Stepping back from upper_bound gives the clip with the greatest start not above e. With
    // clips starting at 0 and 100, unit 99 finds the first and unit 100 the second. If there is no
    // such clip, currentClip is set to the end, and the next read finds no data on this track.
    ClipTable::iterator clip = track.clips.upper_bound(e);
    if (clip == track.clips.begin())
    {
        track.currentClip = track.clips.end();
        return false;
    }
    --clip;
    track.currentClip = clip;
    ElementReader* reader = clip->second.get();
    KAVREL_ASSERT(reader != nullptr, "elementReader != 0");
    // The distance into the clip is converted from the track's rate to the reader's own and
    // truncated: 10 units at 25/1 become 20 units in a reader running at 50/1.
    long long const local = trackEditUnitAt(
        editUnitsConverter(Templates::Rational<long long>(e - clip->first), track.editRate, reader->editRate().value()),
        Templates::Rational<int>(1));
    // An absolute point counts from the start of the source track, not of
    // the clip: a clip that begins inside its source is entered at its
    // own start plus the distance into it.
    return absolute ? reader->seekToAbsolutePoint(segmentEnd(local, reader->startPosition()))
                    : reader->seekToRandomAccessPoint(local);
}

void EssenceReader::nextElementEditUnit(unsigned long long maxSkip, ElementEditUnit& unit)
{
    Impl& d = *impl_;
    // The unit is cleared first, so an absent packet after the call means that nothing was read.
    unit.editUnit.reset();
    unit.trackID = 0;
    unit.descriptor = nullptr;
    unit.duration = Seconds(0);
    // After a rewind or seek the threshold equals the requested position, so no track would count
    // as lagging. The first read opens the round by adding one period, taken at that moment, so a
    // master rate changed in between is respected.
    if (d.newRound_)
    {
        d.lowestTrackPosition_ += d.masterPeriod();
        d.newRound_ = false;
    }
    if (d.indexTableHandlingMode_ == INDEX_TABLE_HANDLING_MODE_USE_INDEX_TABLES)
        d.readThroughElementReaders(maxSkip, unit);
    else
    {
        KAVREL_ASSERT(d.indexTableHandlingMode_ == INDEX_TABLE_HANDLING_MODE_IGNORE_INDEX_TABLES,
                      "indexTableHandlingMode_ == INDEX_TABLE_HANDLING_MODE_IGNORE_INDEX_TABLES");
        d.readPacketByPacket(maxSkip, unit);
    }
}

void EssenceReader::rewind()
{
    Impl& d = *impl_;
    d.position_ = Seconds(0);
    d.lowestTrackPosition_ = Seconds(0);
    d.currentTrack_ = 0;
    d.newRound_ = true;
    for (auto& track : d.tracks_)
    {
        track->position = Seconds(0);
        track->pendingUnits = Seconds(0);
        track->currentClip = track->clips.begin();
        if (track->currentClip != track->clips.end())
            track->currentClip->second->rewind();
    }
    // Rewinding the other tracks may have moved a shared container away
    // from the first element of the first package.
    if (d.firstElementTrack_ < d.tracks_.size())
    {
        Impl::TrackProperty& first = *d.tracks_[d.firstElementTrack_];
        if (first.currentClip != first.clips.end())
            first.currentClip->second->rewind();
    }
}

bool EssenceReader::seek(Templates::Rational<long long> position)
{
    return seek(position, false);
}

bool EssenceReader::seek(Templates::Rational<long long> position, bool absolute)
{
    Impl& d = *impl_;
    // A position beyond the indexable duration is refused before any state changes, so reading
    // goes on where it was.
    if (position > d.indexableDuration_)
        return false;
    d.position_ = position;
    d.lowestTrackPosition_ = position;
    d.currentTrack_ = 0;
    d.newRound_ = true;
    bool ok = true;
    // A failure on one track does not stop the loop: the remaining tracks are still positioned,
    // and false only reports that at least one of them missed.
    for (std::size_t i = 0; i < d.tracks_.size(); ++i)
        if (!d.seekTrackToPosition(i, position, absolute))
            ok = false;
    // The first element's track is sought a second time because the other seeks may have moved a
    // container that it shares with them, as in rewind.
    if (d.firstElementTrack_ < d.tracks_.size() && !d.seekTrackToPosition(d.firstElementTrack_, position, absolute))
        ok = false;
    return ok;
}

Templates::Rational<long long> EssenceReader::getPositionForRandomAccess(Templates::Rational<long long> position,
                                                                         unsigned int track)
{
    Impl& d = *impl_;
    if (track >= d.tracks_.size())
        return position;
    Impl::TrackProperty& tp = *d.tracks_[track];
    long long const e = Impl::trackEditUnitAt(position, tp.editRate);
    if (tp.currentClip == tp.clips.end())
        return position;
    // Only this kind of reader is asked for a precharge number. With any other kind, as with an
    // unknown track or no current clip, the position is returned unchanged.
    BaseElementEssenceReader* reader = dynamic_cast<BaseElementEssenceReader*>(tp.currentClip->second.get());
    if (reader == nullptr)
        return position;
    long long const rel = e - tp.currentClip->first;
    return editUnits2Seconds(Templates::Rational<long long>(rel - reader->getPrechargeNumber(rel)), tp.editRate);
}

void EssenceReader::changeMasterEditRate(Templates::Rational<int> rate)
{
    Impl& d = *impl_;
    Templates::Rational<int> period(1);
    period /= rate;
    // A negative pace would move the master position backwards for ever.
    KAVREL_ENFORCE(rate > 0, Exceptions::InvalidValue, "rate > 0", "Master edit rate non-greater than zero.");
    // The period is the reciprocal of the rate, 1001/30000 for 30000/1001. Tick values and
    // leftover units need no reset here, because getData and advance notice the changed period
    // themselves.
    d.masterEditPeriod_ = period;
    // All clips are told, not just the current ones, since getDataFromTrack later moves on to the
    // others without passing the rate along.
    for (auto& track : d.tracks_)
        for (auto& clip : track->clips)
            clip.second->masterEditRate(rate);
}

void EssenceReader::refreshSource()
{
    Impl& d = *impl_;
    if (d.refresh_ && d.currentTrack_ < d.tracks_.size())
        d.setKnownDurations();
}

void EssenceReader::loadLastPartition()
{
    Impl& d = *impl_;
    std::ostringstream called;
    called << "Load last partition called.";
    d.log(20, called);
    // The search for the last partition exists only in Reader2. With any other reader the
    // durations stay as they are.
    Reader2* reader2 = dynamic_cast<Reader2*>(&d.reader_);
    if (reader2 == nullptr)
    {
        std::ostringstream none;
        none << "No partition loaded.";
        d.log(20, none);
        return;
    }
    Partition* last = reader2->lastPartition(0xF00000);
    if (last == nullptr)
        return;
    std::ostringstream found;
    found << "Found partition.";
    d.log(20, found);
    // Only a footer leads to new durations; a last partition of another kind leaves the known
    // values untouched.
    if (last->partitionPack().partitionKind() != Packs::PartitionPack::FOOTER_PARTITION)
        return;
    std::ostringstream footer;
    footer << "Last partition found is Footer.";
    d.log(20, footer);
    d.setKnownDurations();
    std::ostringstream duration;
    duration << "Updated duration - " << d.duration_.num << ":" << d.duration_.den;
    d.log(20, duration);
    std::ostringstream indexable;
    indexable << "Updated indexable duration - " << d.indexableDuration_.num << ":" << d.indexableDuration_.den;
    d.log(20, indexable);
}

} // namespace MXFIO
} // namespace Kavrel
