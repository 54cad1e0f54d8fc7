/*
 * Turns a failed check into an exception of the caller's type E, joining the expression text and
 * the explanation into one message. The std::string and std::wstring overloads forward to the
 * pointer overloads, which build the message and throw.
 */
#ifndef KAVREL_TEMPLATES_ENFORCEMENT_H
#define KAVREL_TEMPLATES_ENFORCEMENT_H

#include <Kavrel/Export.h>

#include <string>

namespace Kavrel
{
namespace Templates
{

namespace Detail
{
KAVREL_API std::wstring widen(char const* text);
}

/// Throws E whose message is expression + ": " + explanation. Never returns.
template <class E>
[[noreturn]] void enforcementFailed(char const* expression, char const* explanation, char const* file,
                                    int line)
{
    // "n > 0" with "n is 0" gives "n > 0: n is 0". The buffer dies during unwinding, so E must
    // copy the text.
    std::string message(expression);
    message += ": ";
    message += explanation;
    throw E(message.c_str(), file, line);
}

/// The same with a wide explanation: the expression is widened first.
template <class E>
[[noreturn]] void enforcementFailed(char const* expression, wchar_t const* explanation, char const* file,
                                    int line)
{
    std::wstring message(Detail::widen(expression));
    message += L": ";
    message += explanation;
    throw E(message.c_str(), file, line);
}

template <class E>
[[noreturn]] void enforcementFailed(char const* expression, std::string const& explanation,
                                    char const* file, int line)
{
    // E can't be deduced, so it is named again. Text after an embedded null is lost through
    // c_str().
    enforcementFailed<E>(expression, explanation.c_str(), file, line);
}

template <class E>
[[noreturn]] void enforcementFailed(char const* expression, std::wstring const& explanation,
                                    char const* file, int line)
{
    enforcementFailed<E>(expression, explanation.c_str(), file, line);
}

} // namespace Templates
} // namespace Kavrel

#endif
