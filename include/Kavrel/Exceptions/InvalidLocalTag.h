#ifndef KAVREL_EXCEPTIONS_INVALIDLOCALTAG_H
#define KAVREL_EXCEPTIONS_INVALIDLOCALTAG_H

#include <Kavrel/Exceptions/BaseException.h>

/// Thrown when a local tag is 00.00 or no free local tag is left to assign.
KAVREL_DECLARE_EXCEPTION(InvalidLocalTag, 13)

#endif
