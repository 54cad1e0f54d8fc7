#ifndef KAVREL_UTILS_STRINGCONVERSION_H
#define KAVREL_UTILS_STRINGCONVERSION_H

#include <Kavrel/Export.h>

#include <string>

namespace Kavrel
{
namespace Utils
{

/// Wide text to UTF-8 (at most 1023 bytes, as Platform::wstringToString).
KAVREL_API std::string wstringToString(wchar_t const* text);
KAVREL_API std::string wstringToString(std::wstring const& text);
/// Narrow text of the current C locale to wide text.
KAVREL_API std::wstring stringToWstring(char const* text);
KAVREL_API std::wstring stringToWstring(std::string const& text);

} // namespace Utils
} // namespace Kavrel

#endif
