#ifndef KAVREL_VERSION_H
#define KAVREL_VERSION_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Types.h>

namespace Kavrel
{

/// The library's version, as the operational-pattern builders write it into
/// the toolkit version of the identification set.
class KAVREL_API Version
{
public:
    static unsigned short major();
    static unsigned short minor();
    static unsigned short patch();
    static unsigned short build();
    static Platform::Int32 releaseVersion();
    /// "4.5.18.0"
    static wchar_t const* versionString();
};

} // namespace Kavrel

#endif
