#ifndef KAVREL_PROTECTED_EXCEPTIONS_RAISE_H
#define KAVREL_PROTECTED_EXCEPTIONS_RAISE_H

// Throw sites of the library. Condition texts are passed explicitly: they are
// part of the messages callers see.

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/Templates/Enforcement.h>

/// Internal check: Exceptions::Assertion whose message is the condition text.
#define KAVREL_ASSERT(condition, text)                                                       \
    do                                                                                       \
    {                                                                                        \
        if (!(condition))                                                                    \
            throw ::Kavrel::Exceptions::Assertion(text, __FILE__, __LINE__);                 \
    } while (0)

/// Check on input: E with "text: explanation".
#define KAVREL_ENFORCE(condition, E, text, explanation)                                      \
    do                                                                                       \
    {                                                                                        \
        if (!(condition))                                                                    \
            ::Kavrel::Templates::enforcementFailed<E>(text, explanation, __FILE__, __LINE__); \
    } while (0)

/// Throws E with a plain message.
#define KAVREL_THROW(E, message) throw E(message, __FILE__, __LINE__)

#endif
