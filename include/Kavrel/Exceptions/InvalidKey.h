#ifndef KAVREL_EXCEPTIONS_INVALIDKEY_H
#define KAVREL_EXCEPTIONS_INVALIDKEY_H

#include <Kavrel/Exceptions/BaseException.h>

/// Thrown when a partition, primer or random index pack is read from a packet of another key.
KAVREL_DECLARE_EXCEPTION(InvalidKey, 14)

#endif
