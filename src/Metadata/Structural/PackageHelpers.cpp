/*
 * Builds timeline tracks and source clips inside a partition's metadata and answers questions
 * about packages: which tracks carry essence, which descriptor belongs to a track, how long a
 * package lasts, where its time code starts and whether its essence is external. The builders
 * attach the new set to its parent last and, on an exception, discard what they made before
 * passing it on. Durations are exact fractions of seconds with overflow checks, from
 * trackBoundsInSeconds up to packageDurationAsTimeCode. Absent data often gives null, false,
 * noDuration or a default TimeCode, but some readers raise on malformed metadata.
 */
#include <Kavrel/Metadata/Structural/PackageHelpers.h>

#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/DataDefinitionULs.h>
#include <Kavrel/Metadata/Structural/EssenceContainerData.h>
#include <Kavrel/Metadata/Structural/FileDescriptor.h>
#include <Kavrel/Metadata/Structural/GenericPictureEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/GenericSoundEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/MultipleDescriptor.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/SourceClip.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Metadata/Structural/TimecodeComponent.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Types/Boolean.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UMID32.h>
#include <Kavrel/Types/UniversalLabel.h>
#include <Kavrel/Utils/GreatestCommonDivider.h>

#include "Exceptions/Raise.h"
#include "Metadata/Structural/DataDefinitionMatch.h"
#include "Metadata/Structural/PackageHelpersImpl.h"

#include <climits>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

namespace Detail
{

// The definition is kept on the track's Sequence, not on the track. A null track, a missing
// sequence and a missing definition all give null, so callers need a single test.
Types::UniversalLabel const* trackDataDefinition(Track const* track)
{
    if (track == nullptr)
        return nullptr;
    Sequence const* sequence = track->sequence();
    return sequence != nullptr ? sequence->dataDefinition() : nullptr;
}

} // namespace Detail

