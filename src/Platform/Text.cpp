#include <Kavrel/Platform/Text.h>

#include "Exceptions/Raise.h"

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <type_traits>

namespace Kavrel
{
namespace Platform
{

std::wstring stringToWstring(char const* text)
{
    std::wstring result;
    if (text == nullptr)
        return result;
    std::mbstate_t state = std::mbstate_t();
    std::size_t left = std::strlen(text);
    result.reserve(left);
    while (left > 0)
    {
        wchar_t c = 0;
        std::size_t used = std::mbrtowc(&c, text, left, &state);
        if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2))
        {
            // Not valid in the current locale: keep the byte as its own code
            // so that no character is lost from messages and paths.
            c = static_cast<wchar_t>(static_cast<unsigned char>(*text));
            used = 1;
            state = std::mbstate_t();
        }
        else if (used == 0)
        {
            break;
        }
        result.push_back(c);
        text += used;
        left -= used;
    }
    return result;
}

std::string wstringToString(wchar_t const* text)
{
    std::string s;
    if (text == nullptr)
        return s;
    s.reserve(64);
    for (; *text != 0; ++text)
    {
        unsigned long c = static_cast<unsigned long>(static_cast<std::make_unsigned<wchar_t>::type>(*text));
        if (c < 0x80)
        {
            s.push_back(static_cast<char>(c));
        }
        else if (c < 0x800)
        {
            s.push_back(static_cast<char>(0xC0 | (c >> 6)));
            s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
        else if (c < 0x10000)
        {
            s.push_back(static_cast<char>(0xE0 | (c >> 12)));
            s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
        else if (c < 0x200000)
        {
            s.push_back(static_cast<char>(0xF0 | (c >> 18)));
            s.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
        else
        {
            s += "&#x00;";
        }
        KAVREL_ASSERT(s.size() <= 1023, "convertedChars <= s.size ()");
    }
    return s;
}

std::wstring lastErrorMessage()
{
    int error = errno;
    char buffer[256];
    buffer[0] = 0;
    // GNU strerror_r may return a static text instead of filling the buffer.
    char const* text = ::strerror_r(error, buffer, sizeof buffer);
    return stringToWstring(text);
}

} // namespace Platform
} // namespace Kavrel
