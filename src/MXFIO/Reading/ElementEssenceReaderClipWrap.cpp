/*
 * Delivers the whole clip-wrapped packet as a single edit unit and tells by counts how much of it
 * lies before and after the wanted clip. Once deliveredCount_ reaches 1, nextEditUnit gives
 * nothing more until a successful seek sets it back to -1.
 */
#include <Kavrel/MXFIO/Reading/ElementEssenceReaderClipWrap.h>

#include <Kavrel/MXFIO/Reading/ContentStorageReader.h>
#include <Kavrel/MXFIO/Seeking/Seeker.h>

#include "Exceptions/PacketContext.h"

#include <algorithm>

namespace Kavrel
{
namespace MXFIO
{

ElementEssenceReaderClipWrap::ElementEssenceReaderClipWrap(
    unsigned int trackNumber, Templates::Rational<int> const& trackEditRate,
    Templates::Rational<int> const& containerEditRate, Templates::Rational<long long> const& startSeconds,
    Templates::Rational<long long> const& durationSeconds, Metadata::Structural::FileDescriptor* descriptor,
    Seeker& seeker, ContentStorageReader& contentStorageReader, DataIO::RandomAccessDataSource& dataSource,
    long long origin)
    : BaseElementEssenceReader(trackNumber, trackEditRate, containerEditRate, startSeconds, durationSeconds,
                               descriptor, seeker, contentStorageReader, dataSource, origin),
      deliveredCount_(-1)
{
    clipStart_ = startPosition();
}

ElementEssenceReaderClipWrap::~ElementEssenceReaderClipWrap() {}

void ElementEssenceReaderClipWrap::nextEditUnit(unsigned long long maxSkip, EditUnit& editUnit)
{
    editUnit.reset();
    if (deliveredCount_ >= 1)
        return;
    editUnit.packet = searchNextKLV(maxSkip);
    if (!editUnit.packet)
        return;
    // The packet is counted as content package 0, inside inPacket so that a failure is tied to
    // this packet.
    long long const count = Exceptions::inPacket(*editUnit.packet, [&] {
        return elementDurationInContentPackage(0, containerEditRate_, trackEditRate_, seeker_, trackNumber());
    });
    // The counts are unsigned: a clip asking for more than the packet holds
    // gets none before or after, not a wrapped-around count.
    long long before = std::max(0LL, std::min(count, startPosition() + seekTarget_ + origin_));
    long long after = 0;
    // With count 100, start 10, duration 50 and no seek target or origin, before is 10 and after
    // is min(90, 40) = 40. The first bound keeps before and after together within the count.
    // Without a positive duration nothing is counted as after.
    if (duration() > 0)
        after = std::max(0LL, std::min(count - before, count - (startPosition() + duration() + origin_)));
    editUnit.editUnitCount = static_cast<unsigned int>(count);
    editUnit.editUnitsBefore = static_cast<unsigned int>(before);
    editUnit.editUnitsAfter = static_cast<unsigned int>(after);
    editUnit.position = 0;
    // The record's own meaning: some of the packet lies outside the clip,
    // at either end.
    editUnit.partial = before != 0 || after != 0;
    // Adding the seek target makes this a position from the clip's start. In the example above it
    // is 100 - 10 - 40 = 50; after a seek to 5, before is 15 and the sum 100 + 5 - 15 - 40 is
    // again 50.
    deliveredCount_ = count + seekTarget_ - before - after;
}

bool ElementEssenceReaderClipWrap::seek(long long position)
{
    bool done = BaseElementEssenceReader::seek(position);
    // A failed seek leaves the count alone, so a packet already delivered is not handed out again.
    if (done)
        deliveredCount_ = -1;
    return done;
}

bool ElementEssenceReaderClipWrap::seekToRandomAccessPoint(long long position)
{
    bool done = BaseElementEssenceReader::seekToRandomAccessPoint(position);
    if (done)
        deliveredCount_ = -1;
    return done;
}

bool ElementEssenceReaderClipWrap::seekToAbsolutePoint(long long trackEditUnit)
{
    bool done = BaseElementEssenceReader::seekToAbsolutePoint(trackEditUnit);
    if (done)
        deliveredCount_ = -1;
    return done;
}

long long ElementEssenceReaderClipWrap::editUnit() const { return deliveredCount_; }

void ElementEssenceReaderClipWrap::masterEditRate(Templates::Rational<int> const&) {}

} // namespace MXFIO
} // namespace Kavrel
