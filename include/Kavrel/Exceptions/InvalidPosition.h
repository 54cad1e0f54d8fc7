#ifndef KAVREL_EXCEPTIONS_INVALIDPOSITION_H
#define KAVREL_EXCEPTIONS_INVALIDPOSITION_H

#include <Kavrel/Exceptions/BaseException.h>

KAVREL_DECLARE_EXCEPTION(InvalidPosition, 12)

#endif
