#ifndef KAVREL_TYPES_POSITION_H
#define KAVREL_TYPES_POSITION_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/Int64.h>

namespace Kavrel
{
namespace Types
{

/// Signed 64-bit position: start positions. It is a Int64 in storage and comparison; visitors and clone() see it as a
/// Position.
class KAVREL_API Position : public IntegerAlias<Position, Int64>
{
public:
    using IntegerAlias<Position, Int64>::IntegerAlias;
    ~Position() override;
};

} // namespace Types
} // namespace Kavrel

#endif
