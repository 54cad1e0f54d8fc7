#ifndef KAVREL_EXCEPTIONS_OPERATIONNOTALLOWED_H
#define KAVREL_EXCEPTIONS_OPERATIONNOTALLOWED_H

#include <Kavrel/Exceptions/BaseException.h>

/// Thrown when the object's configuration or progress forbids a call (a source added once started).
KAVREL_DECLARE_EXCEPTION(OperationNotAllowed, 42)

#endif
