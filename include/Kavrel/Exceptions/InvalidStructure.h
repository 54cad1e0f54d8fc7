#ifndef KAVREL_EXCEPTIONS_INVALIDSTRUCTURE_H
#define KAVREL_EXCEPTIONS_INVALIDSTRUCTURE_H

#include <Kavrel/Exceptions/BaseException.h>

KAVREL_DECLARE_EXCEPTION(InvalidStructure, 23)

#endif
