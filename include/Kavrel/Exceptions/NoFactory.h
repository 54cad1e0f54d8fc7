#ifndef KAVREL_EXCEPTIONS_NOFACTORY_H
#define KAVREL_EXCEPTIONS_NOFACTORY_H

#include <Kavrel/Exceptions/BaseException.h>

KAVREL_DECLARE_EXCEPTION(NoFactory, 29)

#endif
