#ifndef KAVREL_EXCEPTIONS_NOTFOUND_H
#define KAVREL_EXCEPTIONS_NOTFOUND_H

#include <Kavrel/Exceptions/BaseException.h>

/// Thrown when what is asked for by key, label, number or name is not there.
KAVREL_DECLARE_EXCEPTION(NotFound, 31)

#endif
