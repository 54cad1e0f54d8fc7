#include <Kavrel/MXFIO/Reading/ElementEssenceReaderClipWrapEmulated.h>

#include <Kavrel/DataIO/RandomAccessDataSource.h>
#include <Kavrel/MXFIO/Reading/ContentStorageReader.h>
#include <Kavrel/MXFIO/Reading/ContentStorageReaderHelpers.h>
#include <Kavrel/MXFIO/Seeking/Seeker.h>

#include "Exceptions/PacketContext.h"
#include "Exceptions/Raise.h"
#include "MXFIO/Reading/ElementTime.h"

#include <climits>

namespace Kavrel
{
namespace MXFIO
{

using namespace ElementTime;

namespace
{

/// value × to / from, exactly.
Span rescale(long long value, Templates::Rational<int> const& to, Templates::Rational<int> const& from)
{
    KAVREL_ASSERT(from.num != 0, "r_num != zero");
    Span r = times(Span(value), to);
    r /= Span(from.num, from.den);
    return r;
}

} // namespace

ElementEssenceReaderClipWrapEmulated::ElementEssenceReaderClipWrapEmulated(
    unsigned int trackNumber, Templates::Rational<int> const& trackEditRate,
    Templates::Rational<int> const& containerEditRate, Templates::Rational<long long> const& startSeconds,
    Templates::Rational<long long> const& durationSeconds, Metadata::Structural::FileDescriptor* descriptor,
    Seeker& seeker, ContentStorageReader& contentStorageReader, DataIO::RandomAccessDataSource& dataSource,
    long long origin)
    : BaseElementEssenceReader(trackNumber, trackEditRate, containerEditRate, startSeconds, durationSeconds,
                               descriptor, seeker, contentStorageReader, dataSource, origin),
      outputEditRate_(trackEditRate), outputPosition_(0), wholeTrackUnitsPerOutput_(0), alignedAsked_{-1, -1},
      alignedFound_{0, 0}, alignedNext_(0), cutFirst_(0), cutNext_(0), known_(false), knownUnit_(0), knownOffset_(0)
{
    refreshOutputScale();
    clipStart_ = startPosition();
    rewind();
    calculateMaximumEditUnitSize();
}

ElementEssenceReaderClipWrapEmulated::~ElementEssenceReaderClipWrapEmulated() {}

void ElementEssenceReaderClipWrapEmulated::masterEditRate(Templates::Rational<int> const& rate)
{
    outputEditRate_ = rate;
    refreshOutputScale();
    // The cuts of an open clip go on from the track position reached,
    // counted in the new pace; the count kept in the old one would cut
    // elsewhere in the clip and deliver samples again.
    if (klv_)
        outputPosition_ = ElementTime::ceil(rescale(trackPosition_, outputEditRate_, trackEditRate_));
}

void ElementEssenceReaderClipWrapEmulated::refreshOutputScale()
{
    alignedAsked_[0] = alignedAsked_[1] = -1;
    wholeTrackUnitsPerOutput_ = 0;
    known_ = false;
    if (trackEditRate_.num > 0 && trackEditRate_.den > 0 && outputEditRate_.num > 0 && outputEditRate_.den > 0)
    {
        long long const numerator = static_cast<long long>(trackEditRate_.num) * outputEditRate_.den;
        long long const denominator = static_cast<long long>(trackEditRate_.den) * outputEditRate_.num;
        if (numerator % denominator == 0)
            wholeTrackUnitsPerOutput_ = numerator / denominator;
    }
}

void ElementEssenceReaderClipWrapEmulated::dropClip()
{
    klv_.reset();
    known_ = false;
}

bool ElementEssenceReaderClipWrapEmulated::seek(long long position)
{
    dropClip();
    return BaseElementEssenceReader::seek(position);
}

bool ElementEssenceReaderClipWrapEmulated::seekToRandomAccessPoint(long long position)
{
    dropClip();
    return BaseElementEssenceReader::seekToRandomAccessPoint(position);
}

bool ElementEssenceReaderClipWrapEmulated::seekToAbsolutePoint(long long trackEditUnit)
{
    dropClip();
    return BaseElementEssenceReader::seekToAbsolutePoint(trackEditUnit);
}

long long
ElementEssenceReaderClipWrapEmulated::contentPackageEditUnit(Templates::Rational<long long> const& seconds) const
{
    long long n = trunc(seconds2EditUnits(seconds, trackEditRate_));
    return trunc(seconds2EditUnits(minus(seconds, seeker_.posTableValue(n, trackNumber_)), trackEditRate_));
}

long long ElementEssenceReaderClipWrapEmulated::alignedTrackEditUnit(long long contentPackage) const
{
    return trunc(seconds2EditUnits(plus(editUnits2Seconds(Span(contentPackage), trackEditRate_),
                                        seeker_.posTableValue(contentPackage, trackNumber_)),
                                   trackEditRate_));
}

bool ElementEssenceReaderClipWrapEmulated::seekToContentStoragePosition(Templates::Rational<long long> const& seconds)
{
    return contentPackageSeek(contentPackageEditUnit(seconds));
}

long long ElementEssenceReaderClipWrapEmulated::outputAlignedEditUnit(unsigned long long outputEditUnit) const
{
    long long const n = static_cast<long long>(outputEditUnit);
    if (n >= 0)
    {
        // A whole number of track edit units per output edit unit needs no
        // rounding: n times it, while that fits.
        long long whole = 0;
        if (wholeTrackUnitsPerOutput_ > 0 && !__builtin_mul_overflow(n, wholeTrackUnitsPerOutput_, &whole))
            return whole;
        if (alignedAsked_[0] == n)
            return alignedFound_[0];
        if (alignedAsked_[1] == n)
            return alignedFound_[1];
    }
    long long const found = alignedEditUnit(n);
    if (n >= 0)
    {
        alignedAsked_[alignedNext_] = n;
        alignedFound_[alignedNext_] = found;
        alignedNext_ ^= 1;
    }
    return found;
}

long long ElementEssenceReaderClipWrapEmulated::alignedEditUnit(long long n) const
{
    // With positive rates the exact quotient is formed in 128 bits, rounded
    // half up as the rational path rounds it.
    if (n >= 0 && trackEditRate_.num > 0 && trackEditRate_.den > 0 && outputEditRate_.num > 0 &&
        outputEditRate_.den > 0)
    {
        __int128 const numerator = static_cast<__int128>(n) * trackEditRate_.num * outputEditRate_.den;
        __int128 const denominator = static_cast<__int128>(trackEditRate_.den) * outputEditRate_.num;
        __int128 const rounded = (2 * numerator + denominator) / (2 * denominator);
        if (rounded <= LLONG_MAX)
            return static_cast<long long>(rounded);
    }
    return roundHalfUp(rescale(n, trackEditRate_, outputEditRate_));
}

bool ElementEssenceReaderClipWrapEmulated::contentPackageSeek(long long contentPackage)
{
    unsigned long long offset = 0;
    if (!seeker_.byteOffsetForElement(contentPackage, trackNumber_, offset) &&
        !seeker_.byteOffsetForEditUnit(contentPackage, offset))
        return false;
    dropClip();
    contentStorageReader_.seek(0);
    contentPackagePosition_ = trackPosition_ = contentPackage;
    lastTrackPosition_ = contentPackage - 1;
    outputPosition_ = ElementTime::ceil(rescale(contentPackage, outputEditRate_, trackEditRate_));
    return true;
}

void ElementEssenceReaderClipWrapEmulated::nextEditUnit(unsigned long long maxSkip, EditUnit& editUnit)
{
    editUnit.reset();
    if (endOfStream())
        return;
    if (!klv_)
    {
        if (!contentPackageSeek(contentPackagePosition_))
            return;
        std::unique_ptr<KLV::Packet> clip = searchNextKLV(maxSkip);
        // Every cut of the clip is found through the index: asked once for
        // the clip, not for every cut.
        if (clip)
        {
            KAVREL_ASSERT(seeker_.containsIndexInformation(), "seeker_.containsIndexInformation ()");
            unsigned long long const header = clip->key().size() + clip->berLength();
            unsigned long long firstOffset = 0;
            unsigned long long const valueStreamOffset =
                seeker_.byteOffsetForEditUnit(0, firstOffset) && firstOffset == header ? header : 0;
            klv_.reset(new Clip{clip->key(), clip->berLength(), clip->length(), clip->keyAbsoluteOffset(),
                                valueStreamOffset});
        }
        // The clip packet itself is given up here: every cut reads from the
        // file's source at its own offset, so none depends on it.
    }
    if (!klv_)
        return;
    // Every cut is a part of the clip's packet: a failure names the clip.
    Exceptions::inPacket(klv_->keyAbsoluteOffset, klv_->key, [&] {
        createRestrictedKLV(editUnit);
        if (!editUnit.packet)
            return;
        lastTrackPosition_ = trackPosition_;
        finalizeEditUnit(editUnit);
        outputPosition_ += 1;
        contentPackagePosition_ = trackPosition_ = cutNext_;
    });
}

void ElementEssenceReaderClipWrapEmulated::createRestrictedKLV(EditUnit& editUnit)
{
    KAVREL_ASSERT(klv_.get() != 0, "klv_.get () != 0");
    unsigned long long end = klv_->length;
    unsigned long long start = 0;
    // The cut's boundaries in track edit units, kept for its count and for
    // the position after it.
    cutFirst_ = outputAlignedEditUnit(outputPosition_);
    cutNext_ = outputAlignedEditUnit(outputPosition_ + 1);
    long long first = cutFirst_;
    long long next = cutNext_;
    Templates::Rational<int> indexRate = seeker_.indexEditRate();
    if (indexRate.num != trackEditRate_.num || indexRate.den != trackEditRate_.den)
    {
        KAVREL_ASSERT(indexRate > outputEditRate_, "seeker_.indexEditRate () > outputEditRate_");
        first = ElementTime::ceil(rescale(first, indexRate, outputEditRate_));
        next = ElementTime::ceil(rescale(next, indexRate, outputEditRate_));
    }
    unsigned long long const origin = klv_->valueStreamOffset;
    // Reading on, a cut begins where the one before ended: the index is
    // asked once per cut, for its end.
    if (known_ && first == knownUnit_)
        start = knownOffset_;
    else if (!seeker_.byteOffsetForEditUnit(first, start))
        return;
    if (start < origin)
        return;
    start -= origin;
    // An index that goes on past the clip (a constant byte count has an
    // offset for every edit unit) ends the clip, not the reader.
    if (start >= klv_->length)
        return;
    bool const nextFound = seeker_.byteOffsetForEditUnit(next, end);
    known_ = nextFound;
    knownUnit_ = next;
    knownOffset_ = end;
    if (!nextFound || end < origin || end - origin > klv_->length)
        end = klv_->length;
    else
        end -= origin;
    KAVREL_ASSERT(end >= start, "editUnitEndBodyOffset >= editUnitStartBodyOffset");
    unsigned long long base = klv_->keyAbsoluteOffset + klv_->key.size() + klv_->berLength;
    if (dataSource_.absoluteOffset() != base + start)
    {
        dataSource_.seek(base + start);
        KAVREL_ASSERT(dataSource_.absoluteOffset() == base + start,
                      "editUnitStartBodyOffset + klvBaseOffset == klv_ -> value ().absoluteOffset ()");
    }
    editUnit.packet.reset(
        new KLV::Packet(klv_->key, klv_->berLength, end - start, dataSource_, klv_->keyAbsoluteOffset));
}

void ElementEssenceReaderClipWrapEmulated::finalizeEditUnit(EditUnit& editUnit)
{
    editUnit.editUnitCount = static_cast<unsigned int>(cutNext_ - cutFirst_);
    if (hasFramePrediction() &&
        !seeker_.fillEditUnitData(trackPosition_, editUnit.temporalOffset, editUnit.flags, editUnit.keyFrameOffset,
                                  currentDisplayOffset_, editUnit.temporalReference, editUnit.closedGOP))
        return;
    setEditUnitFlags(editUnit);
}

void ElementEssenceReaderClipWrapEmulated::setEditUnitFlags(EditUnit& editUnit) { setDeliveryCounts(editUnit); }

} // namespace MXFIO
} // namespace Kavrel
