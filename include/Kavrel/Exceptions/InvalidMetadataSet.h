#ifndef KAVREL_EXCEPTIONS_INVALIDMETADATASET_H
#define KAVREL_EXCEPTIONS_INVALIDMETADATASET_H

#include <Kavrel/Exceptions/BaseException.h>

/// Thrown when a set's key, length widths or missing InstanceUID keep it from being read or referenced.
KAVREL_DECLARE_EXCEPTION(InvalidMetadataSet, 18)

#endif
