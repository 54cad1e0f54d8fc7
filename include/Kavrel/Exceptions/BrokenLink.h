#ifndef KAVREL_EXCEPTIONS_BROKENLINK_H
#define KAVREL_EXCEPTIONS_BROKENLINK_H

#include <Kavrel/Exceptions/BaseException.h>

/// Thrown when a package or file descriptor that the metadata links to is not in the file.
KAVREL_DECLARE_EXCEPTION(BrokenLink, 3)

#endif
