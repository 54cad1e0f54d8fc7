#ifndef KAVREL_EXCEPTIONS_ASSERTION_H
#define KAVREL_EXCEPTIONS_ASSERTION_H

#include <Kavrel/Exceptions/BaseException.h>

/// Thrown when an internal invariant breaks or a caller passes what no caller may (a null pointer).
KAVREL_DECLARE_EXCEPTION(Assertion, 1)

#endif
