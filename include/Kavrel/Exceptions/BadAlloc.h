#ifndef KAVREL_EXCEPTIONS_BADALLOC_H
#define KAVREL_EXCEPTIONS_BADALLOC_H

#include <Kavrel/Exceptions/BaseException.h>

KAVREL_DECLARE_EXCEPTION(BadAlloc, 2)

#endif
