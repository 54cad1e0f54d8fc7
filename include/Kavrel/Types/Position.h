#ifndef KAVREL_TYPES_POSITION_H
#define KAVREL_TYPES_POSITION_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/Int64.h>
#include <Kavrel/Types/VisitedValue.h>

namespace Kavrel
{
namespace Types
{

/// Signed 64-bit position: start positions. It is a Int64 in storage and comparison; visitors and clone() see it as a
/// Position.
class KAVREL_API Position : public VisitedValue<Position, Int64>
{
public:
    using VisitedValue<Position, Int64>::VisitedValue;
    ~Position() override;
};

} // namespace Types
} // namespace Kavrel

#endif
