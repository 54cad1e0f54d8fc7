#ifndef KAVREL_EXCEPTIONS_INVALIDMETAELEMENT_H
#define KAVREL_EXCEPTIONS_INVALIDMETAELEMENT_H

#include <Kavrel/Exceptions/BaseException.h>

/// Thrown when a meta element is built on a type it cannot describe or a set lacks one asked for.
KAVREL_DECLARE_EXCEPTION(InvalidMetaElement, 19)

#endif