namespace
{

// Seconds as 64-bit fractions, so that tracks with different edit rates compare exactly;
// 1001/30000 has no exact floating-point form.
typedef Templates::Rational<long long> Seconds;

/// Removes a set this module created and that must not stay behind; false
/// when a listener refuses the removal, which leaves the set, so that the
/// caller hears of what went wrong first rather than of the clean-up.
bool discard(PartitionMetadata& metadata, MetadataSet const* set, char const* condition)
{
    // Nothing to remove counts as success: createTimelineTrack passes a null sequence when it
    // failed before making one.
    if (set == nullptr)
        return true;
    Types::UUID const* uid = set->instanceUID();
    KAVREL_ASSERT(uid != nullptr, condition);
    Types::UUID const copy(*uid); // the set, and its value, go with the removal
    // Only BaseException is swallowed. Another type would leave discard and take the place of the
    // exception the caller is about to rethrow.
    try
    {
        metadata.removeMetadataSet(copy);
    }
    catch (Exceptions::BaseException const&)
    {
        return false;
    }
    return true;
}

/// The edit rate of track in lowest terms with a positive denominator, when
/// it has one whose numerator is positive too.
bool positiveEditRate(TimelineTrack const* track, Templates::Rational<int>& rate)
{
    Types::Rational const* editRate = track != nullptr ? track->editRate() : nullptr;
    if (editRate == nullptr || editRate->isUndefined())
        return false;
    rate = editRate->value();
    // rate has been written by now even when the answer is false, so callers may use it only after
    // true.
    return rate.num > 0;
}

/// The track's edit rate rounded up to whole frames a second (30000/1001
/// gives 30), the rate of its time code; 0, no time code, without a positive
/// edit rate and for one above the 255 frames a second a time code can
/// count (audio rates such as 48000/1).
unsigned char roundedFrameRate(TimelineTrack const* track)
{
    Templates::Rational<int> rate(0);
    if (!positiveEditRate(track, rate))
        return 0;
    // Division rounding up: 30000/1001 gives (30000 + 1000) / 1001 = 30, and 25/1 stays 25. The
    // sum is made in 64 bits because two ints could overflow an int.
    long long const rounded = (static_cast<long long>(rate.num) + rate.den - 1) / rate.den;
    // The limit also keeps the cast lossless: 48000 would otherwise wrap to 128 and pass for a
    // real rate.
    return rounded > 255 ? 0 : static_cast<unsigned char>(rounded);
}

// Reports overflow instead of running into undefined behaviour. The builtin stores the wrapped
// value even then, so product counts only after true.
bool multiply(long long a, long long b, long long& product)
{
    return !__builtin_mul_overflow(a, b, &product);
}

// The counterpart of multiply for sums, with the same contract.
bool add(long long a, long long b, long long& sum)
{
    return !__builtin_add_overflow(a, b, &sum);
}

/// a − b exactly, false when it does not fit 64 bits.
bool difference(Seconds const& a, Seconds const& b, Seconds& result)
{
    // Taking out the common factor first keeps the products small. For 1/4 − 1/6, g is 2, left is
    // 1 × 3, right is 1 × 2 and den is 2 × 6, giving 1/12.
    long long const g = Utils::greatestCommonDivider(a.den, b.den);
    long long left = 0;
    long long right = 0;
    long long den = 0;
    long long num = 0;
    if (!multiply(a.num, b.den / g, left) || !multiply(b.num, a.den / g, right) ||
        __builtin_sub_overflow(left, right, &num) || !multiply(a.den / g, b.den, den))
        return false;
    result = Seconds(num, den);
    return true;
}

/// a × b exactly, false when it does not fit 64 bits.
bool product(Seconds const& a, Seconds const& b, Seconds& result)
{
    // Cancelling crosswise before multiplying avoids needless overflow. For 1001/10 × 30000/1001,
    // g1 is 1001 and g2 is 10, which leaves 1 × 3000 over 1 × 1.
    long long const g1 = Utils::greatestCommonDivider(a.num, b.den);
    long long const g2 = Utils::greatestCommonDivider(b.num, a.den);
    long long num = 0;
    long long den = 0;
    if (!multiply(a.num / g1, b.num / g2, num) || !multiply(a.den / g2, b.den / g1, den))
        return false;
    result = Seconds(num, den);
    return true;
}

// With sound false the question is about pictures; essenceULOfTrack has turned away other kinds of
// track before it calls this.
bool isSoundOrPicture(FileDescriptor* descriptor, bool sound)
{
    if (sound)
        return Detail::narrowSet<GenericSoundEssenceDescriptor>(descriptor) != nullptr;
    return Detail::narrowSet<GenericPictureEssenceDescriptor>(descriptor) != nullptr;
}

// Stands for an unknown duration. A measured span cannot equal it, because trackBoundsInSeconds
// refuses negative durations and so no end lies before its start.
Seconds const noDuration(-1, 1);

} // namespace

// Makes a TimelineTrack and its Sequence, fills both and appends the track to package. The append
// comes last, so an earlier failure leaves the package as it was. Both sets live in metadata, and
// from there the handler removes them again.
TimelineTrack* createTimelineTrack(PartitionMetadata& metadata, GenericPackage& package,
                                   Types::UniversalLabel const& dataDefinition, unsigned int trackID,
                                   unsigned int trackNumber, Types::Position origin,
                                   Templates::Rational<int> editRate, long long duration)
{
    TimelineTrack* track = createMetadataSet<TimelineTrack>(metadata, StructuralMetadataKeys::timelineTrack());
    // Declared outside the try block so that the handler can tell whether the sequence was made.
    Sequence* sequence = nullptr;
    try
    {
        // The setters take pointers, so each value needs a named object to point at.
        Types::UInt32 const id(trackID);
        Types::UInt32 const number(trackNumber);
        Types::Rational const rate(editRate);
        track->trackID(&id);
        track->trackNumber(&number);
        track->editRate(&rate);
        track->origin(&origin);
        sequence = createMetadataSet<Sequence>(metadata, StructuralMetadataKeys::sequence());
        // Counted in edit units of editRate. A negative value is accepted and later read as
        // unknown by trackBoundsInSeconds.
        Types::Length const length(duration);
        sequence->dataDefinition(&dataDefinition);
        sequence->duration(&length);
        track->sequence(sequence);
        package.addTrack(package.tracksCount(), track);
    }
    catch (...)
    {
        // Track first, so that nothing refers to the sequence when it goes;
        // a track that has to stay keeps its sequence, rather than a
        // reference to a set that is gone.
        if (discard(metadata, track, "timelineTrack -> instanceUID () != 0"))
            discard(metadata, sequence, "sequence -> instanceUID () != 0");
        throw;
    }
    return track;
}

