#ifndef KAVREL_GENERICCONTAINER_TIMECODEHANDLER_H
#define KAVREL_GENERICCONTAINER_TIMECODEHANDLER_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/Rational.h>
#include <Kavrel/Templates/SharedPtr.h>
#include <Kavrel/Utils/TimeCode.h>

namespace Kavrel
{
namespace Metadata
{
class PartitionMetadata;
namespace Structural
{
class SourcePackage;
}
} // namespace Metadata

namespace GenericContainer
{

struct EditUnit;
struct TimecodeInfo;

/// Keeps the time code track of a container's file package while its essence
/// is wrapped: the track starts with one component from the essence's first
/// time code (or the default start), every discontinuity of the reference
/// analyzer's time code starts another component, essence whose time code
/// does not advance turns the track constant (durations -1), and the
/// container's precharge is kept out of the durations.
///
/// Shares the header metadata and borrows the file package; the sets it creates
/// belong to the metadata and stay there when the handler goes. Without
/// metadata it follows the time code but creates no set. Frame rates come from
/// the edit rate rounded half up, and a start the handler makes itself counts
/// drop frame only at 30000/1001 and 60000/1001 (never at 24000/1001, which
/// SMPTE 12M counts without drop frame); an edit rate whose denominator is
/// neither 1001 nor a divisor of its numerator, or that rounds to no frame rate
/// of 1 to 255, gets no track. Exceptions::Assertion when a track is to be
/// created without a file package. Used from one thread.
class KAVREL_API TimecodeHandler
{
    KAVREL_ALLOCATION_OPERATORS
public:
    TimecodeHandler(Templates::SharedPtr<Metadata::PartitionMetadata> const& metadata,
                    Metadata::Structural::SourcePackage* sourcePackage, Templates::Rational<int> const& rate,
                    TimecodeInfo const& options);
    ~TimecodeHandler();
    TimecodeHandler(TimecodeHandler const&) = delete;
    TimecodeHandler& operator=(TimecodeHandler const&) = delete;

    /// The container's precharge in seconds.
    void precharge(Templates::Rational<int> const& precharge);
    /// The time code stopped advancing (or had too many discontinuities):
    /// it is no longer followed and the durations end as -1.
    bool constantTimecode() const;

    /// Starts the track at timeCode (or the default start when it is
    /// undefined) with a first component of duration seconds (-1/1 unknown).
    void setupTimecodeTrack(Utils::TimeCode const& timeCode, Templates::Rational<int> const& editRate,
                            Templates::Rational<int> const& duration, unsigned int trackNumber,
                            unsigned int trackID);
    /// Creates the track alone, without any component.
    void createTimecodeTrack(long long origin, Templates::Rational<int> const& editRate,
                             Templates::Rational<int> const& duration, unsigned int trackNumber,
                             unsigned int trackID);
    /// Follows one edit unit of the reference analyzer, at rate; the first
    /// one starts the track (track number and ID 0).
    void checkTimeCode(EditUnit const& editUnit, Templates::Rational<int> const& rate);
    /// The stream has ended: the open component gets its final duration
    /// (-1 when the time code is constant). A component lying wholly inside
    /// the precharge is removed.
    void updateTimecodeComponent();
    /// The sequence gets its final duration: the edit units of all closed
    /// components less the precharge, or -1 when the time code is constant.
    /// Exceptions::Assertion for a track without origin.
    void updateTimecodeSequenceDuration();

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace GenericContainer
} // namespace Kavrel

#endif
