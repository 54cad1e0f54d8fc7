#ifndef KAVREL_EXCEPTIONS_INVALIDVALUE_H
#define KAVREL_EXCEPTIONS_INVALIDVALUE_H

#include <Kavrel/Exceptions/BaseException.h>

/// Thrown when a value from a caller or a file lies outside what its field or parameter allows.
KAVREL_DECLARE_EXCEPTION(InvalidValue, 16)

#endif
