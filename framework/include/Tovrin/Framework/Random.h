#ifndef TOVRIN_FRAMEWORK_RANDOM_H
#define TOVRIN_FRAMEWORK_RANDOM_H

namespace Tovrin
{
namespace Framework
{
namespace Framework
{

/// A random number whose bits, the low byte in particular, are uniformly
/// distributed; seeded from the operating system's entropy source.
unsigned int randomNumber();

} // namespace Framework
} // namespace Framework
} // namespace Tovrin

#endif
