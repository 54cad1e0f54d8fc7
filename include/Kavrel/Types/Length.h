#ifndef KAVREL_TYPES_LENGTH_H
#define KAVREL_TYPES_LENGTH_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/Int64.h>
#include <Kavrel/Types/VisitedValue.h>

namespace Kavrel
{
namespace Types
{

/// Signed 64-bit length: durations and lengths in edit units. It is a Int64 in storage and comparison; visitors and clone() see it as a
/// Length.
class KAVREL_API Length : public VisitedValue<Length, Int64>
{
public:
    using VisitedValue<Length, Int64>::VisitedValue;
    ~Length() override;
};

} // namespace Types
} // namespace Kavrel

#endif
