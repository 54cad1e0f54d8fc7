#include <Tovrin/Framework/Random.h>

#include <mutex>
#include <random>

namespace Tovrin
{
namespace Framework
{
namespace Framework
{

unsigned int randomNumber()
{
    static std::mutex lock;
    static std::mt19937 engine([] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937(seed);
    }());
    std::lock_guard<std::mutex> guard(lock);
    return static_cast<unsigned int>(engine());
}

} // namespace Framework
} // namespace Framework
} // namespace Tovrin
