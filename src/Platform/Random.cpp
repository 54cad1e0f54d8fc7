#include <Kavrel/Platform/Random.h>

#include <Tovrin/Framework/Random.h>

namespace Kavrel
{
namespace Platform
{

int rand()
{
    return static_cast<int>(Tovrin::Framework::Framework::randomNumber() & 0xFFu);
}

void srand()
{
}

} // namespace Platform
} // namespace Kavrel
