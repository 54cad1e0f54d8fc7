#ifndef KAVREL_EXCEPTIONS_INVALIDFORMAT_H
#define KAVREL_EXCEPTIONS_INVALIDFORMAT_H

#include <Kavrel/Exceptions/BaseException.h>

/// Thrown when bytes of a file, an essence stream or a text break the format they claim.
KAVREL_DECLARE_EXCEPTION(InvalidFormat, 8)

#endif
