#ifndef KAVREL_TYPES_FACTORIES_TIMESTAMP_H
#define KAVREL_TYPES_FACTORIES_TIMESTAMP_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/Timestamp.h>

namespace Kavrel
{
namespace Types
{
namespace Factories
{

/// The current date, taken under the library's global lock.
class KAVREL_API TimeStamp
{
public:
    /// The current UTC date and time in whole seconds; 2003-01-01
    /// 01:00:00.000 while "deterministic_uids" is "true".
    static Timestamp getCurrentDate();
};

} // namespace Factories
} // namespace Types
} // namespace Kavrel

#endif
