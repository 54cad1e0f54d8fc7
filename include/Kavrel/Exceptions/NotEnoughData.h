#ifndef KAVREL_EXCEPTIONS_NOTENOUGHDATA_H
#define KAVREL_EXCEPTIONS_NOTENOUGHDATA_H

#include <Kavrel/Exceptions/BaseException.h>

/// Thrown when a source ends before the bytes a structure needs.
KAVREL_DECLARE_EXCEPTION(NotEnoughData, 30)

#endif
