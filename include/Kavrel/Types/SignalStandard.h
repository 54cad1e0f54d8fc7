#ifndef KAVREL_TYPES_SIGNALSTANDARD_H
#define KAVREL_TYPES_SIGNALSTANDARD_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/UInt8.h>
#include <Kavrel/Types/VisitedValue.h>

namespace Kavrel
{
namespace Types
{

/// Signal standard of a picture; every byte value is kept as given. It is a UInt8 in storage and comparison; visitors and clone() see it as a
/// SignalStandard.
class KAVREL_API SignalStandard : public VisitedValue<SignalStandard, UInt8>
{
public:
    using VisitedValue<SignalStandard, UInt8>::VisitedValue;
    ~SignalStandard() override;
};

} // namespace Types
} // namespace Kavrel

#endif
