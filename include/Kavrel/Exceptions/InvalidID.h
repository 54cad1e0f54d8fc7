#ifndef KAVREL_EXCEPTIONS_INVALIDID_H
#define KAVREL_EXCEPTIONS_INVALIDID_H

#include <Kavrel/Exceptions/BaseException.h>

KAVREL_DECLARE_EXCEPTION(InvalidID, 9)

#endif
