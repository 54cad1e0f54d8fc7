#ifndef KAVREL_PLATFORM_TEXT_H
#define KAVREL_PLATFORM_TEXT_H

#include <Kavrel/Export.h>

#include <string>

namespace Kavrel
{
namespace Platform
{

/// Narrow text of the current C locale to wide text.
KAVREL_API std::wstring stringToWstring(char const* text);
/// Wide text to UTF-8 of at most 1023 bytes (Exceptions::Assertion beyond).
KAVREL_API std::string wstringToString(wchar_t const* text);
/// The system's text for the last error number.
KAVREL_API std::wstring lastErrorMessage();

} // namespace Platform
} // namespace Kavrel

#endif
