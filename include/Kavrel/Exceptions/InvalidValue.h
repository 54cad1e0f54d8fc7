#ifndef KAVREL_EXCEPTIONS_INVALIDVALUE_H
#define KAVREL_EXCEPTIONS_INVALIDVALUE_H

#include <Kavrel/Exceptions/BaseException.h>

KAVREL_DECLARE_EXCEPTION(InvalidValue, 16)

#endif
