#ifndef KAVREL_PROTECTED_OPBUILDERS_MATERIALPACKAGEPROXY_IMPL_H
#define KAVREL_PROTECTED_OPBUILDERS_MATERIALPACKAGEPROXY_IMPL_H

#include <Kavrel/OPBuilders/MaterialPackageProxy.h>
#include <Kavrel/Templates/Rational.h>
#include <Kavrel/Utils/TimeCode.h>

#include "OPBuilders/ProxyBase.h"

#include <cstdint>
#include <list>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{
class MaterialPackage;
class Sequence;
class TimecodeComponent;
class TimelineTrack;
} // namespace Structural
} // namespace Metadata
namespace Types
{
class Timestamp;
class UMID32;
} // namespace Types

namespace OPBuilders
{

class TrackProxy_impl;

/// A material package with its timecode track, made in the builder's
/// partition metadata and appended to the Preface's ContentStorage at
/// construction. Owns its track proxies; borrows the builder's timestamp.
class MaterialPackageProxy_impl : public MaterialPackageProxy, private ProxyBase
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// packageUID null: a basic UMID is generated (material type 0x0D, SMPTE
    /// time snap, random instance). The timecode track gets TrackNumber
    /// timecodeTrackNumber, TrackID timecodeTrackID, EditRate editRate,
    /// Origin 0, TrackName "Timecode"; its durations are left to update().
    MaterialPackageProxy_impl(ProxyBase const& base, Types::Timestamp const* timestamp,
                              Utils::TimeCode const& startTimecode, Templates::Rational<int> const& editRate,
                              std::uint32_t timecodeTrackNumber, std::uint32_t timecodeTrackID,
                              Types::UMID32 const* packageUID);
    ~MaterialPackageProxy_impl() override;

    TrackProxy* addTrack(long long origin, Templates::Rational<int> const* editRate) override;
    std::list<TrackProxy*> addPackage(long long origin, Metadata::Structural::SourcePackage const& package) override;
    Metadata::Structural::MaterialPackage& materialPackage() const override;

    /// Every track's clips and durations, then the timecode durations over
    /// the span of all material tracks (in seconds: origins are converted at
    /// their track's edit rate); -1 while any track duration is unknown.
    /// Exceptions::Assertion "smallestOrigin < largestEnd" for an empty span.
    void update();

    std::list<TrackProxy_impl*> const& trackProxies() const { return trackProxies_; }

private:
    Types::Timestamp const* timestamp_;
    Metadata::Structural::MaterialPackage* materialPackage_;
    std::list<TrackProxy_impl*> trackProxies_;
    Templates::Rational<int> timecodeEditRate_;
    Utils::TimeCode startTimecode_;
    Metadata::Structural::Sequence* timecodeSequence_;
    Metadata::Structural::TimecodeComponent* timecodeComponent_;
    Metadata::Structural::TimelineTrack* timecodeTrack_;
};

} // namespace OPBuilders
} // namespace Kavrel

#endif
