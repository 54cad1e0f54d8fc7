#ifndef KAVREL_EXCEPTIONS_NOTFOUNDINPRIMER_H
#define KAVREL_EXCEPTIONS_NOTFOUNDINPRIMER_H

#include <Kavrel/Exceptions/BaseException.h>

/// Thrown when neither the primer nor the dictionary resolves a local tag to a label.
KAVREL_DECLARE_EXCEPTION(NotFoundInPrimer, 32)

#endif
