#ifndef KAVREL_UTILS_TEST_DETERMINISTICSCOPE_H
#define KAVREL_UTILS_TEST_DETERMINISTICSCOPE_H

#include <Kavrel/Export.h>

namespace Kavrel
{
namespace Utils
{
namespace Test
{

/// While it lives, generated UUIDs, UMIDs and time stamps are reproducible:
/// it sets "deterministic_uids" to "true", names the platform "win32" and
/// restarts the counter that reproducible identifiers carry. Its destruction
/// switches the mode off again (the counter is left as it is).
class KAVREL_API DeterministicScope
{
public:
    DeterministicScope();
    ~DeterministicScope();
    DeterministicScope(DeterministicScope const&) = delete;
    DeterministicScope& operator=(DeterministicScope const&) = delete;
};

} // namespace Test
} // namespace Utils
} // namespace Kavrel

#endif
