#ifndef KAVREL_CONFIGURATIONSINGLETON_H
#define KAVREL_CONFIGURATIONSINGLETON_H

#include <Kavrel/Export.h>

namespace Kavrel
{

/// Process-wide settings. Created on the first instance() without any lock
/// (that first call must not race with another) and never destroyed.
class KAVREL_API ConfigurationSingleton
{
public:
    /// How the generic container's time-code handler treats precharge when
    /// it sets up a time-code track; the meaning of the values is that
    /// handler's. 32 bits.
    enum PrechargeHandlingMode : int
    {
        PRECHARGE_HANDLING_DEFAULT = 0
    };

    static ConfigurationSingleton* instance();

    PrechargeHandlingMode prechargeHandling() const;
    void prechargeHandling(PrechargeHandlingMode mode);

    ConfigurationSingleton(ConfigurationSingleton const&) = delete;
    ConfigurationSingleton& operator=(ConfigurationSingleton const&) = delete;

private:
    ConfigurationSingleton();
    PrechargeHandlingMode prechargeHandling_;
};

} // namespace Kavrel

#endif
