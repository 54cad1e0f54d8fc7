#ifndef KAVREL_EXCEPTIONS_INVALIDTYPE_H
#define KAVREL_EXCEPTIONS_INVALIDTYPE_H

#include <Kavrel/Exceptions/BaseException.h>

KAVREL_DECLARE_EXCEPTION(InvalidType, 40)

#endif
