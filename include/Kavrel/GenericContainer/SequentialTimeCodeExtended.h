#ifndef KAVREL_GENERICCONTAINER_SEQUENTIALTIMECODEEXTENDED_H
#define KAVREL_GENERICCONTAINER_SEQUENTIALTIMECODEEXTENDED_H

#include <Kavrel/Export.h>
#include <Kavrel/GenericContainer/SequentialTimeCodeCommon.h>
#include <Kavrel/GenericContainer/TimeCodeExtendedProvider.h>
#include <Kavrel/Utils/TimeCode.h>
#include <Kavrel/Utils/TimeCodeExtended.h>

namespace Kavrel
{
namespace GenericContainer
{

extern template class KAVREL_API SequentialTimeCodeCommon<Utils::TimeCodeExtended, TimeCodeExtendedProvider>;

/// Time codes with binary groups counting up one frame per content package
/// from a start time code, the first being the start itself; every value
/// carries the start's binary groups and colour-frame flag. Both getters
/// step the one sequence: nextTimeCode() then nextTimeCodeExtended() gives
/// two consecutive values.
class KAVREL_API SequentialTimeCodeExtended
    : public SequentialTimeCodeCommon<Utils::TimeCodeExtended, TimeCodeExtendedProvider>
{
public:
    explicit SequentialTimeCodeExtended(Utils::TimeCodeExtended const& start);
    ~SequentialTimeCodeExtended() override;

    /// The sequence step, without the binary groups and colour-frame flag.
    Utils::TimeCode nextTimeCode() override;
    /// The sequence step.
    Utils::TimeCodeExtended nextTimeCodeExtended() override;
};

} // namespace GenericContainer
} // namespace Kavrel

#endif
