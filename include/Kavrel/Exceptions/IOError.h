#ifndef KAVREL_EXCEPTIONS_IOERROR_H
#define KAVREL_EXCEPTIONS_IOERROR_H

#include <Kavrel/Exceptions/BaseException.h>

KAVREL_DECLARE_EXCEPTION(IOError, 26)

#endif
