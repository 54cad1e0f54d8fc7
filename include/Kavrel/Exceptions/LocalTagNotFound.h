#ifndef KAVREL_EXCEPTIONS_LOCALTAGNOTFOUND_H
#define KAVREL_EXCEPTIONS_LOCALTAGNOTFOUND_H

#include <Kavrel/Exceptions/BaseException.h>

/// Thrown when a label has no local tag in the dictionary or a static local tag is missing from it.
KAVREL_DECLARE_EXCEPTION(LocalTagNotFound, 27)

#endif