// Makes a SourceClip and appends it to sequence, with the same clean-up on failure as
// createTimelineTrack. The start position comes in unsigned but is stored signed, hence the range
// check.
SourceClip* addSourceClip(PartitionMetadata& metadata, Sequence* sequence, Types::UniversalLabel const& dataDefinition,
                          unsigned long long startPosition, long long duration)
{
    // Checked before anything is made, so that a refusal leaves nothing.
    KAVREL_ASSERT(sequence != nullptr, "sequence != 0");
    KAVREL_ENFORCE(startPosition <= static_cast<unsigned long long>(LLONG_MAX), Exceptions::InvalidValue,
                   "startPosition <= LLONG_MAX", "Start position does not fit a Position");
    SourceClip* clip = createMetadataSet<SourceClip>(metadata, StructuralMetadataKeys::sourceClip());
    try
    {
        Types::Position const start(static_cast<long long>(startPosition));
        Types::Length const length(duration);
        clip->dataDefinition(&dataDefinition);
        clip->startPosition(&start);
        clip->duration(&length);
        // The clip starts without a source; a caller that has one sets both references on the
        // returned clip.
        clip->sourceTrack(nullptr);
        clip->sourcePackage(nullptr);
        // The present count is the index just past the end: with two components, the clip goes in
        // at index 2.
        sequence->addStructuralComponent(sequence->structuralComponentsCount(), clip);
    }
    catch (...)
    {
        discard(metadata, clip, "sourceClip -> instanceUID () != 0");
        throw;
    }
    return clip;
}

// Picture, audio and data count as essence; a definition that matches none of them, such as that
// of a time code track, does not.
bool isEssenceDataDefinition(Types::UniversalLabel const& dataDefinition)
{
    return Detail::sameDataDefinition(dataDefinition, DataDefinitionULs::picture()) ||
           Detail::sameDataDefinition(dataDefinition, DataDefinitionULs::audio()) ||
           Detail::sameDataDefinition(dataDefinition, DataDefinitionULs::data());
}

// A track whose definition cannot be reached, a null track included, is not an essence track.
bool isEssenceTrack(Track const* track)
{
    Types::UniversalLabel const* dataDefinition = Detail::trackDataDefinition(track);
    return dataDefinition != nullptr && isEssenceDataDefinition(*dataDefinition);
}

// Appends in package order and does not clear the list, so a caller who wants this package's
// tracks alone passes an empty one. Tracks of other types are skipped.
void getAllTimelineTracks(GenericPackage const& package, std::list<TimelineTrack*>& tracks)
{
    unsigned int const count = package.tracksCount();
    for (unsigned int index = 0; index < count; ++index)
    {
        if (TimelineTrack* track = Detail::narrowSet<TimelineTrack>(package.track(index)))
            tracks.push_back(track);
    }
}

// Walks and appends like getAllTimelineTracks, but keeps a track only when isEssenceTrack accepts
// it.
void getAllEssenceTracks(GenericPackage const& package, std::list<TimelineTrack*>& tracks)
{
    unsigned int const count = package.tracksCount();
    for (unsigned int index = 0; index < count; ++index)
    {
        TimelineTrack* track = Detail::narrowSet<TimelineTrack>(package.track(index));
        if (track != nullptr && isEssenceTrack(track))
            tracks.push_back(track);
    }
}

