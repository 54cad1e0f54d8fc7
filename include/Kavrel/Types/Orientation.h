#ifndef KAVREL_TYPES_ORIENTATION_H
#define KAVREL_TYPES_ORIENTATION_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/UInt8.h>
#include <Kavrel/Types/VisitedValue.h>

namespace Kavrel
{
namespace Types
{

/// Scanning direction of an RGBA picture; every byte value is kept as given. It is a UInt8 in storage and comparison; visitors and clone() see it as a
/// Orientation.
class KAVREL_API Orientation : public VisitedValue<Orientation, UInt8>
{
public:
    using VisitedValue<Orientation, UInt8>::VisitedValue;
    ~Orientation() override;
};

} // namespace Types
} // namespace Kavrel

#endif
