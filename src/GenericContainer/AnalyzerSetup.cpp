/*
 * Prepares an essence analyzer for a container and builds the key and track number of its element.
 */
#include "GenericContainer/AnalyzerSetup.h"

#include <Kavrel/GenericContainer/EssenceAnalyzer.h>

#include "Exceptions/Raise.h"

namespace Kavrel
{
namespace GenericContainer
{

// The caller passes the same temporalReordering flag for each analyzer of one container: the first
// analyzer with temporal dependencies sets it, and a second one then fails the check. The result
// tells whether this analyzer is that one.
bool preloadForContainer(EssenceAnalyzer& analyzer, Templates::Rational<int> const& rate, bool& temporalReordering)
{
    analyzer.editRate(rate);
    bool const isValid = analyzer.preload();
    KAVREL_ENFORCE(isValid, Exceptions::InvalidFormat, "isValid", "The essence format is invalid");
    if (!analyzer.containsTemporalDependencies())
        return false;
    KAVREL_ENFORCE(temporalReordering == false, Exceptions::InvalidFormat, "temporalReordering_ == false",
                   "Trying to set two sources with temporal reordoring to the same generic container. MXF only "
                   "allows for one source with temporal reordoring.");
    temporalReordering = true;
    // Read back after preload() and compared by numerator and denominator with the rate asked for
    // above.
    Templates::Rational<int> const own = analyzer.editRate();
    KAVREL_ENFORCE(own.num == rate.num && own.den == rate.den, Exceptions::InvalidFormat,
                   "preEntry.analyzer -> editRate () == rate_",
                   "Trying to set an essence analyzer with temporal reordoring and with editRate different from "
                   "the content package.");
    return true;
}

KLV::Key elementKey(std::uint8_t itemType, std::uint8_t count, std::uint8_t elementType, std::uint8_t number,
                    std::uint32_t& trackNumber)
{
    unsigned char const bytes[16] = {0x06, 0x0E, 0x2B, 0x34, 0x01, 0x02, 0x01, 0x01, 0x0D,
                                     0x01, 0x03, 0x01, itemType, count, elementType, number};
    // The track number is the key's last four bytes, first byte highest: 0x15, 0x01, 0x05, 0x02
    // give 0x15010502.
    trackNumber = (std::uint32_t(itemType) << 24) | (std::uint32_t(count) << 16) | (std::uint32_t(elementType) << 8) |
                  number;
    return KLV::Key(bytes);
}

} // namespace GenericContainer
} // namespace Kavrel
