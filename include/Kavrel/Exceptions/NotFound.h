#ifndef KAVREL_EXCEPTIONS_NOTFOUND_H
#define KAVREL_EXCEPTIONS_NOTFOUND_H

#include <Kavrel/Exceptions/BaseException.h>

KAVREL_DECLARE_EXCEPTION(NotFound, 31)

#endif
