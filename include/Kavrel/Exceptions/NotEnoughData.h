#ifndef KAVREL_EXCEPTIONS_NOTENOUGHDATA_H
#define KAVREL_EXCEPTIONS_NOTENOUGHDATA_H

#include <Kavrel/Exceptions/BaseException.h>

KAVREL_DECLARE_EXCEPTION(NotEnoughData, 30)

#endif
