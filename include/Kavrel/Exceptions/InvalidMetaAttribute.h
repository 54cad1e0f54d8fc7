#ifndef KAVREL_EXCEPTIONS_INVALIDMETAATTRIBUTE_H
#define KAVREL_EXCEPTIONS_INVALIDMETAATTRIBUTE_H

#include <Kavrel/Exceptions/BaseException.h>

/// Thrown when an element lacks the meta attribute it needs or a value does not fit it.
KAVREL_DECLARE_EXCEPTION(InvalidMetaAttribute, 15)

#endif
