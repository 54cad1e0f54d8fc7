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
    // Kept for the life of the process, so that identifiers made during
    // static destruction still draw from a live generator.
    static std::mutex* lock = new std::mutex;
    static std::mt19937* engine = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return new std::mt19937(seed);
    }();
    std::lock_guard<std::mutex> guard(*lock);
    return static_cast<unsigned int>((*engine)());
}

} // namespace Framework
} // namespace Framework
} // namespace Tovrin
