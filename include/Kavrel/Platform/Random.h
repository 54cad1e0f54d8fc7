#ifndef KAVREL_PLATFORM_RANDOM_H
#define KAVREL_PLATFORM_RANDOM_H

#include <Kavrel/Export.h>

namespace Kavrel
{
namespace Platform
{

/// One uniformly distributed random byte, 0-255.
KAVREL_API int rand();
/// Does nothing: the random source seeds itself.
KAVREL_API void srand();

} // namespace Platform
} // namespace Kavrel

#endif
