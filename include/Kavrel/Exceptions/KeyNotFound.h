#ifndef KAVREL_EXCEPTIONS_KEYNOTFOUND_H
#define KAVREL_EXCEPTIONS_KEYNOTFOUND_H

#include <Kavrel/Exceptions/BaseException.h>

KAVREL_DECLARE_EXCEPTION(KeyNotFound, 24)

#endif
