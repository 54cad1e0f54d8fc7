#ifndef KAVREL_EXCEPTIONS_UNIVERSALLABELCOLLISION_H
#define KAVREL_EXCEPTIONS_UNIVERSALLABELCOLLISION_H

#include <Kavrel/Exceptions/BaseException.h>

/// Thrown when a primer maps a statically assigned local tag to another label.
KAVREL_DECLARE_EXCEPTION(UniversalLabelCollision, 34)

#endif
