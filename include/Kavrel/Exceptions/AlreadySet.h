#ifndef KAVREL_EXCEPTIONS_ALREADYSET_H
#define KAVREL_EXCEPTIONS_ALREADYSET_H

#include <Kavrel/Exceptions/BaseException.h>

KAVREL_DECLARE_EXCEPTION(AlreadySet, 17)

#endif
