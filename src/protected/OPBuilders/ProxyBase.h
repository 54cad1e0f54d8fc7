#ifndef KAVREL_PROTECTED_OPBUILDERS_PROXYBASE_H
#define KAVREL_PROTECTED_OPBUILDERS_PROXYBASE_H

#include <Kavrel/Templates/Rational.h>
#include <Kavrel/Types/UniversalLabel.h>

#include <cstdint>

namespace Kavrel
{
namespace Metadata
{
class PartitionMetadata;
namespace Structural
{
class Identification;
class Preface;
class Sequence;
class TimelineTrack;
} // namespace Structural
} // namespace Metadata

namespace OPBuilders
{

/// The generic operational-pattern label of a builder and the three values
/// written into it. The builder owns it; its proxies and clips raise the
/// complexities through a pointer. The complexities only grow.
struct OperationalPatternState
{
    /// Qualifier bits of label byte 14.
    enum Qualifier : std::uint8_t
    {
        QUALIFIER_BASE = 0x01,
        QUALIFIER_EXTERNAL_ESSENCE = 0x02,
        QUALIFIER_NON_STREAM = 0x04,
        QUALIFIER_MULTI_TRACK = 0x08
    };

    /// Item and package complexity 1, qualifier 01 with the two bits given,
    /// label refreshed.
    OperationalPatternState(bool externalEssence, bool nonStreamFile);

    /// Bytes 12, 13 and 14 of the label from the three values; nothing else
    /// changes (not the Preface either).
    void refresh();
    /// complexity := max(complexity, n), then refresh.
    void raiseItemComplexity(std::uint32_t n);
    void raisePackageComplexity(std::uint32_t n);
    /// Sets or clears one qualifier bit, then refresh.
    void qualifierBit(Qualifier bit, bool set);

    Types::UniversalLabel label;
    std::uint32_t itemComplexity;
    std::uint32_t packageComplexity;
    std::uint8_t qualifier;
};

/// What every proxy and clip borrows from its builder: the header metadata,
/// its Preface and the builder's Identification (all owned by the metadata)
/// and the builder's operational-pattern state.
struct ProxyBase
{
    ProxyBase(Metadata::PartitionMetadata* metadata, Metadata::Structural::Preface* preface,
              Metadata::Structural::Identification* identification, OperationalPatternState* opState)
        : metadata_(metadata), preface_(preface), identification_(identification), opState_(opState)
    {
    }

    Metadata::PartitionMetadata* metadata_;
    Metadata::Structural::Preface* preface_;
    Metadata::Structural::Identification* identification_;
    OperationalPatternState* opState_;
};

/// A new sequence of dataDefinition in base's metadata, its generation
/// base's identification.
Metadata::Structural::Sequence* createSequence(ProxyBase const& base, Types::UniversalLabel const& dataDefinition);
/// A new timeline track with, in this order, TrackNumber, TrackID, EditRate,
/// Origin and TrackName, its generation base's identification, and sequence
/// as its sequence. The caller places it in its package.
Metadata::Structural::TimelineTrack* createTrack(ProxyBase const& base, std::uint32_t trackNumber,
                                                 std::uint32_t trackID, Templates::Rational<int> const& editRate,
                                                 long long origin, wchar_t const* name,
                                                 Metadata::Structural::Sequence* sequence);

/// A track proxy's edit rate before it is known.
Templates::Rational<int> const& unknownRate();
/// A duration (seconds) not yet known.
Templates::Rational<long long> const& unknownDuration();
/// Unknown: equal to unknownDuration() or with a negative numerator.
bool isUnknownDuration(Templates::Rational<long long> const& duration);

/// seconds counted in edit units of rate, rounded up; -1 for an unknown
/// duration. The only rounding of the material side: sums stay exact.
long long roundToEditUnits(Templates::Rational<long long> const& seconds, Templates::Rational<int> const& rate);
/// units edit units of rate as seconds. Exceptions::Assertion "den !=
/// zero" for a rate of 0 (unless units is 0, which is 0 seconds).
Templates::Rational<long long> editUnitsToSeconds(long long units, Templates::Rational<int> const& rate);

} // namespace OPBuilders
} // namespace Kavrel

#endif
