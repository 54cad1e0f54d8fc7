#ifndef KAVREL_EXCEPTIONS_INVALIDKEY_H
#define KAVREL_EXCEPTIONS_INVALIDKEY_H

#include <Kavrel/Exceptions/BaseException.h>

KAVREL_DECLARE_EXCEPTION(InvalidKey, 14)

#endif
