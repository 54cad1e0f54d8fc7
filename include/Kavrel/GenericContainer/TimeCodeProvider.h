#ifndef KAVREL_GENERICCONTAINER_TIMECODEPROVIDER_H
#define KAVREL_GENERICCONTAINER_TIMECODEPROVIDER_H

#include <Kavrel/Export.h>
#include <Kavrel/Utils/TimeCode.h>

namespace Kavrel
{
namespace GenericContainer
{

/// Hands out one time code per content package, for instance one taken from
/// a capture. The system item asks for the next time code before it writes
/// each system metadata pack; a provider is shared by Templates::SharedPtr
/// and keeps its own state. The interface holds no data.
class KAVREL_API TimeCodeProvider
{
public:
    virtual ~TimeCodeProvider();

    /// The next time code; every call consumes one.
    virtual Utils::TimeCode nextTimeCode() = 0;
    /// Offered to providers that follow a rounded frame rate; the library
    /// never calls it.
    virtual void roundedFrameRate(unsigned char rate) = 0;
};

} // namespace GenericContainer
} // namespace Kavrel

#endif
