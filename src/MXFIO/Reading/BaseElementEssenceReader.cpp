/*
 * Places a reader on one track's element in a container and converts between track edit units,
 * seconds and content packages. A seek checks the range, lets the seeker replace the target when
 * frames are predicted, and ends in contentPackageSeek, which sets the package and track positions
 * together. searchNextKLV then reads on from there, passing over the other tracks' packets. The
 * seeks also set deliveredPosition_, which setDeliveryCounts advances and endOfStream compares
 * with the clip's end.
 */
#include <Kavrel/MXFIO/Reading/BaseElementEssenceReader.h>

#include <Kavrel/MXFIO/Reading/ContentStorageReader.h>
#include <Kavrel/MXFIO/Reading/ContentStorageReaderHelpers.h>
#include <Kavrel/MXFIO/Reading/EssenceUtils.h>
#include <Kavrel/MXFIO/Seeking/Seeker.h>
#include <Kavrel/Metadata/Structural/FileDescriptor.h>
#include <Kavrel/Metadata/Structural/GenericPictureEssenceDescriptor.h>
#include <Kavrel/Types/UInt32.h>

#include "Exceptions/Raise.h"
#include "MXFIO/Reading/ElementTime.h"

#include <algorithm>

namespace Kavrel
{
namespace MXFIO
{

using namespace ElementTime;

namespace
{

// Byte 13 is the element count; the low bits of bytes 8 and 9 vary with the
// registry version and the item's kind, none of which changes the element.
unsigned char const elementKeyMask[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                          0xFC, 0xF8, 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF};

} // namespace

// The exclusive-or leaves the bits that differ and the mask keeps those that matter. In byte 8,
// 0x01 against 0x02 differs by 0x03, which 0xFC clears, so the keys match; 0x01 against 0x05
// leaves 0x04 and they do not.
bool compareIgnore2ndTrackNumberByte(KLV::Key const& a, KLV::Key const& b)
{
    unsigned char const* x = a.rawBuffer();
    unsigned char const* y = b.rawBuffer();
    for (int i = 0; i < 16; ++i)
        if (((x[i] ^ y[i]) & elementKeyMask[i]) != 0)
            return false;
    return true;
}

// Counts the track edit units in one package as the distance between its two rounded boundaries.
// With no table offsets, package 1 at 30000/1001 runs from sample 1601.6 to 3203.2 at 48000 Hz,
// which gives 3203 - 1602 = 1601.
long long elementDurationInContentPackage(long long contentPackage, Templates::Rational<int> const& containerEditRate,
                                          Templates::Rational<int> const& trackEditRate, Seeker& seeker,
                                          unsigned int trackNumber)
{
    // Each boundary takes the table offset of its own package, so the end computed for one package
    // is the start computed for the next.
    Span startSeconds = plus(editUnits2Seconds(Span(contentPackage), containerEditRate),
                             seeker.posTableValue(contentPackage, trackNumber));
    Span endSeconds = plus(editUnits2Seconds(Span(contentPackage + 1), containerEditRate),
                           seeker.posTableValue(contentPackage + 1, trackNumber));
    // The table offsets could put the end before the start, and the count returned below would
    // then be negative.
    KAVREL_ASSERT(endSeconds >= startSeconds, "endSeconds >= startSeconds");
    // Both boundaries are rounded, not the difference, so that packages of
    // a rate that does not divide the track's add up exactly (1602, 1601,
    // 1602, 1601, 1602 samples at 30000/1001).
    return roundHalfUp(times(endSeconds, trackEditRate)) - roundHalfUp(times(startSeconds, trackEditRate));
}

// elementPosition_ is looked up with elementKey_, so the class has to declare elementKey_ first:
// members are initialised in declaration order. lastTrackPosition_ starts one below
// trackPosition_, the same relation contentPackageSeek leaves behind.
BaseElementEssenceReader::BaseElementEssenceReader(
    unsigned int trackNumber, Templates::Rational<int> const& trackEditRate,
    Templates::Rational<int> const& containerEditRate, Templates::Rational<long long> const& startSeconds,
    Templates::Rational<long long> const& durationSeconds, Metadata::Structural::FileDescriptor* descriptor,
    Seeker& seeker, ContentStorageReader& contentStorageReader, DataIO::RandomAccessDataSource& dataSource,
    long long origin)
    : dataSource_(dataSource), descriptor_(descriptor), maximumEditUnitSize_(0),
      elementKey_(trackNumber2Key(Types::UInt32(trackNumber))), trackNumber_(trackNumber),
      startSeconds_(startSeconds), durationSeconds_(durationSeconds), clipStart_(0),
      contentStorageReader_(contentStorageReader), seeker_(seeker), contentPackagePosition_(0),
      elementPosition_(seeker.elementIndexForTrack(elementKey_, false)), lastTrackPosition_(-1), trackPosition_(0),
      containerEditRate_(containerEditRate), trackEditRate_(trackEditRate), currentDisplayOffset_(0),
      seekTarget_(0), origin_(origin), deliveredPosition_(0), keptStart_(), keptDuration_(),
      classifiedDescriptor_(nullptr), pictureDescriptor_(false)
{
}

BaseElementEssenceReader::~BaseElementEssenceReader() {}

Metadata::Structural::FileDescriptor* BaseElementEssenceReader::descriptor() const { return descriptor_; }

unsigned int BaseElementEssenceReader::elementPosition() const { return elementPosition_; }

unsigned int BaseElementEssenceReader::trackNumber() const { return trackNumber_; }

Types::Rational BaseElementEssenceReader::editRate() const { return Types::Rational(trackEditRate_); }

// Keeps the last conversion, since the clip's start and duration are asked for at each delivered
// edit unit. The kept value counts only for the same seconds and the same track rate, both
// compared by numerator and denominator; a change in either makes it compute again.
long long BaseElementEssenceReader::keptTrackEditUnit(KeptEditUnit& kept,
                                                     Templates::Rational<long long> const& seconds) const
{
    if (!kept.valid || kept.seconds.num != seconds.num || kept.seconds.den != seconds.den ||
        kept.rate.num != trackEditRate_.num || kept.rate.den != trackEditRate_.den)
    {
        // Cleared before the conversion, so an exception on the way leaves an entry that the next
        // call recomputes.
        kept.valid = false;
        kept.editUnit = trackEditUnit(seconds);
        kept.seconds = seconds;
        kept.rate = trackEditRate_;
        kept.valid = true;
    }
    return kept.editUnit;
}

long long BaseElementEssenceReader::startPosition() const { return keptTrackEditUnit(keptStart_, startSeconds_); }

// A negative result stands for an unknown length: the seeks then apply no upper limit and
// endOfStream does not report an end.
long long BaseElementEssenceReader::duration() const { return keptTrackEditUnit(keptDuration_, durationSeconds_); }

bool BaseElementEssenceReader::temporalReordoring() const { return seeker_.temporalReordering(trackNumber_); }

// Temporal reordering settles the answer at once. Otherwise it takes both a picture descriptor and
// an index with prediction information, and the index is asked anew on each call.
bool BaseElementEssenceReader::hasFramePrediction() const
{
    if (temporalReordoring())
        return true;
    // The cast's result is kept for the descriptor it was made for and is made again only when the
    // pointer changes. A null descriptor takes this path each time and yields false.
    if (classifiedDescriptor_ != descriptor_ || descriptor_ == nullptr)
    {
        pictureDescriptor_ = dynamic_cast<Metadata::Structural::GenericPictureEssenceDescriptor*>(descriptor_) != nullptr;
        classifiedDescriptor_ = descriptor_;
    }
    return pictureDescriptor_ && seeker_.containsFramePredictionInformation();
}

// Position 0 is relative to the origin, so this goes to the origin's edit unit, or to the random
// access point the seeker gives for it.
bool BaseElementEssenceReader::rewind() { return seekToRandomAccessPoint(0); }

namespace
{

/// Whether a position asked for, with the origin and clip start added to
/// it, is one the track's and the container's edit rates can count: no
/// edit unit lies beyond.
bool reachable(long long position, long long origin, long long clipStart, Templates::Rational<int> const& trackRate,
               Templates::Rational<int> const& containerRate)
{
    // Starts at 1 to cover the edit unit at the position itself. Magnitudes are added, so opposite
    // signs do not cancel: position -5 with origin 5 gives 11. An overflowing sum counts as
    // unreachable.
    unsigned long long extent = 1;
    return !__builtin_add_overflow(extent, magnitude(position), &extent) &&
           !__builtin_add_overflow(extent, magnitude(origin), &extent) &&
           !__builtin_add_overflow(extent, magnitude(clipStart), &extent) &&
           countable(extent, {trackRate, containerRate});
}

} // namespace

// Goes to a position counted from the clip's start. The two early refusals leave the reader's
// position as it was.
bool BaseElementEssenceReader::seek(long long position)
{
    // A position equal to the duration is accepted and places the reader at the end; only one
    // beyond it is refused.
    if (duration() >= 0 && position > duration())
        return false;
    if (!reachable(position, origin_, clipStart_, trackEditRate_, containerEditRate_))
        return false;
    // Start and position are added as seconds and cut to a whole edit unit once, so a start that
    // falls between edit units is not cut separately.
    long long target =
        trackEditUnit(plus(startSeconds_, editUnits2Seconds(Span(position + origin_), trackEditRate_)));
    // Recorded before the seeker may replace the target: setDeliveryCounts measures from the
    // position asked for, not from where reading begins.
    seekTarget_ = deliveredPosition_ = target - clipStart_;
    if (hasFramePrediction())
    {
        long long stored = target;
        if (seeker_.seekPosition(position + origin_ + clipStart_, stored))
            target = stored;
    }
    return seekToContentStoragePosition(editUnits2Seconds(Span(target), trackEditRate_));
}

// Starts reading where decoding can begin. When the seeker finds no random access point, the
// target itself is used.
bool BaseElementEssenceReader::seekToRandomAccessPoint(long long position)
{
    if (duration() >= 0 && position > duration())
        return false;
    if (!reachable(position, origin_, clipStart_, trackEditRate_, containerEditRate_))
        return false;
    // Keeps the wanted position while reading may begin earlier. With target 10 and random access
    // at 7, the first edit unit delivered gets position -3 and is marked as lying before the
    // target.
    seekTarget_ = deliveredPosition_ = position + origin_;
    long long target = position + origin_ + clipStart_;
    if (hasFramePrediction())
    {
        long long randomAccess = target;
        if (seeker_.seekToRandomAccessPosition(target, randomAccess))
            target = randomAccess;
    }
    return seekToContentStoragePosition(editUnits2Seconds(Span(target), trackEditRate_));
}

// Takes a track edit unit as it stands: no origin is added and no duration is checked. seekTarget_
// keeps the value of the last relative seek.
bool BaseElementEssenceReader::seekToAbsolutePoint(long long trackEditUnit)
{
    if (!reachable(trackEditUnit, 0, clipStart_, trackEditRate_, containerEditRate_))
        return false;
    deliveredPosition_ = trackEditUnit - clipStart_;
    return seekToContentStoragePosition(editUnits2Seconds(Span(trackEditUnit), trackEditRate_));
}

long long BaseElementEssenceReader::editUnit() const
{
    // Only a display offset asks whether frames are predicted: the question
    // goes to the index at every delivered edit unit otherwise.
    if (currentDisplayOffset_ != 0 && !hasFramePrediction())
        KAVREL_ASSERT(currentDisplayOffset_ == 0, "currentDisplayOffset_ == 0");
    // Counts from the clip's start. Right after a seek to the clip's first edit unit this gives
    // -1, because lastTrackPosition_ is then one below trackPosition_.
    return currentDisplayOffset_ + lastTrackPosition_ - startPosition();
}

unsigned int BaseElementEssenceReader::maximumEditUnitSize() const { return maximumEditUnitSize_; }

// Tries to reach this track's element directly and falls back to the start of the package.
bool BaseElementEssenceReader::contentPackageSeek(long long contentPackage)
{
    bool reached = contentStorageReader_.fineSeek(contentPackage, trackNumber()) ||
                   contentStorageReader_.seek(contentPackage);
    // After a failed seek the package is taken from the storage reader, so that the positions here
    // still agree with the one it holds.
    contentPackagePosition_ =
        reached ? contentPackage : static_cast<long long>(contentStorageReader_.editUnit());
    trackPosition_ = alignedTrackEditUnit(contentPackagePosition_);
    lastTrackPosition_ = trackPosition_ - 1;
    return reached;
}

// Finds the package holding a time in two passes, because the table offset to subtract depends on
// the package: a first estimate without the offset chooses the table entry, and the second applies
// it.
long long BaseElementEssenceReader::contentPackageEditUnit(Templates::Rational<long long> const& seconds) const
{
    long long n = trunc(seconds2EditUnits(seconds, containerEditRate_));
    long long contentPackage =
        trunc(seconds2EditUnits(minus(seconds, seeker_.posTableValue(n, trackNumber_)), containerEditRate_));
    // Packages begin at rounded track edit units (as the sequential read
    // counts them), so the track edit unit at seconds may already be the
    // first of the next package: sample 3203 at 48000 Hz opens package 2 of
    // 30000/1001, though 3203/48000 s falls just before its exact start.
    if (contentPackage >= 0 && !(seconds < Span(0)) &&
        alignedTrackEditUnit(contentPackage + 1) <= trackEditUnit(seconds))
        ++contentPackage;
    return contentPackage;
}

// Gives the first track edit unit of a package. Package 1 of 30000/1001 begins at 1601.6 samples
// of 48000 Hz, hence at 1602.
long long BaseElementEssenceReader::alignedTrackEditUnit(long long contentPackage) const
{
    // Rounded as elementDurationInContentPackage rounds a package's
    // boundaries, so that every package starts where the one before ends.
    Span seconds = plus(editUnits2Seconds(Span(contentPackage), containerEditRate_),
                        seeker_.posTableValue(contentPackage, trackNumber_));
    return roundHalfUp(times(seconds, trackEditRate_));
}

// Returns the next packet of this reader's element, or null at the container's end. maxSkip
// applies afresh to each packet tried, not to the whole search.
std::unique_ptr<KLV::Packet> BaseElementEssenceReader::searchNextKLV(unsigned long long maxSkip)
{
    for (;;)
    {
        std::unique_ptr<KLV::Packet> packet = contentStorageReader_.nextKLV(maxSkip);
        if (!packet || compareIgnore2ndTrackNumberByte(packet->key(), elementKey_))
            return packet;
        // Goes through the storage reader rather than being dropped here, so that a registered
        // system item listener still receives its packets.
        contentStorageReader_.discardKLVPacket(std::move(packet));
    }
}

long long BaseElementEssenceReader::trackEditUnit(Templates::Rational<long long> const& seconds) const
{
    return trunc(seconds2EditUnits(seconds, trackEditRate_));
}

bool BaseElementEssenceReader::seekToContentStoragePosition(Templates::Rational<long long> const& seconds)
{
    return contentPackageSeek(contentPackageEditUnit(seconds));
}

void BaseElementEssenceReader::updateTrackPosition() { trackPosition_ = alignedTrackEditUnit(contentPackagePosition_); }

// The track position is worked out anew from the package number instead of adding a length, so
// rounding does not build up over many packages.
void BaseElementEssenceReader::incrementContentPackagePosition()
{
    ++contentPackagePosition_;
    updateTrackPosition();
}

// deliveredPosition_ includes the origin, so the end does too: with origin 2 and duration 10, the
// stream ends when it reaches 12.
bool BaseElementEssenceReader::endOfStream() const
{
    long long const clipDuration = duration();
    return clipDuration >= 0 && deliveredPosition_ >= clipDuration + origin_;
}

void BaseElementEssenceReader::calculateMaximumEditUnitSize()
{
    long long n = ElementTime::ceil(
        editUnitsConverter(Span(duration() - startPosition()), containerEditRate_, trackEditRate_));
    maximumEditUnitSize_ = seeker_.maximumEditUnitSize(trackNumber_, n);
}

// Tells how many edit units must be read ahead of a position before it can be decoded: position 10
// with random access at 7 gives 3. Zero also covers a position for which the seeker finds no
// random access point.
long long BaseElementEssenceReader::getPrechargeNumber(long long position) const
{
    if (!hasFramePrediction())
        return 0;
    long long randomAccess = position;
    if (!seeker_.seekToRandomAccessPosition(position, randomAccess))
        return 0;
    return position - randomAccess;
}

// Marks which edit units of a delivered group lie outside what was asked for. With 5 units from 8,
// target 10 and clip end 12, two lie before and one after, and deliveredPosition_ moves on by 2.
// The caller sets editUnitCount beforehand and leaves both outside counts at zero, since they are
// written only when something is cut.
void BaseElementEssenceReader::setDeliveryCounts(EditUnit& editUnit)
{
    long long count = editUnit.editUnitCount;
    long long delivered = this->editUnit();
    editUnit.position = delivered - seekTarget_;
    if (editUnit.position < 0)
    {
        editUnit.partial = true;
        // Limited to the group's size, because a group may lie wholly before the target.
        editUnit.editUnitsBefore = static_cast<unsigned int>(std::min(count, -editUnit.position));
    }
    long long const clipDuration = duration();
    long long clipEnd = clipDuration + origin_;
    // An unknown or zero duration cuts nothing at the end.
    if (clipDuration > 0 && delivered + count > clipEnd)
    {
        editUnit.partial = true;
        editUnit.editUnitsAfter = static_cast<unsigned int>(std::min(count, delivered + count - clipEnd));
    }
    deliveredPosition_ += count - editUnit.editUnitsBefore - editUnit.editUnitsAfter;
}

} // namespace MXFIO
} // namespace Kavrel
