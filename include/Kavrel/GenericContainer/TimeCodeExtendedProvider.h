#ifndef KAVREL_GENERICCONTAINER_TIMECODEEXTENDEDPROVIDER_H
#define KAVREL_GENERICCONTAINER_TIMECODEEXTENDEDPROVIDER_H

#include <Kavrel/Export.h>
#include <Kavrel/GenericContainer/TimeCodeProvider.h>
#include <Kavrel/Utils/TimeCodeExtended.h>

namespace Kavrel
{
namespace GenericContainer
{

/// A time code provider whose time codes also carry binary groups (user
/// bits) and the colour-frame flag. The system item recognises it by its
/// type and then takes every time code from nextTimeCodeExtended().
class KAVREL_API TimeCodeExtendedProvider : public TimeCodeProvider
{
public:
    ~TimeCodeExtendedProvider() override;

    /// The next time code with its binary groups and colour-frame flag;
    /// every call consumes one, as nextTimeCode() does.
    virtual Utils::TimeCodeExtended nextTimeCodeExtended() = 0;
};

} // namespace GenericContainer
} // namespace Kavrel

#endif
