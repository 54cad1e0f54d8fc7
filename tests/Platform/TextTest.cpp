/*
 * Checks the conversions between wide and narrow text and the text of the last system error. The
 * tables feed wstringToString one case after another: the first compares exact bytes, the second
 * probes the length limit from both sides. Values of 0x200000 and above come out as a
 * six-character placeholder, and the length table counts on that size. The last test passes its
 * input through errno.
 */
#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/Platform/Text.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

using namespace Kavrel;

TEST(PlatformText, WideToUtf8GivesExactBytes)
{
    struct Case
    {
        std::wstring wide;
        std::string bytes;
    };
    // One wide character gives one to four bytes, and the cases sit on both sides of each step:
    // 0x7FF still gives two bytes, 0x800 three. Values above 0xFFFF need a 32-bit wchar_t. The
    // last literal is split before b, because the hex escape would take b as another digit.
    Case const cases[] = {
        {L"", ""},
        {L"abc", "abc"},
        {std::wstring(1, wchar_t(0x7F)), "\x7F"},
        {std::wstring(1, wchar_t(0x80)), "\xC2\x80"},
        {std::wstring(1, wchar_t(0xE9)), "\xC3\xA9"},
        {std::wstring(1, wchar_t(0x7FF)), "\xDF\xBF"},
        {std::wstring(1, wchar_t(0x800)), "\xE0\xA0\x80"},
        {std::wstring(1, wchar_t(0x20AC)), "\xE2\x82\xAC"},
        {std::wstring(1, wchar_t(0xFFFF)), "\xEF\xBF\xBF"},
        {std::wstring(1, wchar_t(0x10000)), "\xF0\x90\x80\x80"},
        {std::wstring(1, wchar_t(0x1F600)), "\xF0\x9F\x98\x80"},
        {std::wstring(1, wchar_t(0x10FFFF)), "\xF4\x8F\xBF\xBF"},
        // No check of scalar values: surrogates and values up to 0x1FFFFF
        // are encoded like any other.
        {std::wstring(1, wchar_t(0xD800)), "\xED\xA0\x80"},
        {std::wstring(1, wchar_t(0x1FFFFF)), "\xF7\xBF\xBF\xBF"},
        {std::wstring(1, wchar_t(0x200000)), "&#x00;"},
        {std::wstring(1, wchar_t(-1)), "&#x00;"},
        {std::wstring(L"a") + wchar_t(0x20AC) + L"b", "a\xE2\x82\xAC" "b"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.bytes, Platform::wstringToString(c.wide.c_str())) << "first character " << std::hex
                                                                      << (c.wide.empty() ? 0 : long(c.wide[0]));
}

TEST(PlatformText, WideToUtf8AcceptsAtMost1023Bytes)
{
    struct Case
    {
        std::wstring wide;
        bool fits;
    };
    std::wstring twoByte(1, wchar_t(0xE9));
    std::wstring placeholder(1, wchar_t(0x200000));
    auto repeat = [](std::wstring const& unit, int count) {
        std::wstring s;
        for (int i = 0; i < count; ++i)
            s += unit;
        return s;
    };
    // Two-byte characters cannot reach 1023 alone: 511 of them give 1022 bytes and the a fills the
    // last one.
    Case const cases[] = {
        {std::wstring(1023, L'a'), true},
        {std::wstring(1024, L'a'), false},
        {repeat(twoByte, 511) + L"a", true},                 // 1023 bytes
        {repeat(twoByte, 512), false},                       // 1024 bytes
        {repeat(placeholder, 170) + L"abc", true},           // 1020 + 3 bytes
        {repeat(placeholder, 170) + L"abcd", false},         // 1024 bytes
    };
    for (Case const& c : cases)
    {
        if (c.fits)
        {
            EXPECT_NO_THROW(Platform::wstringToString(c.wide.c_str())) << c.wide.size();
            continue;
        }
        try
        {
            Platform::wstringToString(c.wide.c_str());
            ADD_FAILURE() << "no assertion for " << c.wide.size() << " characters";
        }
        catch (Exceptions::Assertion const& e)
        {
            // The message is the text of the failed condition, so rewording that condition in the
            // library breaks this line.
            EXPECT_STREQ(L"convertedChars <= s.size ()", e.message());
        }
    }
    EXPECT_EQ(1023u, Platform::wstringToString(std::wstring(1023, L'x').c_str()).size());
}

TEST(PlatformText, NarrowAsciiToWideKeepsEveryCharacter)
{
    // Starts at 1, since the input ends at the first zero.
    std::string ascii;
    for (int c = 1; c < 0x80; ++c)
        ascii.push_back(char(c));
    std::wstring wide = Platform::stringToWstring(ascii.c_str());
    ASSERT_EQ(ascii.size(), wide.size());
    for (std::size_t i = 0; i < ascii.size(); ++i)
        EXPECT_EQ(wchar_t(ascii[i]), wide[i]);
    EXPECT_EQ(L"", Platform::stringToWstring(""));
}

TEST(PlatformText, LastErrorMessageIsTheSystemText)
{
    // Set right before the call, as a library call in between may change errno.
    errno = ENOENT;
    EXPECT_EQ(L"No such file or directory", Platform::lastErrorMessage());
}
