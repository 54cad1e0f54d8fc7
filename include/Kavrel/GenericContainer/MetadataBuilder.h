#ifndef KAVREL_GENERICCONTAINER_METADATABUILDER_H
#define KAVREL_GENERICCONTAINER_METADATABUILDER_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/Rational.h>

namespace Kavrel
{
namespace Types
{
class UniversalLabel;
}
namespace Metadata
{
class PartitionMetadata;
namespace Structural
{
class FileDescriptor;
class MultipleDescriptor;
class Preface;
class Sequence;
class SourceClip;
class SourcePackage;
class TimelineTrack;
} // namespace Structural
} // namespace Metadata

namespace GenericContainer
{

/// A helper for essence analyzers: in setMetadata an analyzer builds one
/// (of its own subclass), lets it create the element's essence tracks with
/// their source clips in the file package and place the element's
/// descriptor, and at the end of the stream calls finish() so that the
/// picture and sound tracks it put into its three track slots get their
/// final durations.
///
/// Borrows the header metadata, the file package and the multiple descriptor;
/// the sets it creates belong to the metadata and stay there. The subclass
/// keeps the unit position up to date (tracks take it as origin and clip start,
/// finish() takes one more than it as the element's length) and sets the track
/// edit rate before creating tracks. Exceptions::Assertion at construction for
/// metadata without a Preface.
class KAVREL_API MetadataBuilder
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// The rate the unit position is counted in; 0/1, or the track edit
    /// rate, when it counts the track's own edit units.
    virtual Templates::Rational<int> unitRate() const = 0;
    virtual ~MetadataBuilder();
    /// The first call writes the final durations of the slotted tracks; later
    /// calls do nothing. Exceptions::Assertion for a slotted track whose
    /// sequence has no source clip.
    virtual void finish();

    MetadataBuilder(MetadataBuilder const&) = delete;
    MetadataBuilder& operator=(MetadataBuilder const&) = delete;

    Metadata::PartitionMetadata& partitionMetadata() const;
    Metadata::Structural::SourcePackage* sourcePackage() const;
    unsigned int trackNumber() const;
    /// The base track ID plus the number of tracks created so far.
    unsigned int trackId() const;

    /// Without a multiple descriptor the file package gets descriptor
    /// (Exceptions::Assertion when it has one); with one, descriptor is
    /// appended as its last sub-descriptor (Exceptions::Assertion when the
    /// package's descriptor is another).
    void setDescriptorToPackage(Metadata::Structural::FileDescriptor* descriptor);
    /// A timeline track in the file package with track ID trackId(), origin
    /// the unit position, the track edit rate and the duration in its edit
    /// units, and a source clip of the same data definition and duration
    /// starting at the unit position.
    Metadata::Structural::TimelineTrack* createEssenceTrack(Types::UniversalLabel const& dataDefinition,
                                                            unsigned int trackNumber);

    /// -1 for -1/1; else seconds × editRate truncated toward zero.
    static long long convertSecondsToEditUnit(Templates::Rational<int> const& seconds,
                                              Templates::Rational<int> const& editRate);
    /// count / editRate. Exceptions::Assertion for an edit rate of numerator 0.
    static Templates::Rational<long long> convertEditUnitsToSeconds(long long count,
                                                                    Templates::Rational<int> const& editRate);
    /// The sequence's last component; null when it has none.
    /// Exceptions::Assertion when it is no source clip.
    static Metadata::Structural::SourceClip* getLastSourceClip(Metadata::Structural::Sequence* sequence);

    class Impl;

protected:
    /// multipleDescriptor may be null (a container of one element); duration
    /// -1/1 when unknown.
    MetadataBuilder(Metadata::PartitionMetadata& metadata, Metadata::Structural::SourcePackage* filePackage,
                    Metadata::Structural::MultipleDescriptor* multipleDescriptor, unsigned int trackNumber,
                    unsigned int trackID, Templates::Rational<int> const& precharge,
                    Templates::Rational<int> const& duration);

    Metadata::Structural::Preface* preface() const;
    /// The three tracks finish() updates (index 0 to 2); null slots are
    /// skipped. Exceptions::Assertion for another index.
    void track(unsigned int index, Metadata::Structural::TimelineTrack* track);
    Metadata::Structural::TimelineTrack* track(unsigned int index) const;
    long long unitPosition() const;
    void unitPosition(long long position);
    Templates::Rational<int> trackEditRate() const;
    void trackEditRate(Templates::Rational<int> const& rate);
    Templates::Rational<int> precharge() const;
    Templates::Rational<int> duration() const;
    bool finished() const;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace GenericContainer
} // namespace Kavrel

#endif
