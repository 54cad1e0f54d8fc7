#ifndef KAVREL_MXFIO_READING_ESSENCEREADER_H
#define KAVREL_MXFIO_READING_ESSENCEREADER_H

#include <Kavrel/Export.h>
#include <Kavrel/MXFIO/Reading/ElementReader.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/Rational.h>
#include <Kavrel/Templates/SharedPtr.h>

#include <vector>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{
class FileDescriptor;
class GenericPackage;
class Preface;
} // namespace Structural
} // namespace Metadata

namespace MXFIO
{

class ContentStorageProfile;
class Reader;
class SystemItemKLVPacketListener;

/// Reads the essence of every essence track of one material or source
/// package, edit unit by edit unit and in step with a master edit rate: a
/// master position moves one master edit period at a time, and each track
/// that lags behind it is read, in element order, until it has caught up.
/// Each call hands out one element of one track with its track ID,
/// descriptor and duration; the reader seeks every track to a time,
/// rewinds, tells random-access positions, and follows a growing file.
///
/// Borrows the reader, the preface and its header metadata (they must
/// outlive it; every reader of the file shares the source's one position).
/// Owns one ContentStorageReader per essence container it uses, made once
/// per package UID, and one ElementReader per clip of a track; shares the
/// profile, which may be null. A track counts when it is a timeline track
/// with a sequence, a duration, an edit rate and an essence data definition
/// (or one the profile declares essence with certainty), and at least one
/// of its clips could be given a reader; clips whose source package has no
/// essence container (a tape package) are passed over.
///
/// Times and positions are exact seconds; -1/1 means unknown. Logs through
/// the logger "kavrel.essencereader_<address>". One thread at a time.
class KAVREL_API EssenceReader
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Any int may be given: reading refuses a value other than the two
    /// with Exceptions::Assertion.
    enum IndexTableHandlingMode : int
    {
        /// Tracks are read through their element readers (the default).
        INDEX_TABLE_HANDLING_MODE_USE_INDEX_TABLES = 0,
        /// The only container is read packet by packet; every delivered
        /// element lasts one edit unit of its track.
        INDEX_TABLE_HANDLING_MODE_IGNORE_INDEX_TABLES = 1
    };

    /// The result of one read.
    struct KAVREL_API ElementEditUnit
    {
        ElementEditUnit();

        /// The track ID of the track read (0 when the track has none).
        unsigned int trackID;
        /// The track's descriptor as its element reader knows it, or null;
        /// borrowed from the header metadata.
        Metadata::Structural::FileDescriptor* descriptor;
        /// Seconds of essence the packet holds for the client (its useful
        /// edit units); 0/1 when they could not be counted.
        Templates::Rational<long long> duration;
        /// The element: a null packet means no more data for now. The next
        /// call of nextElementEditUnit frees the packet, so read its value
        /// before that.
        ElementReader::EditUnit editUnit;
    };

    /// package must be a MaterialPackage or a SourcePackage; firstFlag has
    /// no effect; walkPartitionsForSize goes to every content-storage
    /// reader. profile may be null; its ignoreIndexTables is asked by every
    /// content-storage reader before any index is read, so that a file with
    /// a wrong index is read by walking its elements (and sought only to its
    /// start). A track whose descriptor is of a class the dictionary lacks
    /// is read without descriptor. Reads the metadata, builds the readers
    /// of every clip, orders the tracks by their element's position in the
    /// content package, and rewinds.
    /// Exceptions::Assertion for a package that is not a source package or
    /// metadata without content storage; Exceptions::InvalidValue when no
    /// essence track has an edit rate above 0; Exceptions::InvalidStructure
    /// for a component that is not a source clip; Exceptions::Assertion for
    /// a clip without data definition, of another data definition than its
    /// sequence, without track ID, StartPosition or Duration, a package
    /// without PackageUID or a source package without essence container
    /// data; Exceptions::InvalidElement for an essence track whose edit
    /// rate has denominator 0. Errors of the content-storage and element
    /// readers pass. Nothing is left behind on failure.
    EssenceReader(Reader& reader, Metadata::Structural::Preface const& preface,
                  Metadata::Structural::GenericPackage const& package, bool firstFlag, bool walkPartitionsForSize,
                  Templates::SharedPtr<ContentStorageProfile> profile);
    /// Deletes every element reader and content-storage reader.
    ~EssenceReader();
    EssenceReader(EssenceReader const&) = delete;
    EssenceReader& operator=(EssenceReader const&) = delete;

    Metadata::Structural::GenericPackage const* package() const;
    /// Number of tracks read.
    std::size_t essenceTracks() const;
    /// Their track IDs in track (element) order, not in package order.
    std::vector<unsigned int> essenceTrackIDs() const;
    /// Package duration in seconds; -1/1 when unknown.
    Templates::Rational<long long> duration() const;
    /// The seconds the index tables cover.
    Templates::Rational<long long> indexableDuration() const;
    /// Seconds read so far: grows by whole master periods when the last
    /// track of the round has delivered.
    Templates::Rational<long long> position() const;

    /// False, changing nothing, when more than one container is in use;
    /// else sets the mode and answers true.
    bool indexTableHandlingMode(IndexTableHandlingMode mode);
    /// Registers the listener with every content-storage reader; a second
    /// registration fails there with Exceptions::InvalidState.
    void registerKLVPacketListener(SystemItemKLVPacketListener* listener);
    void unregisterKLVPacketListener();
    /// Replaces the profile and hands it to every content-storage reader.
    void setContentStorageProfile(Templates::SharedPtr<ContentStorageProfile> profile);

    /// Fills unit with the next element, first freeing the packet unit
    /// holds; a null packet: no more data now (the end of a file that is not
    /// growing, or every track finished). maxSkip: the most bytes skipped
    /// before a key. Exceptions::Assertion when a whole round does not move
    /// the master position, and in
    /// INDEX_TABLE_HANDLING_MODE_IGNORE_INDEX_TABLES without exactly one
    /// container. Errors of the element and content-storage readers pass,
    /// leaving the reading state as it was.
    void nextElementEditUnit(unsigned long long maxSkip, ElementEditUnit& unit);
    /// Every track to its random-access point at or before position
    /// (seconds); false, changing nothing, beyond the indexable duration,
    /// and false when some track could not be positioned (all are moved).
    bool seek(Templates::Rational<long long> position);
    /// The same; with absolute true every track goes to exactly the edit
    /// unit at position.
    bool seek(Templates::Rational<long long> position, bool absolute);
    /// Back to the start of every track.
    void rewind();
    /// The position, counted from the start of the track's current clip,
    /// from which decoding of position can start on the track at index
    /// track of the track order (its precharge taken into account); position
    /// itself for a track whose reader tells no precharge.
    Templates::Rational<long long> getPositionForRandomAccess(Templates::Rational<long long> position,
                                                              unsigned int track);
    /// The master pace becomes rate, for every clip reader too.
    /// Exceptions::Assertion for a rate of 0, Exceptions::InvalidValue for
    /// a negative one; nothing changes then.
    void changeMasterEditRate(Templates::Rational<int> rate);
    /// For a file whose durations may still change: re-reads the current
    /// track's container duration and indexable duration.
    /// Exceptions::Assertion when the track has no container.
    void refreshSource();
    /// Looks for the file's last partition (within 15 MiB of its end) through
    /// a footer-locating reader and, once it is the footer, takes the final
    /// durations; a plain reader changes nothing.
    void loadLastPartition();

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
