#ifndef KAVREL_EXCEPTIONS_INVALIDPARTITIONKIND_H
#define KAVREL_EXCEPTIONS_INVALIDPARTITIONKIND_H

#include <Kavrel/Exceptions/BaseException.h>

/// Thrown when a partition pack key's kind byte names no partition kind.
KAVREL_DECLARE_EXCEPTION(InvalidPartitionKind, 21)

#endif
