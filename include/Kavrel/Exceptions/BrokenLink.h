#ifndef KAVREL_EXCEPTIONS_BROKENLINK_H
#define KAVREL_EXCEPTIONS_BROKENLINK_H

#include <Kavrel/Exceptions/BaseException.h>

KAVREL_DECLARE_EXCEPTION(BrokenLink, 3)

#endif
