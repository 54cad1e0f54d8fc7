#ifndef KAVREL_EXCEPTIONS_INVALIDPOSITION_H
#define KAVREL_EXCEPTIONS_INVALIDPOSITION_H

#include <Kavrel/Exceptions/BaseException.h>

/// Thrown when a stream offset lies outside a partition's body or beyond any file.
KAVREL_DECLARE_EXCEPTION(InvalidPosition, 12)

#endif
