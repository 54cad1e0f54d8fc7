#ifndef KAVREL_PLATFORM_ENVIRONMENT_H
#define KAVREL_PLATFORM_ENVIRONMENT_H

#include <Kavrel/Export.h>

#include <string>

namespace Kavrel
{
namespace Platform
{

/// Reads a variable; false (and value untouched) when it is not set.
KAVREL_API bool getenv(wchar_t const* name, std::wstring& value);
/// Sets a variable, replacing an existing value; 0 on success, -1 on failure.
KAVREL_API int setenv(wchar_t const* name, wchar_t const* value);
/// "TMP", else "TEMP"; false when neither is set.
KAVREL_API bool tempDir(std::wstring& dir);
/// As above; Exceptions::OSError when neither is set.
KAVREL_API std::wstring tempDir();
/// "KAVREL_PLATFORM_NAME" when set and not empty, else realPlatformName().
KAVREL_API std::wstring platformName();
/// The name of the running system as uname reports it.
KAVREL_API std::wstring realPlatformName();

} // namespace Platform
} // namespace Kavrel

#endif
