#ifndef KAVREL_EXCEPTIONS_NOTIMPLEMENTED_H
#define KAVREL_EXCEPTIONS_NOTIMPLEMENTED_H

#include <Kavrel/Exceptions/BaseException.h>

/// Thrown for a case the library knowingly leaves out (UUID time snaps 2 and 3, some index tables).
KAVREL_DECLARE_EXCEPTION(NotImplemented, 37)

#endif
