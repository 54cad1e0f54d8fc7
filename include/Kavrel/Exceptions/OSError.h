#ifndef KAVREL_EXCEPTIONS_OSERROR_H
#define KAVREL_EXCEPTIONS_OSERROR_H

#include <Kavrel/Exceptions/BaseException.h>

/// Thrown when the operating system lacks what the library needs of it, such as a temporary directory.
KAVREL_DECLARE_EXCEPTION(OSError, 41)

#endif
