#ifndef KAVREL_EXCEPTIONS_INVALIDSTRUCTURE_H
#define KAVREL_EXCEPTIONS_INVALIDSTRUCTURE_H

#include <Kavrel/Exceptions/BaseException.h>

/// Thrown when metadata has the wrong shape: no Preface or two, a track without sequence or clip.
KAVREL_DECLARE_EXCEPTION(InvalidStructure, 23)

#endif
