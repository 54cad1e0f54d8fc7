/*
 * Delivers a track's essence one content package at a time. nextEditUnit makes sure the
 * content-storage reader, which other tracks move as well, stands before this track's element,
 * then finds the KLV, fills in its counts and flags and steps to the next package. The place
 * reached after each read is kept for going on later without an index, and a seek through
 * contentPackageSeek voids it.
 */
#include <Kavrel/MXFIO/Reading/ElementEssenceReader.h>

#include <Kavrel/MXFIO/Reading/ContentStorageReader.h>
#include <Kavrel/MXFIO/Seeking/Seeker.h>

#include "Exceptions/PacketContext.h"
#include "Exceptions/Raise.h"

namespace Kavrel
{
namespace MXFIO
{

ElementEssenceReader::ElementEssenceReader(unsigned int trackNumber, Templates::Rational<int> const& trackEditRate,
                                           Templates::Rational<int> const& containerEditRate,
                                           Templates::Rational<long long> const& startSeconds,
                                           Templates::Rational<long long> const& durationSeconds,
                                           Metadata::Structural::FileDescriptor* descriptor, Seeker& seeker,
                                           ContentStorageReader& contentStorageReader,
                                           DataIO::RandomAccessDataSource& dataSource, long long origin)
    : BaseElementEssenceReader(trackNumber, trackEditRate, containerEditRate, startSeconds, durationSeconds,
                               descriptor, seeker, contentStorageReader, dataSource, origin)
{
    // The start time goes through its content package before it becomes a track edit unit, so
    // clipStart_ may differ from the exact start asked for.
    clipStart_ = alignedTrackEditUnit(contentPackageEditUnit(startSeconds_));
    rewind();
    calculateMaximumEditUnitSize();
}

ElementEssenceReader::~ElementEssenceReader() {}

// The rate has no effect: an edit unit here is what one content package holds.
void ElementEssenceReader::masterEditRate(Templates::Rational<int> const&) {}

long long ElementEssenceReader::currentContentPackageEditUnit() const
{
    long long editUnit = static_cast<long long>(contentStorageReader_.editUnit());
    // With index 0 the reader stands at the start of a package and its count is that package.
    // Further in, the count is one ahead: a count of 5 with index 2 means package 4.
    if (contentStorageReader_.nextElementIndex() == 0)
        return editUnit;
    KAVREL_ASSERT(editUnit > 0, "editUnit > 0");
    return editUnit - 1;
}

void ElementEssenceReader::nextEditUnit(unsigned long long maxSkip, EditUnit& editUnit)
{
    editUnit.reset();
    if (endOfStream())
        return;
    // Reading on needs no seek while the content-storage reader stands in
    // this package before this element.
    bool inPlace = contentPackagePosition_ == currentContentPackageEditUnit() &&
                   contentStorageReader_.nextElementIndex() <= elementPosition_;
    // The same package is not enough: for element 2, a next index of 3 is already past it.
    if (!inPlace)
    {
        // Another track moved the content-storage reader. Without an index
        // a seek lands where the average edit unit puts it, which need not
        // be this package (a package of 1601 samples is smaller): the next
        // element of the track is the first after its last one.
        if (resumeContentPackage_ == contentPackagePosition_ && !seeker_.containsIndexInformation())
            contentStorageReader_.resume(resumePlace_);
        else if (!contentPackageSeek(contentPackagePosition_))
            return;
    }
    editUnit.packet = searchNextKLV(maxSkip);
    if (!editUnit.packet)
        return;
    Exceptions::inPacket(*editUnit.packet, [&] {
        lastTrackPosition_ = trackPosition_;
        // The flags are worked out from the current package and track position, so this must come
        // before the increment.
        setEditUnitFlags(editUnit);
        incrementContentPackagePosition();
    });
    // Taken after the increment, so the saved place belongs to the package the next call will ask
    // for.
    resumePlace_ = contentStorageReader_.place();
    resumeContentPackage_ = contentPackagePosition_;
}

bool ElementEssenceReader::contentPackageSeek(long long contentPackage)
{
    // Cleared before the seek, so that even a failed one leaves no old place to resume from.
    resumeContentPackage_ = -1;
    return BaseElementEssenceReader::contentPackageSeek(contentPackage);
}

void ElementEssenceReader::setEditUnitFlags(EditUnit& editUnit)
{
    editUnit.editUnitCount = static_cast<unsigned int>(elementDurationInContentPackage(
        contentPackagePosition_, containerEditRate_, trackEditRate_, seeker_, trackNumber()));
    // If the index has no data for this position, the edit unit keeps its count but the delivery
    // counts are not set.
    if (hasFramePrediction() &&
        !seeker_.fillEditUnitData(trackPosition_, editUnit.temporalOffset, editUnit.flags, editUnit.keyFrameOffset,
                                  currentDisplayOffset_, editUnit.temporalReference, editUnit.closedGOP))
        return;
    setDeliveryCounts(editUnit);
}

} // namespace MXFIO
} // namespace Kavrel
