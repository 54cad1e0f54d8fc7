#include <Tovrin/Framework/Counter.h>

#include <map>
#include <mutex>
#include <string>

namespace Tovrin
{
namespace Framework
{
namespace Counting
{

namespace
{
// Never destroyed, like the counters it guards.
std::mutex& registryLock()
{
    static std::mutex* lock = new std::mutex;
    return *lock;
}
} // namespace

Counter& Counter::counter(char const* name)
{
    // Counters are never destroyed, so that a use during static
    // destruction still finds its counter.
    static std::map<std::string, Counter*>* registry = new std::map<std::string, Counter*>;
    std::lock_guard<std::mutex> guard(registryLock());
    Counter*& c = (*registry)[name ? name : ""];
    if (c == nullptr)
        c = new Counter;
    return *c;
}

std::uint32_t Counter::next()
{
    std::lock_guard<std::mutex> guard(registryLock());
    return ++value_;
}

void Counter::reset()
{
    std::lock_guard<std::mutex> guard(registryLock());
    value_ = 0;
}

} // namespace Counting
} // namespace Framework
} // namespace Tovrin
