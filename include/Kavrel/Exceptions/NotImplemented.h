#ifndef KAVREL_EXCEPTIONS_NOTIMPLEMENTED_H
#define KAVREL_EXCEPTIONS_NOTIMPLEMENTED_H

#include <Kavrel/Exceptions/BaseException.h>

KAVREL_DECLARE_EXCEPTION(NotImplemented, 37)

#endif
