/*
 * Forwards text conversion to the platform layer; the string overloads pass c_str(), so the
 * converted text ends at the first null character in the input.
 */
#include <Kavrel/Utils/StringConversion.h>

#include <Kavrel/Platform/Text.h>

namespace Kavrel
{
namespace Utils
{

std::string wstringToString(wchar_t const* text)
{
    return Platform::wstringToString(text);
}

std::string wstringToString(std::wstring const& text)
{
    return Platform::wstringToString(text.c_str());
}

std::wstring stringToWstring(char const* text)
{
    return Platform::stringToWstring(text);
}

std::wstring stringToWstring(std::string const& text)
{
    return Platform::stringToWstring(text.c_str());
}

} // namespace Utils
} // namespace Kavrel
