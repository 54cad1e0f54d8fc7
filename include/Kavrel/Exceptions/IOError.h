#ifndef KAVREL_EXCEPTIONS_IOERROR_H
#define KAVREL_EXCEPTIONS_IOERROR_H

#include <Kavrel/Exceptions/BaseException.h>

/// Thrown when a file or stream operation fails or a streaming source stops growing.
KAVREL_DECLARE_EXCEPTION(IOError, 26)

#endif
