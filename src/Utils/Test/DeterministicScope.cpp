/*
 * Switches deterministic mode on for the lifetime of a scope object, through environment variables
 * that deterministicMode() reads back.
 */
#include <Kavrel/Utils/Test/DeterministicScope.h>

#include <Kavrel/Initializer.h>
#include <Kavrel/Platform/Environment.h>
#include <Kavrel/Platform/Synchronization/Mutex.h>
#include <Tovrin/Framework/Counter.h>

#include "Utils/DeterministicMode.h"

#include <string>

namespace Kavrel
{
namespace UIDFactories_Private
{

char const* const DETERMINISTIC_COUNTER_ID = "Kavrel_Deterministic_Counter";

bool deterministicMode()
{
    std::wstring value;
    // Only the exact text "true" counts; an unset variable means off.
    return Platform::getenv(L"deterministic_uids", value) && value == L"true";
}

} // namespace UIDFactories_Private

namespace Utils
{
namespace Test
{

DeterministicScope::DeterministicScope()
{
    Platform::Synchronization::ScopedLock lock(Initializer::instance()->singletonMutex());
    Platform::setenv(L"deterministic_uids", L"true");
    Platform::setenv(L"KAVREL_PLATFORM_NAME", L"win32");
    // Restarting the counter lets each scope begin from the same count.
    Tovrin::Framework::Counting::Counter::counter(UIDFactories_Private::DETERMINISTIC_COUNTER_ID).reset();
}

DeterministicScope::~DeterministicScope()
{
    try
    {
        Platform::Synchronization::ScopedLock lock(Initializer::instance()->singletonMutex());
        // Writes fixed values rather than ones saved by the constructor, so the end of an inner
        // scope also ends the mode for an outer one.
        Platform::setenv(L"deterministic_uids", L"false");
        Platform::setenv(L"KAVREL_PLATFORM_NAME", L"");
    }
    catch (...)
    {
        // A destructor must not throw; the runtime could not be reached.
    }
}

} // namespace Test
} // namespace Utils
} // namespace Kavrel
