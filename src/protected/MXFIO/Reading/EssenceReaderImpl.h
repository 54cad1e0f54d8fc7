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

/// Seconds that count whole ticks of 1/rate s while they can: a position
/// stepped by a master period or by a unit's duration at every delivered
/// edit unit then adds and compares integers instead of reducing a fraction
/// by a greatest common divisor each time. Exact either way: a step that is
/// no whole number of ticks, or a count that would overflow, goes on as the
/// fraction.
class CountedSeconds
{
public:
    typedef Templates::Rational<long long> Seconds;

    CountedSeconds(Seconds const& s = Seconds(0)) : exact_(s) {}
    CountedSeconds& operator=(Seconds const& s)
    {
        exact_ = s;
        rate_ = 0;
        return *this;
    }
    /// The value in lowest terms.
    Seconds value() const { return rate_ == 0 ? exact_ : Seconds(ticks_, rate_); }
    operator Seconds() const { return value(); }

    /// Adds ticks ticks of 1/rate s (rate > 0) when the value counts in
    /// them and the sum fits; false, changing nothing, otherwise.
    bool addTicks(long long ticks, long long rate)
    {
        if (rate_ != rate)
            countIn(rate);
        long long sum = 0;
        if (rate_ != rate || __builtin_add_overflow(ticks_, ticks, &sum))
            return false;
        ticks_ = sum;
        return true;
    }
    /// Adds step, which is ticks ticks of 1/rate s; rate 0: no whole count.
    void add(Seconds const& step, long long ticks, long long rate)
    {
        if (rate <= 0 || !addTicks(ticks, rate))
            *this += step;
    }
    CountedSeconds& operator+=(Seconds const& step)
    {
        exact_ = value();
        rate_ = 0;
        exact_ += step;
        return *this;
    }

    bool operator<(CountedSeconds const& other) const
    {
        if (rate_ != 0 && rate_ == other.rate_)
            return ticks_ < other.ticks_;
        return value() < other.value();
    }
    bool operator==(CountedSeconds const& other) const
    {
        if (rate_ != 0 && rate_ == other.rate_)
            return ticks_ == other.ticks_;
        return value() == other.value();
    }
    bool operator<(Seconds const& s) const { return compare(s) < 0; }
    bool operator>(Seconds const& s) const { return compare(s) > 0; }
    bool operator==(Seconds const& s) const { return rate_ == 0 ? exact_ == s : compare(s) == 0; }
    /// The value is num / den, in lowest terms with den > 0.
    bool is(long long num, long long den) const
    {
        if (rate_ == 0)
            return exact_.num == num && exact_.den == den;
        long long a = 0;
        long long b = 0;
        if (!__builtin_mul_overflow(ticks_, den, &a) && !__builtin_mul_overflow(num, rate_, &b))
            return a == b;
        Seconds const v = value();
        return v.num == num && v.den == den;
    }

private:
    /// Counts the value in ticks of 1/rate s when it is a whole number of
    /// them.
    void countIn(long long rate)
    {
        Seconds const v = value();
        long long ticks = 0;
        if (rate % v.den == 0 && !__builtin_mul_overflow(v.num, rate / v.den, &ticks))
        {
            ticks_ = ticks;
            rate_ = rate;
        }
        else
        {
            exact_ = v;
            rate_ = 0;
        }
    }
    /// -1, 0, 1 as the value is below, at or above s.
    int compare(Seconds const& s) const
    {
        long long a = 0;
        long long b = 0;
        if (rate_ != 0 && !__builtin_mul_overflow(ticks_, s.den, &a) && !__builtin_mul_overflow(s.num, rate_, &b))
            return a < b ? -1 : a > b ? 1 : 0;
        Seconds const v = value();
        return v < s ? -1 : v == s ? 0 : 1;
    }

    Seconds exact_;
    long long ticks_ = 0;
    /// Ticks per second; 0 while the value is kept as exact_.
    long long rate_ = 0;
};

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
        CountedSeconds position{Seconds(0, 1)};
        /// The sequence duration in track edit units.
        Templates::Rational<long long> duration{0, 1};
        Templates::Rational<int> editRate{0, 1};
        /// The ticks of the reader's tick rate one track edit unit lasts.
        long long unitTicks = 0;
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

        bool finished() const { return position.is(-1, 1); }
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
    CountedSeconds position_{Seconds(0, 1)};
    CountedSeconds lowestTrackPosition_{Seconds(0, 1)};
    /// Ticks per second in which a master period and every track's edit
    /// unit last a whole number of ticks (0: none found), worked out for
    /// masterTicksFor_ and tickTracks_ tracks; the ticks of a master period.
    long long tickRate_ = 0;
    long long periodTicks_ = 0;
    Templates::Rational<int> masterTicksFor_{0, 1};
    std::size_t tickTracks_ = 0;
    void refreshTicks();
    /// Moves a position on by periods master periods.
    void addPeriods(CountedSeconds& position, long long periods) const;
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
