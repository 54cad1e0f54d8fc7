#ifndef KAVREL_EXCEPTIONS_METADATASETREFERENCENOTALLOWED_H
#define KAVREL_EXCEPTIONS_METADATASETREFERENCENOTALLOWED_H

#include <Kavrel/Exceptions/BaseException.h>

/// Thrown when a reference targets a set of a kind its property does not allow.
KAVREL_DECLARE_EXCEPTION(MetadataSetReferenceNotAllowed, 28)

#endif