// With several time code tracks the first in package order is the one returned; null when there is
// none.
TimelineTrack* getTimecodeTrack(GenericPackage const& package)
{
    unsigned int const count = package.tracksCount();
    for (unsigned int index = 0; index < count; ++index)
    {
        TimelineTrack* track = Detail::narrowSet<TimelineTrack>(package.track(index));
        if (track != nullptr && isTimeCodeTrack(track))
            return track;
    }
    return nullptr;
}

// Looks for the descriptor of trackID, either the package's own or one inside its
// MultipleDescriptor. The first match wins, and null means that none fits.
FileDescriptor* fileDescriptorForTrack(SourcePackage const& package, unsigned int trackID)
{
    unsigned int const tracks = package.tracksCount();
    GenericDescriptor* descriptor = package.descriptor();
    if (descriptor == nullptr)
        return nullptr;
    auto matches = [tracks, trackID](FileDescriptor const* candidate) {
        if (candidate == nullptr)
            return false;
        Types::UInt32 const* linked = candidate->linkedTrack();
        // A link decides alone. Without one, the descriptor fits only a package with a single
        // track; time code tracks are counted too, so one picture and one time code track already
        // make 2.
        return linked != nullptr ? linked->value() == trackID : tracks == 1;
    };
    // Tested before the plain FileDescriptor: MultipleDescriptor derives from that class, and the
    // group itself would otherwise be matched against the track.
    if (MultipleDescriptor* multiple = Detail::narrowSet<MultipleDescriptor>(descriptor))
    {
        unsigned int const count = multiple->subDescriptorsCount();
        for (unsigned int index = 0; index < count; ++index)
        {
            FileDescriptor* sub = multiple->subDescriptor(index);
            if (matches(sub))
                return sub;
        }
        return nullptr;
    }
    FileDescriptor* file = Detail::narrowSet<FileDescriptor>(descriptor);
    return matches(file) ? file : nullptr;
}

// Returns the essence container label for track. A descriptor linked to the track comes first;
// failing that, a sound or picture track takes the only descriptor of its kind, and null is the
// answer when that is missing or ambiguous.
Types::UniversalLabel const* essenceULOfTrack(SourcePackage const& package, TimelineTrack const* track)
{
    Types::UInt32 const* trackID = track != nullptr ? track->trackID() : nullptr;
    if (trackID == nullptr)
        return nullptr;
    // A descriptor found here settles the answer, even if it has no essence container; the search
    // by kind is not tried then.
    if (FileDescriptor* linked = fileDescriptorForTrack(package, trackID->value()))
        return linked->essenceContainer();

    // No descriptor names the track: the one of its kind, when there is one.
    Types::UniversalLabel const* dataDefinition = Detail::trackDataDefinition(track);
    if (dataDefinition == nullptr)
        return nullptr;
    bool const sound = Detail::sameDataDefinition(*dataDefinition, DataDefinitionULs::audio());
    // Data tracks end here, as isSoundOrPicture tells only two kinds apart.
    if (!sound && !Detail::sameDataDefinition(*dataDefinition, DataDefinitionULs::picture()))
        return nullptr;
    FileDescriptor* descriptor = Detail::narrowSet<FileDescriptor>(package.descriptor());
    if (descriptor == nullptr)
        return nullptr;
    if (MultipleDescriptor* multiple = Detail::narrowSet<MultipleDescriptor>(descriptor))
    {
        FileDescriptor* found = nullptr;
        unsigned int const count = multiple->subDescriptorsCount();
        for (unsigned int index = 0; index < count; ++index)
        {
            FileDescriptor* sub = multiple->subDescriptor(index);
            if (sub == nullptr || !isSoundOrPicture(sub, sound))
                continue;
            if (found != nullptr)
                return nullptr; // two of the kind: which one is the track's is not said
            found = sub;
        }
        return found != nullptr ? found->essenceContainer() : nullptr;
    }
    // A lone descriptor of the wrong kind gives null, so a sound track does not receive the label
    // of a picture descriptor.
    return isSoundOrPicture(descriptor, sound) ? descriptor->essenceContainer() : nullptr;
}

