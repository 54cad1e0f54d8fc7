#ifndef KAVREL_EXCEPTIONS_INVALIDELEMENT_H
#define KAVREL_EXCEPTIONS_INVALIDELEMENT_H

#include <Kavrel/Exceptions/BaseException.h>

/// Thrown when an element or entry cannot be taken: an invalid index entry, a track without edit rate.
KAVREL_DECLARE_EXCEPTION(InvalidElement, 6)

#endif
