#ifndef KAVREL_EXCEPTIONS_INVALIDELEMENTLENGTH_H
#define KAVREL_EXCEPTIONS_INVALIDELEMENTLENGTH_H

#include <Kavrel/Exceptions/BaseException.h>

/// Thrown when a value is too long for the length field that must hold it.
KAVREL_DECLARE_EXCEPTION(InvalidElementLength, 7)

#endif
