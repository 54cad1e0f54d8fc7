/*
 * Holds what the package and track proxies share: the operational pattern being worked out, the
 * creation of sequences and tracks, and the arithmetic between seconds and edit units.
 * OperationalPatternState keeps two complexities and a qualifier and rewrites the label after each
 * change made through its methods. Durations travel as exact fractions of a second, with -1/1
 * standing for unknown, and are rounded only when they become a count of edit units.
 */
#include "OPBuilders/ProxyBase.h"

#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/StringRepresentationEncodingType.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UTF16String.h>

#include "Exceptions/Raise.h"

#include <climits>

namespace Kavrel
{
namespace OPBuilders
{

namespace
{

// Bytes 12 to 14 are placeholders, which refresh() overwrites before the constructor ends.
wchar_t const genericOPLabel[] = L"06.0E.2B.34.04.01.01.01.0D.01.02.01.00.00.00.00";

} // namespace

OperationalPatternState::OperationalPatternState(bool externalEssence, bool nonStreamFile)
    : label(genericOPLabel, Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL), itemComplexity(1),
      packageComplexity(1), qualifier(QUALIFIER_BASE)
{
    if (externalEssence)
        qualifier |= QUALIFIER_EXTERNAL_ESSENCE;
    if (nonStreamFile)
        qualifier |= QUALIFIER_NON_STREAM;
    refresh();
}

// The label is derived from the three fields, so a change to one of them has to be followed by
// this call. Only the low byte of each complexity reaches the label.
void OperationalPatternState::refresh()
{
    label[12] = static_cast<unsigned char>(itemComplexity & 0xFF);
    label[13] = static_cast<unsigned char>(packageComplexity & 0xFF);
    label[14] = qualifier;
}

// The complexity can rise but not fall: a request for 2 after a request for 3 leaves 3. Callers
// can therefore report what they see in any order.
void OperationalPatternState::raiseItemComplexity(std::uint32_t n)
{
    if (itemComplexity < n)
        itemComplexity = n;
    refresh();
}

void OperationalPatternState::raisePackageComplexity(std::uint32_t n)
{
    if (packageComplexity < n)
        packageComplexity = n;
    refresh();
}

// Unlike the complexities, a qualifier bit can be taken back; the other bits keep their values.
void OperationalPatternState::qualifierBit(Qualifier bit, bool set)
{
    if (set)
        qualifier = static_cast<std::uint8_t>(qualifier | bit);
    else
        qualifier = static_cast<std::uint8_t>(qualifier & ~bit);
    refresh();
}

namespace St = Metadata::Structural;

// The sequence gets no duration and belongs to no track yet. The caller connects it, and may
// replace the data definition later.
St::Sequence* createSequence(ProxyBase const& base, Types::UniversalLabel const& dataDefinition)
{
    St::Sequence* sequence = St::createMetadataSet<St::Sequence>(*base.metadata_, St::StructuralMetadataKeys::sequence());
    sequence->dataDefinition(&dataDefinition);
    sequence->generation(base.identification_);
    return sequence;
}

// Track number and track ID are separate values: TrackProxy_impl passes 0 as the number and its
// own number as the ID. The new track holds its sequence, but it is not added to a package here.
St::TimelineTrack* createTrack(ProxyBase const& base, std::uint32_t trackNumber, std::uint32_t trackID,
                               Templates::Rational<int> const& editRate, long long origin, wchar_t const* name,
                               St::Sequence* sequence)
{
    St::TimelineTrack* track =
        St::createMetadataSet<St::TimelineTrack>(*base.metadata_, St::StructuralMetadataKeys::timelineTrack());
    Types::UInt32 const number(trackNumber);
    track->trackNumber(&number);
    Types::UInt32 const id(trackID);
    track->trackID(&id);
    Types::Rational const rate(editRate);
    track->editRate(&rate);
    Types::Position const start(origin);
    track->origin(&start);
    Types::UTF16String const trackName(name);
    track->trackName(&trackName);
    track->generation(base.identification_);
    track->sequence(sequence);
    return track;
}

// A local static is initialised on first use, so the value is ready even when other static
// initialisers ask for it.
Templates::Rational<int> const& unknownRate()
{
    static Templates::Rational<int> const rate(-1, 1);
    return rate;
}

Templates::Rational<long long> const& unknownDuration()
{
    static Templates::Rational<long long> const duration(-1, 1);
    return duration;
}

// A negative numerator counts as unknown whatever its size, so -1/25, which is -1 edit unit at
// 25/1, is recognised as well as -1/1.
bool isUnknownDuration(Templates::Rational<long long> const& duration)
{
    return duration == unknownDuration() || duration.num < 0;
}

// Multiplies seconds by rate and rounds a fraction up. One second at 30000/1001 gives 30000 / 1001
// = 29 with a remainder, so the result is 30. An unknown duration gives -1.
long long roundToEditUnits(Templates::Rational<long long> const& seconds, Templates::Rational<int> const& rate)
{
    if (isUnknownDuration(seconds))
        return -1;
    Templates::Rational<long long> const r(rate.num, rate.den);
    // Common factors are divided out crosswise before multiplying. For 1001/1000 s at 30000/1001,
    // g1 is 1001 and g2 is 1000, which leaves 30 / 1, exactly 30 units.
    long long const g1 = Utils::greatestCommonDivider(seconds.num, r.den);
    long long const g2 = Utils::greatestCommonDivider(r.num, seconds.den);
    // Exact in 128 bits: a duration's numerator and a rate's numerator
    // together can exceed 64 bits before the division brings them back.
    __int128 const a = static_cast<__int128>(seconds.num / (g1 == 0 ? 1 : g1)) * (r.num / (g2 == 0 ? 1 : g2));
    __int128 const b = static_cast<__int128>(seconds.den / (g2 == 0 ? 1 : g2)) * (r.den / (g1 == 0 ? 1 : g1));
    __int128 quotient = a / b;
    // Integer division drops the fraction, so a product below a means that a part of an edit unit
    // was lost and has to be counted as a whole one.
    if (quotient * b < a)
        ++quotient;
    // The range is checked while the value still has 128 bits, because the cast below would
    // silently change a larger one.
    KAVREL_ENFORCE(quotient <= LLONG_MAX && quotient >= LLONG_MIN, Exceptions::InvalidValue, "units <= LLONG_MAX",
                   "Duration does not fit a Length");
    return static_cast<long long>(quotient);
}

// Stays exact where a floating-point value would not: 30 units at 30000/1001 are 1001/1000 s, and
// roundToEditUnits() turns them back into 30.
Templates::Rational<long long> editUnitsToSeconds(long long units, Templates::Rational<int> const& rate)
{
    Templates::Rational<long long> seconds(units);
    seconds *= Templates::Rational<long long>(rate.den, rate.num);
    return seconds;
}

} // namespace OPBuilders
} // namespace Kavrel
