#ifndef KAVREL_EXCEPTIONS_INVALIDSTATE_H
#define KAVREL_EXCEPTIONS_INVALIDSTATE_H

#include <Kavrel/Exceptions/BaseException.h>

/// Thrown when a call comes out of order: before a preload or setup, or a second commit.
KAVREL_DECLARE_EXCEPTION(InvalidState, 43)

#endif
