#ifndef KAVREL_TYPES_UINT8_H
#define KAVREL_TYPES_UINT8_H

// The integer value classes are declared together, from one template.
#include <Kavrel/Types/Integers.h>

#endif
