#ifndef KAVREL_EXCEPTIONS_OSERROR_H
#define KAVREL_EXCEPTIONS_OSERROR_H

#include <Kavrel/Exceptions/BaseException.h>

KAVREL_DECLARE_EXCEPTION(OSError, 41)

#endif
