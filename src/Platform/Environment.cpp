#include <Kavrel/Platform/Environment.h>
#include <Kavrel/Platform/Text.h>

#include "Exceptions/Raise.h"

#include <cstdlib>
#include <sys/utsname.h>

namespace Kavrel
{
namespace Platform
{

bool getenv(wchar_t const* name, std::wstring& value)
{
    std::string narrowName = wstringToString(name);
    char const* text = std::getenv(narrowName.c_str());
    if (text == nullptr)
        return false;
    value = stringToWstring(text);
    return true;
}

int setenv(wchar_t const* name, wchar_t const* value)
{
    std::string narrowName = wstringToString(name);
    std::string narrowValue = wstringToString(value);
    return ::setenv(narrowName.c_str(), narrowValue.c_str(), 1) == 0 ? 0 : -1;
}

bool tempDir(std::wstring& dir)
{
    return getenv(L"TMP", dir) || getenv(L"TEMP", dir);
}

std::wstring tempDir()
{
    std::wstring dir;
    if (!tempDir(dir))
        KAVREL_THROW(Exceptions::OSError, "No temporary directory defined in the system");
    return dir;
}

std::wstring platformName()
{
    std::wstring name;
    if (getenv(L"KAVREL_PLATFORM_NAME", name) && !name.empty())
        return name;
    return realPlatformName();
}

std::wstring realPlatformName()
{
    struct utsname system;
    if (::uname(&system) == 0 && system.sysname[0] != 0)
        return stringToWstring(system.sysname);
#if defined(__linux__)
    return L"Linux";
#else
    return L"Unknown";
#endif
}

} // namespace Platform
} // namespace Kavrel
