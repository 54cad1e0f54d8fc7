#ifndef KAVREL_PROTECTED_MXFIO_READING_ESSENCEREADERIMPL_H
#define KAVREL_PROTECTED_MXFIO_READING_ESSENCEREADERIMPL_H

// The state of an essence reader, shared by the file that loads the package
// and the one that paces, reads and seeks.

#include <Kavrel/KLV/Key.h>
#include <Kavrel/MXFIO/Reading/ContentStorageProfile.h>
#include <Kavrel/MXFIO/Reading/ContentStorageReader.h>
#include <Kavrel/MXFIO/Reading/ElementReader.h>
#include <Kavrel/MXFIO/Reading/EssenceReader.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Rational.h>
#include <Kavrel/Templates/SharedPtr.h>
#include <Kavrel/Types/UMID32.h>

#include <Tovrin/Framework/Logger.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{
class ContentStorage;
class GenericPackage;
class SourceClip;
class TimelineTrack;
} // namespace Structural
} // namespace Metadata

namespace MXFIO
{

class EssenceReader::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    typedef Templates::Rational<long long> Seconds;
    /// Clip start on the track (track edit units) to the clip's reader.
    typedef std::map<long long, std::unique_ptr<ElementReader>> ClipTable;

    struct TrackProperty
    {
        KAVREL_ALLOCATION_OPERATORS
    public:
        /// Seconds; -1/1 once the track is finished.
        Seconds position{0, 1};
        /// The sequence duration in track edit units.
        Templates::Rational<long long> duration{0, 1};
        Templates::Rational<int> editRate{0, 1};
        unsigned int trackID = 0;
        /// The package whose essence container holds the track's essence.
        Metadata::Structural::GenericPackage const* package = nullptr;
        ClipTable::iterator currentClip;
        ClipTable clips;
        /// Track edit units delivered but not yet counted as whole master
        /// periods in position(): a unit of 1601 samples in 1601.6-sample
        /// periods still moves the position, and no sample is lost.
        Seconds pendingUnits{0, 1};

        // Kept from one delivery to the next, as most deliveries repeat
        // them: the track edit units in one master period (for the master
        // period it was worked out for), and the seconds of the last count
        // of useful units.
        Templates::Rational<int> periodFor{0, 1};
        Templates::Rational<long long> unitsPerPeriod{0, 1};
        long long lastUnits = 0;
        Seconds lastDuration{0, 1};
        /// The seconds units useful track edit units last.
        Seconds const& durationOf(long long units);

        bool finished() const { return position == Seconds(-1, 1); }
    };

    Impl(Reader& reader, bool walkPartitionsForSize, Templates::SharedPtr<ContentStorageProfile> profile);
    /// Element readers go before the content-storage readers they read
    /// through.
    ~Impl();

    // Package loading.
    void loadPackage(Metadata::Structural::GenericPackage const& package, bool materialMode);
    std::unique_ptr<TrackProperty> loadTrack(Metadata::Structural::TimelineTrack const& track, bool materialMode,
                                             Metadata::Structural::GenericPackage const& package);
    /// The clip's reader, or null; p and t (track edit units) move on past
    /// the clip when it has one.
    std::unique_ptr<ElementReader> getClipFromContainer(ContentStorageReader& container,
                                                        Metadata::Structural::SourceClip const& clip,
                                                        Templates::Rational<int> const& trackEditRate, long long& p,
                                                        Metadata::Structural::TimelineTrack const* track, long long& t);
    ContentStorageReader& getContainer(Metadata::Structural::GenericPackage const& package);
    /// The container already made for the package, or null.
    ContentStorageReader* findContainer(Metadata::Structural::GenericPackage const* package) const;
    bool checkEssenceDataDefinition(Types::UniversalLabel const& label) const;
    /// a's element comes before b's in the content package.
    static bool lessThan(TrackProperty const& a, TrackProperty const& b);
    void setKnownDurations();

    // Reading.
    bool getData(unsigned long long maxSkip, ElementReader::EditUnit& editUnit);
    bool getDataFromTrack(std::size_t index, unsigned long long maxSkip, ElementReader::EditUnit& editUnit);
    void readThroughElementReaders(unsigned long long maxSkip, ElementEditUnit& unit);
    void readPacketByPacket(unsigned long long maxSkip, ElementEditUnit& unit);
    /// Moves position_ on after track index delivered units useful units,
    /// when it is the last unfinished track.
    void advance(std::size_t index, long long units);
    /// One past the index of the last unfinished track; 0 when every track
    /// is finished.
    std::size_t lastUnfinished() const;
    /// After the last unfinished track has finished, the new last one takes
    /// over the position with the whole master periods it has delivered.
    void handOverPosition();
    bool allFinished() const;
    void catchUp(TrackProperty const& track);
    bool seekTrackToPosition(std::size_t index, Seconds const& position, bool absolute);
    /// The track edit unit at a time, truncated toward zero.
    static long long trackEditUnitAt(Seconds const& position, Templates::Rational<int> const& editRate);

    void log(int level, std::ostringstream const& text) const;
    /// The master edit period in seconds: masterEditPeriod_ is in lowest
    /// terms already, so it is taken as it is instead of reduced again at
    /// every step.
    Seconds masterPeriod() const
    {
        Seconds period(0);
        period.num = masterEditPeriod_.num;
        period.den = masterEditPeriod_.den;
        return period;
    }

    Reader& reader_;
    Metadata::Structural::ContentStorage* contentStorage_ = nullptr;
    Metadata::Structural::GenericPackage const* package_ = nullptr;
    bool newRound_ = false;
    std::vector<std::unique_ptr<TrackProperty>> tracks_;
    std::set<unsigned int> dataTracks_;
    std::map<KLV::Key, std::pair<unsigned int, std::size_t>> keyTable_;
    std::size_t currentTrack_ = 0;
    Seconds position_{0, 1};
    Seconds lowestTrackPosition_{0, 1};
    Seconds duration_{0, 1};
    Seconds indexableDuration_{0, 1};
    Templates::Rational<int> masterEditPeriod_{0, 1};
    bool walkPartitionsForSize_;
    bool refresh_ = false;
    std::map<Types::UMID32, std::unique_ptr<ContentStorageReader>> contentStore_;
    unsigned int firstElementTrack_ = 0;
    unsigned int firstElementPosition_ = 0xFFFFFFFFu;
    IndexTableHandlingMode indexTableHandlingMode_ = INDEX_TABLE_HANDLING_MODE_USE_INDEX_TABLES;
    Templates::SharedPtr<ContentStorageProfile> profile_;
    bool streaming_ = false;
    // Its own, named after the reader: one registered with the framework
    // for every reader's address would be kept for ever.
    std::shared_ptr<Tovrin::Framework::GenericLogger::Logger> logger_;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
