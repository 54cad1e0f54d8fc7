#ifndef KAVREL_EXCEPTIONS_BADALLOC_H
#define KAVREL_EXCEPTIONS_BADALLOC_H

#include <Kavrel/Exceptions/BaseException.h>

/// Thrown when memory (an allocation, a memory sink, source or block) or a mutex cannot be had.
KAVREL_DECLARE_EXCEPTION(BadAlloc, 2)

#endif
