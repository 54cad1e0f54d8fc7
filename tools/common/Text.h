#ifndef KAVREL_TOOLS_COMMON_TEXT_H
#define KAVREL_TOOLS_COMMON_TEXT_H

// The library's text is wide; the tools speak the locale's multibyte text on
// their command line and output, and JSON strings in UTF-8.

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace KavrelTools
{

inline std::string narrow(wchar_t const* text)
{
    std::string out;
    std::mbstate_t state{};
    char buffer[MB_LEN_MAX];
    for (; text != nullptr && *text != 0; ++text)
    {
        std::size_t const n = std::wcrtomb(buffer, *text, &state);
        if (n == static_cast<std::size_t>(-1))
        {
            out += '?';
            state = std::mbstate_t{};
        }
        else
            out.append(buffer, n);
    }
    return out;
}

inline std::string narrow(std::wstring const& text) { return narrow(text.c_str()); }

inline std::wstring widen(std::string const& text)
{
    std::wstring out;
    std::mbstate_t state{};
    char const* p = text.c_str();
    char const* const end = p + text.size();
    while (p < end)
    {
        wchar_t c;
        std::size_t const n = std::mbrtowc(&c, p, static_cast<std::size_t>(end - p), &state);
        if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2))
        {
            // Not text of the locale: keep the byte, as a file name may.
            out += static_cast<wchar_t>(static_cast<unsigned char>(*p++));
            state = std::mbstate_t{};
            continue;
        }
        out += c;
        p += n == 0 ? 1 : n;
    }
    return out;
}

/// A JSON string literal of text.
inline std::string json(std::string const& text)
{
    std::string out = "\"";
    for (unsigned char c : text)
    {
        if (c == '"' || c == '\\')
        {
            out += '\\';
            out += static_cast<char>(c);
        }
        else if (c < 0x20)
        {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        }
        else
            out += static_cast<char>(c);
    }
    return out + "\"";
}

} // namespace KavrelTools

#endif
