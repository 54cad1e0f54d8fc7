#ifndef KAVREL_PROTECTED_OPBUILDERS_CLIPDATA_H
#define KAVREL_PROTECTED_OPBUILDERS_CLIPDATA_H

#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Rational.h>

#include "OPBuilders/ProxyBase.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{
class Sequence;
class SourceClip;
class SourcePackage;
class TimelineTrack;
} // namespace Structural
} // namespace Metadata

namespace OPBuilders
{

/// One clip of a material track: the SourceClip it made in the material
/// sequence and the file track it points at. The duration (seconds) of a
/// whole-track clip is taken from the file track at every update(); the
/// SourceClip set belongs to the partition metadata.
class ClipData : public ProxyBase
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Checks the track's sequence and data definition
    /// (Exceptions::InvalidFormat "sequence_ != 0: Track has no sequence",
    /// "sequence_ -> dataDefinition () != 0: Sequence has no data
    /// definition"), then makes the SourceClip. When the SourceClip cannot be
    /// completed it is removed from the metadata again.
    ClipData(ProxyBase const& base, Metadata::Structural::SourcePackage const* sourcePackage,
             Metadata::Structural::TimelineTrack const* track, Templates::Rational<int> const& editRate);
    virtual ~ClipData();
    ClipData(ClipData const&) = delete;
    ClipData& operator=(ClipData const&) = delete;

    /// Computes the duration from the file track, then writes the
    /// SourceClip's StartPosition 0, Duration and DataDefinition.
    virtual void update();

    Metadata::Structural::SourcePackage const* sourcePackage() const { return sourcePackage_; }
    Metadata::Structural::SourceClip* sourceClip() const { return sourceClip_; }
    Templates::Rational<long long> const& duration() const { return duration_; }
    /// Removes the SourceClip set from the metadata (the caller has not
    /// linked it anywhere); used when adding the clip fails.
    void discardClip();

protected:
    /// A sub-clip: the duration is known, in seconds.
    ClipData(ProxyBase const& base, Metadata::Structural::SourcePackage const* sourcePackage,
             Metadata::Structural::TimelineTrack const* track, Templates::Rational<int> const& editRate,
             Templates::Rational<long long> const& duration);

    void createClip();
    void updateClip(long long duration);
    /// The duration from the file track's clips: unknown while one of them
    /// has no Duration or a negative one.
    void measure();
    /// StartPosition 0, the duration rounded to the clip's rate (-1 when
    /// unknown) and the file track's data definition into the SourceClip.
    void writeClip();

    Metadata::Structural::SourcePackage const* sourcePackage_;
    Metadata::Structural::TimelineTrack const* track_;
    Metadata::Structural::Sequence const* sequence_;
    Templates::Rational<int> editRate_;
    Templates::Rational<long long> duration_;
    Metadata::Structural::SourceClip* sourceClip_;

private:
    void checkAndCreate();
};

/// A part of a file track: duration (seconds) and start (edit units of the
/// material track) are given.
class SubClipData : public ClipData
{
    KAVREL_ALLOCATION_OPERATORS
public:
    SubClipData(ProxyBase const& base, Metadata::Structural::SourcePackage const* sourcePackage,
                Metadata::Structural::TimelineTrack const* track, Templates::Rational<int> const& editRate,
                long long startPosition, Templates::Rational<long long> const& duration);
    ~SubClipData() override;

    /// As a clip's without measuring (the duration is the one given, -1
    /// when it is negative), then StartPosition = the start.
    void update() override;

private:
    long long startPosition_;
};

} // namespace OPBuilders
} // namespace Kavrel

#endif
