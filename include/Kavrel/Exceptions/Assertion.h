#ifndef KAVREL_EXCEPTIONS_ASSERTION_H
#define KAVREL_EXCEPTIONS_ASSERTION_H

#include <Kavrel/Exceptions/BaseException.h>

KAVREL_DECLARE_EXCEPTION(Assertion, 1)

#endif
