#ifndef KAVREL_EXCEPTIONS_KEYNOTFOUND_H
#define KAVREL_EXCEPTIONS_KEYNOTFOUND_H

#include <Kavrel/Exceptions/BaseException.h>

/// Thrown when no key starts within the bytes a key search may skip.
KAVREL_DECLARE_EXCEPTION(KeyNotFound, 24)

#endif
