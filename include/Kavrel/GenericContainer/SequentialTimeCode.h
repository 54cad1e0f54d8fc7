#ifndef KAVREL_GENERICCONTAINER_SEQUENTIALTIMECODE_H
#define KAVREL_GENERICCONTAINER_SEQUENTIALTIMECODE_H

#include <Kavrel/Export.h>
#include <Kavrel/GenericContainer/SequentialTimeCodeCommon.h>
#include <Kavrel/GenericContainer/TimeCodeProvider.h>
#include <Kavrel/Utils/TimeCode.h>

namespace Kavrel
{
namespace GenericContainer
{

extern template class KAVREL_API SequentialTimeCodeCommon<Utils::TimeCode, TimeCodeProvider>;

/// Time codes counting up one frame per content package from a start time
/// code, the first being the start itself. The system item builds one from
/// the start time code a client gives it.
class KAVREL_API SequentialTimeCode : public SequentialTimeCodeCommon<Utils::TimeCode, TimeCodeProvider>
{
public:
    explicit SequentialTimeCode(Utils::TimeCode const& start);
    ~SequentialTimeCode() override;

    /// The sequence step.
    Utils::TimeCode nextTimeCode() override;
};

} // namespace GenericContainer
} // namespace Kavrel

#endif
