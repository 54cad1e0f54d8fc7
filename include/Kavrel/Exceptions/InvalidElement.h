#ifndef KAVREL_EXCEPTIONS_INVALIDELEMENT_H
#define KAVREL_EXCEPTIONS_INVALIDELEMENT_H

#include <Kavrel/Exceptions/BaseException.h>

KAVREL_DECLARE_EXCEPTION(InvalidElement, 6)

#endif
