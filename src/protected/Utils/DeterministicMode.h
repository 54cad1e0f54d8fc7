#ifndef KAVREL_PROTECTED_UTILS_DETERMINISTICMODE_H
#define KAVREL_PROTECTED_UTILS_DETERMINISTICMODE_H

// The reproducible mode of identifier and time-stamp generation, shared by
// the generators and Utils::Test::DeterministicScope.

namespace Kavrel
{
namespace UIDFactories_Private
{

/// The framework counter whose values reproducible identifiers carry.
extern char const* const DETERMINISTIC_COUNTER_ID;

/// True while "deterministic_uids" is set to exactly "true". Read anew at
/// every call, so the environment may switch the mode at any time.
bool deterministicMode();

} // namespace UIDFactories_Private
} // namespace Kavrel

#endif
