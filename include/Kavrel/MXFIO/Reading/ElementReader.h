#ifndef KAVREL_MXFIO_READING_ELEMENTREADER_H
#define KAVREL_MXFIO_READING_ELEMENTREADER_H

#include <Kavrel/Export.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Rational.h>
#include <Kavrel/Types/Rational.h>

#include <memory>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{
class FileDescriptor;
}
} // namespace Metadata

namespace MXFIO
{

/// The reader of one track of one clip: hands out, one edit unit after
/// another, the packets of one essence element between the clip's start and
/// end. It borrows the content-storage reader, seeker and source it reads
/// through, which must outlive it; it owns only the packet it hands out,
/// through the record.
class KAVREL_API ElementReader
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// One delivered edit unit. Every fill first frees the packet and resets
    /// the other fields to: counts 0, partial false, position 0, flags 80h
    /// (random access), closedGOP true.
    struct KAVREL_API EditUnit
    {
        EditUnit();
        /// Frees the packet and puts every field back to its reset value.
        void reset();

        /// The element, its value not yet read; null when nothing was
        /// delivered. The packet reads from the file's own source, so it
        /// stays safe to read or destroy after the reader has moved on or
        /// gone; read it before asking the reader for more, as the source's
        /// position is shared.
        std::unique_ptr<KLV::Packet> packet;
        /// Track edit units the packet holds.
        unsigned int editUnitCount;
        /// How many of them lie before the requested position.
        unsigned int editUnitsBefore;
        /// How many lie after the end of the clip.
        unsigned int editUnitsAfter;
        /// Some of the packet lies outside the requested range.
        bool partial;
        /// The packet's first edit unit relative to the requested position.
        long long position;
        signed char temporalOffset;
        unsigned char flags;
        signed char keyFrameOffset;
        unsigned short temporalReference;
        bool closedGOP;
    };

    virtual ~ElementReader() {}
    /// The track's descriptor, or null.
    virtual Metadata::Structural::FileDescriptor* descriptor() const = 0;
    /// Position of the element within its content package.
    virtual unsigned int elementPosition() const = 0;
    virtual unsigned int trackNumber() const = 0;
    /// The track's edit rate.
    virtual Types::Rational editRate() const = 0;
    /// Clip start in track edit units.
    virtual long long startPosition() const = 0;
    /// Clip length in track edit units, negative when unknown.
    virtual long long duration() const = 0;
    /// The track's pictures are stored in another order than shown.
    virtual bool temporalReordoring() const = 0;
    virtual bool hasFramePrediction() const = 0;
    /// Fills editUnit with the next edit unit; a null packet: there is none.
    virtual void nextEditUnit(unsigned long long maxSkip, EditUnit& editUnit) = 0;
    virtual bool rewind() = 0;
    /// To a displayed position of the clip; false beyond a known duration.
    virtual bool seek(long long position) = 0;
    /// To the random-access point at or before a position of the clip.
    virtual bool seekToRandomAccessPoint(long long position) = 0;
    /// To a track edit unit counted from the track's start.
    virtual bool seekToAbsolutePoint(long long trackEditUnit) = 0;
    /// Position of the edit unit delivered last.
    virtual long long editUnit() const = 0;
    /// Largest size of one edit unit of the element, 0 when unknown.
    virtual unsigned int maximumEditUnitSize() const = 0;
    /// The edit rate at which the client counts its output.
    virtual void masterEditRate(Templates::Rational<int> const& rate) = 0;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
