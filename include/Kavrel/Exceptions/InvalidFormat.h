#ifndef KAVREL_EXCEPTIONS_INVALIDFORMAT_H
#define KAVREL_EXCEPTIONS_INVALIDFORMAT_H

#include <Kavrel/Exceptions/BaseException.h>

KAVREL_DECLARE_EXCEPTION(InvalidFormat, 8)

#endif
