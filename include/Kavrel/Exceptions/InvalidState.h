#ifndef KAVREL_EXCEPTIONS_INVALIDSTATE_H
#define KAVREL_EXCEPTIONS_INVALIDSTATE_H

#include <Kavrel/Exceptions/BaseException.h>

KAVREL_DECLARE_EXCEPTION(InvalidState, 43)

#endif
