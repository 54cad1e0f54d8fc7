#ifndef KAVREL_EXCEPTIONS_INVALIDINDEXSEGMENT_H
#define KAVREL_EXCEPTIONS_INVALIDINDEXSEGMENT_H

#include <Kavrel/Exceptions/BaseException.h>

/// Thrown when an index table segment has a wrong key or items that contradict each other.
KAVREL_DECLARE_EXCEPTION(InvalidIndexSegment, 10)

#endif
