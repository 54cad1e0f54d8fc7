#ifndef KAVREL_EXCEPTIONS_INVALIDCHANGE_H
#define KAVREL_EXCEPTIONS_INVALIDCHANGE_H

#include <Kavrel/Exceptions/BaseException.h>

KAVREL_DECLARE_EXCEPTION(InvalidChange, 5)

#endif
