#ifndef KAVREL_EXCEPTIONS_INDEXOUTOFBOUNDS_H
#define KAVREL_EXCEPTIONS_INDEXOUTOFBOUNDS_H

#include <Kavrel/Exceptions/BaseException.h>

/// Thrown when an index or position lies past the end of a collection, array, buffer or segment.
KAVREL_DECLARE_EXCEPTION(IndexOutOfBounds, 4)

#endif
