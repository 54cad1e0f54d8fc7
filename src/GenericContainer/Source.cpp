#include <Kavrel/GenericContainer/Source.h>

namespace Kavrel
{
namespace GenericContainer
{

Source::~Source() = default;

} // namespace GenericContainer
} // namespace Kavrel
