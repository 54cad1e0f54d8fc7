#include <Kavrel/DataIO/StreamingDataSource.h>

#include "Exceptions/Raise.h"

#include <string>

namespace Kavrel
{
namespace DataIO
{

bool StreamingDataSource::keepWaiting(unsigned long long idleMilliseconds)
{
    if (idleMilliseconds < idleLimit_)
        return true;
    std::string const explanation = "No byte has arrived for " + std::to_string(idleMilliseconds) +
                                    " ms; the writer of the growing source may have stopped. Give the source a "
                                    "longer idleLimit to wait longer.";
    Templates::enforcementFailed<Exceptions::IOError>("idleMilliseconds < idleLimit ()", explanation, __FILE__,
                                                      __LINE__);
}

} // namespace DataIO
} // namespace Kavrel