// The start is the origin and the end is origin plus duration, both turned into seconds: at 25/1,
// origin 50 and duration 100 give 2 and 6. Both outputs are written only when the answer is true.
bool trackBoundsInSeconds(TimelineTrack const* track, Seconds& start, Seconds& end)
{
    if (track == nullptr)
        return false;
    Sequence const* sequence = track->sequence();
    Types::Length const* duration = sequence != nullptr ? sequence->duration() : nullptr;
    Types::Position const* origin = track->origin();
    Templates::Rational<int> rate(0);
    // A negative Duration is the "unknown" of a file still being written
    // (-1), not a span: there are no bounds to give.
    if (duration == nullptr || duration->value() < 0 || origin == nullptr || !positiveEditRate(track, rate))
        return false;
    // Seconds = edit units × den / num, computed in 64 bits only when the
    // products fit: a position from a file may be anything.
    long long const first = origin->value();
    long long last = 0;
    long long firstScaled = 0;
    long long lastScaled = 0;
    if (!add(first, duration->value(), last) || !multiply(first, rate.den, firstScaled) ||
        !multiply(last, rate.den, lastScaled))
        return false;
    // positiveEditRate has made sure that this denominator is above zero. At 30000/1001, 30 edit
    // units become 30030/30000, or 1.001 seconds.
    start = Seconds(firstScaled, rate.num);
    end = Seconds(lastScaled, rate.num);
    return true;
}

// Measures from the earliest start to the latest end over the essence tracks, not the longest
// track: 0 to 10 s and 2 to 12 s give 12 s.
Seconds packageDurationInSeconds(GenericPackage const& package)
{
    bool any = false;
    Seconds earliest(LLONG_MAX);
    Seconds latest(LLONG_MIN);
    unsigned int const count = package.tracksCount();
    for (unsigned int index = 0; index < count; ++index)
    {
        TimelineTrack* track = Detail::narrowSet<TimelineTrack>(package.track(index));
        if (track == nullptr || !isEssenceTrack(track))
            continue;
        Seconds start(0);
        Seconds end(0);
        // One essence track without bounds makes the whole duration unknown; skipping it could
        // give a span that is too short.
        if (!trackBoundsInSeconds(track, start, end))
            return noDuration;
        any = true;
        if (start < earliest)
            earliest = start;
        if (latest < end)
            latest = end;
    }
    Seconds span(0);
    // Without an essence track, earliest and latest still hold their starting extremes, and any
    // keeps them from being subtracted.
    if (!any || !difference(latest, earliest, span))
        return noDuration;
    return span;
}

// Reads the flag from the first component of the track's sequence. A null track fails the
// assertion, and each missing link after it raises InvalidFormat. Callers who prefer a default
// test the sequence and component themselves, as startTimecode does.
bool isDropFrame(TimelineTrack const* timecodeTrack)
{
    KAVREL_ASSERT(timecodeTrack != nullptr, "timecodeTrack != 0");
    Sequence const* seq = timecodeTrack->sequence();
    KAVREL_ENFORCE(seq != nullptr, Exceptions::InvalidFormat, "seq != 0", "Timecode track has no sequence");
    unsigned int const count = seq->structuralComponentsCount();
    KAVREL_ENFORCE(count != 0, Exceptions::InvalidFormat, "count != 0", "Timecode track has no timecode components");
    StructuralComponent* component = seq->structuralComponent(0);
    KAVREL_ENFORCE(component != nullptr, Exceptions::InvalidFormat, "component != 0",
                   "Timecode track has no timecode components");
    TimecodeComponent const* tc = Detail::narrowSet<TimecodeComponent>(component);
    KAVREL_ENFORCE(tc != nullptr, Exceptions::InvalidFormat, "tc != 0", "Timecode component has invalid type");
    Types::Boolean const* b = tc->dropFrame();
    KAVREL_ENFORCE(b != nullptr, Exceptions::InvalidFormat, "b != 0",
                   "Timecode component does not have the 'dropFrame' element");
    return b->value();
}

