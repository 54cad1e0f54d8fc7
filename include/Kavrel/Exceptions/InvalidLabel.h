#ifndef KAVREL_EXCEPTIONS_INVALIDLABEL_H
#define KAVREL_EXCEPTIONS_INVALIDLABEL_H

#include <Kavrel/Exceptions/BaseException.h>

KAVREL_DECLARE_EXCEPTION(InvalidLabel, 35)

#endif
