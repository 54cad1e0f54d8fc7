#ifndef KAVREL_TYPES_ORIENTATION_H
#define KAVREL_TYPES_ORIENTATION_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/UInt8.h>

namespace Kavrel
{
namespace Types
{

/// Scanning direction of an RGBA picture; every byte value is kept as given. It is a UInt8 in storage and comparison; visitors and clone() see it as a
/// Orientation.
class KAVREL_API Orientation : public IntegerAlias<Orientation, UInt8>
{
public:
    using IntegerAlias<Orientation, UInt8>::IntegerAlias;
    ~Orientation() override;
};

} // namespace Types
} // namespace Kavrel

#endif
