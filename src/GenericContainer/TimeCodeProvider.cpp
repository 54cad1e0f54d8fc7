#include <Kavrel/GenericContainer/SequentialTimeCode.h>
#include <Kavrel/GenericContainer/SequentialTimeCodeExtended.h>
#include <Kavrel/GenericContainer/TimeCodeExtendedProvider.h>
#include <Kavrel/GenericContainer/TimeCodeProvider.h>

namespace Kavrel
{
namespace GenericContainer
{

// The interfaces' destructors live here so that their type information is
// the library's one: the system item tells a client's extended provider
// from a plain one by its type.
TimeCodeProvider::~TimeCodeProvider() {}

TimeCodeExtendedProvider::~TimeCodeExtendedProvider() {}

template class SequentialTimeCodeCommon<Utils::TimeCode, TimeCodeProvider>;
template class SequentialTimeCodeCommon<Utils::TimeCodeExtended, TimeCodeExtendedProvider>;

SequentialTimeCode::SequentialTimeCode(Utils::TimeCode const& start)
    : SequentialTimeCodeCommon<Utils::TimeCode, TimeCodeProvider>(start)
{
}

SequentialTimeCode::~SequentialTimeCode() {}

Utils::TimeCode SequentialTimeCode::nextTimeCode()
{
    return nextTimeCodeCommon();
}

SequentialTimeCodeExtended::SequentialTimeCodeExtended(Utils::TimeCodeExtended const& start)
    : SequentialTimeCodeCommon<Utils::TimeCodeExtended, TimeCodeExtendedProvider>(start)
{
}

SequentialTimeCodeExtended::~SequentialTimeCodeExtended() {}

Utils::TimeCode SequentialTimeCodeExtended::nextTimeCode()
{
    return nextTimeCodeCommon();
}

Utils::TimeCodeExtended SequentialTimeCodeExtended::nextTimeCodeExtended()
{
    return nextTimeCodeCommon();
}

} // namespace GenericContainer
} // namespace Kavrel
