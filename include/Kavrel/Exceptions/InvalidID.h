#ifndef KAVREL_EXCEPTIONS_INVALIDID_H
#define KAVREL_EXCEPTIONS_INVALIDID_H

#include <Kavrel/Exceptions/BaseException.h>

/// Thrown when an index segment's BodySID or IndexSID differs from its table's or cache's.
KAVREL_DECLARE_EXCEPTION(InvalidID, 9)

#endif
