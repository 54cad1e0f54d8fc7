#ifndef KAVREL_EXCEPTIONS_ALREADYSET_H
#define KAVREL_EXCEPTIONS_ALREADYSET_H

#include <Kavrel/Exceptions/BaseException.h>

/// Thrown when something that is filed once is filed again: a meta attribute's label, a system analyzer.
KAVREL_DECLARE_EXCEPTION(AlreadySet, 17)

#endif