// Gives a default TimeCode when the track, its rate, its sequence or a start position in the first
// component is missing. A component without the dropFrame element still raises, through
// isDropFrame.
Utils::TimeCode startTimecode(GenericPackage const& package)
{
    TimelineTrack* track = getTimecodeTrack(package);
    unsigned char const frameRate = roundedFrameRate(track);
    // A null track gives 0 as well, so track can be dereferenced after this test.
    if (frameRate == 0)
        return Utils::TimeCode();
    Sequence const* sequence = track->sequence();
    if (sequence == nullptr || sequence->structuralComponentsCount() == 0)
        return Utils::TimeCode();
    TimecodeComponent const* component = Detail::narrowSet<TimecodeComponent>(sequence->structuralComponent(0));
    Types::Position const* start = component != nullptr ? component->startTimecode() : nullptr;
    if (start == nullptr)
        return Utils::TimeCode();
    return Utils::TimeCode(frameRate, start->value(), isDropFrame(track));
}

// Counts the package's duration in frames at the time code track's rate, rounded up: 10 s at
// 30000/1001 is 299.7 frames and gives 300.
Utils::TimeCode packageDurationAsTimeCode(GenericPackage const& package)
{
    TimelineTrack* track = getTimecodeTrack(package);
    unsigned char const frameRate = roundedFrameRate(track);
    if (frameRate == 0)
        return Utils::TimeCode();
    Seconds const seconds = packageDurationInSeconds(package);
    // Tested before the multiplication, or the marker would be counted as minus one second.
    if (seconds == noDuration)
        return Utils::TimeCode();
    Templates::Rational<int> rate(0);
    positiveEditRate(track, rate); // there is one: the frame rate is not 0
    // The exact edit rate is used, not the rounded one: 1001 s at 30000/1001 is 30000 frames,
    // while 30 a second would give 30030.
    Seconds frames(0);
    long long rounded = 0;
    if (!product(seconds, Seconds(rate.num, rate.den), frames) || !add(frames.num, frames.den - 1, rounded))
        return Utils::TimeCode();
    // The drop-frame counting comes from the track's first component; a
    // track that begins with a Filler gives none to count the duration in.
    Sequence const* sequence = track->sequence();
    StructuralComponent* first = sequence != nullptr && sequence->structuralComponentsCount() != 0
                                     ? sequence->structuralComponent(0)
                                     : nullptr;
    // A missing or empty sequence passes with first null and is then refused by isDropFrame, as
    // InvalidFormat.
    KAVREL_ENFORCE(first == nullptr || Detail::narrowSet<TimecodeComponent>(first) != nullptr,
                   Exceptions::InvalidValue, "tc != 0",
                   "The package's timecode track does not begin with a timecode component (a Filler or another "
                   "component comes first), so its duration has no drop-frame counting to be given in.");
    return Utils::TimeCode(frameRate, rounded / frames.den, isDropFrame(track));
}

// Essence is external when the descriptor has a locator and the content storage shows no body
// stream for the package.
bool isExternalEssence(PartitionMetadata const& metadata, SourcePackage const& package)
{
    FileDescriptor const* descriptor = Detail::narrowSet<FileDescriptor>(package.descriptor());
    // Packages without a locator are answered before the content storage is read, so its absence
    // raises nothing for them.
    if (descriptor == nullptr || descriptor->locatorsCount() == 0)
        return false;
    ContentStorage const* contentStorage = findPreface(metadata)->contentStorage();
    KAVREL_ENFORCE(contentStorage != nullptr, Exceptions::InvalidFormat, "contentStorage != 0",
                   "Preface has no ContentStorage");
    Types::UMID32 const* uid = package.packageUID();
    KAVREL_ENFORCE(uid != nullptr, Exceptions::InvalidFormat, "package.packageUID () != 0",
                   "Package has no packageUID");
    EssenceContainerData const* data = contentStorage->essenceContainerData(*uid);
    if (data == nullptr)
        return true;
    Types::UInt32 const* bodySID = data->bodySID();
    // An entry means internal essence only with a non-zero bodySID; a missing one counts like 0.
    return bodySID == nullptr || bodySID->value() == 0;
}

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
