#ifndef KAVREL_EXCEPTIONS_INVALIDPARTITIONSTATUS_H
#define KAVREL_EXCEPTIONS_INVALIDPARTITIONSTATUS_H

#include <Kavrel/Exceptions/BaseException.h>

/// Thrown when a partition pack key's status byte names no partition status.
KAVREL_DECLARE_EXCEPTION(InvalidPartitionStatus, 22)

#endif
