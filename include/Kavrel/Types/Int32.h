#ifndef KAVREL_TYPES_INT32_H
#define KAVREL_TYPES_INT32_H

// The integer value classes are declared together, from one template.
#include <Kavrel/Types/Integers.h>

#endif
