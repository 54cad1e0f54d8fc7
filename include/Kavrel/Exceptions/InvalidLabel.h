#ifndef KAVREL_EXCEPTIONS_INVALIDLABEL_H
#define KAVREL_EXCEPTIONS_INVALIDLABEL_H

#include <Kavrel/Exceptions/BaseException.h>

/// Thrown when a text does not spell a label or identifier (not hexadecimal, an OID number over 255).
KAVREL_DECLARE_EXCEPTION(InvalidLabel, 35)

#endif
