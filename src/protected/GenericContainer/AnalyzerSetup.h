#ifndef KAVREL_PROTECTED_GENERICCONTAINER_ANALYZERSETUP_H
#define KAVREL_PROTECTED_GENERICCONTAINER_ANALYZERSETUP_H

#include <Kavrel/KLV/Key.h>
#include <Kavrel/Templates/Rational.h>

#include <cstdint>

namespace Kavrel
{
namespace GenericContainer
{

class EssenceAnalyzer;

/// What the multiplexer and the clip wrapper do alike for each analyzer at
/// commit: give it the container's edit rate and preload it. Invalid essence
/// is Exceptions::InvalidFormat "isValid"; an analyzer with temporal
/// dependencies is refused with Exceptions::InvalidFormat when the container
/// already has one (temporalReordering set) or when its own edit rate is not
/// the container's. Returns true, and sets temporalReordering, for an
/// analyzer with temporal dependencies.
bool preloadForContainer(EssenceAnalyzer& analyzer, Templates::Rational<int> const& rate, bool& temporalReordering);

/// The generic-container element key of the item type, element count,
/// element type and element number (key bytes 13 to 16), and the track
/// number those four bytes make.
KLV::Key elementKey(std::uint8_t itemType, std::uint8_t count, std::uint8_t elementType, std::uint8_t number,
                    std::uint32_t& trackNumber);

} // namespace GenericContainer
} // namespace Kavrel

#endif
