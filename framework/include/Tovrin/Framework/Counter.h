#ifndef TOVRIN_FRAMEWORK_COUNTER_H
#define TOVRIN_FRAMEWORK_COUNTER_H

#include <cstdint>

namespace Tovrin
{
namespace Framework
{
namespace Counting
{

/// A process-wide named counter. After reset() the sequence of next()
/// values is the same in every run: 1, 2, 3, ...
class Counter
{
public:
    /// The counter of that name, created on first use; never destroyed.
    static Counter& counter(char const* name);

    std::uint32_t next();
    void reset();

private:
    Counter() = default;
    std::uint32_t value_ = 0;
};

} // namespace Counting
} // namespace Framework
} // namespace Tovrin

#endif
