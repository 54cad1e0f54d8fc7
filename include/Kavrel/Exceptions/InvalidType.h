#ifndef KAVREL_EXCEPTIONS_INVALIDTYPE_H
#define KAVREL_EXCEPTIONS_INVALIDTYPE_H

#include <Kavrel/Exceptions/BaseException.h>

/// Thrown when a type is asked for what it lacks (a variable size type's fixed size) or an object is missing.
KAVREL_DECLARE_EXCEPTION(InvalidType, 40)

#endif
