#ifndef KAVREL_EXCEPTIONS_INVALIDCHANGE_H
#define KAVREL_EXCEPTIONS_INVALIDCHANGE_H

#include <Kavrel/Exceptions/BaseException.h>

/// Thrown when a metadata set refuses an edit (a value of another type, none for a required property).
KAVREL_DECLARE_EXCEPTION(InvalidChange, 5)

#endif
