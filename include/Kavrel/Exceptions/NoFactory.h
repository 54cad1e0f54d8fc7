#ifndef KAVREL_EXCEPTIONS_NOFACTORY_H
#define KAVREL_EXCEPTIONS_NOFACTORY_H

#include <Kavrel/Exceptions/BaseException.h>

/// Thrown when a value is asked of a type no factory is registered for.
KAVREL_DECLARE_EXCEPTION(NoFactory, 29)

#endif
