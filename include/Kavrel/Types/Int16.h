#ifndef KAVREL_TYPES_INT16_H
#define KAVREL_TYPES_INT16_H

// The integer value classes are declared together, from one template.
#include <Kavrel/Types/Integers.h>

#endif
