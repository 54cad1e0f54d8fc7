/*
 * Holds one process-wide settings object, created on first use with the default precharge
 * handling; the getter and setter work on that shared copy.
 */
#include <Kavrel/ConfigurationSingleton.h>

namespace Kavrel
{

ConfigurationSingleton::ConfigurationSingleton() : prechargeHandling_(PRECHARGE_HANDLING_DEFAULT) {}

// Initialization of a local static runs once, even when several threads make the first call
// together.
ConfigurationSingleton* ConfigurationSingleton::instance()
{
    // Never destroyed: settings stay readable from any static destructor.
    static ConfigurationSingleton* const theConfiguration = new ConfigurationSingleton;
    return theConfiguration;
}

ConfigurationSingleton::PrechargeHandlingMode ConfigurationSingleton::prechargeHandling() const
{
    return prechargeHandling_;
}

void ConfigurationSingleton::prechargeHandling(PrechargeHandlingMode mode)
{
    prechargeHandling_ = mode;
}

} // namespace Kavrel
