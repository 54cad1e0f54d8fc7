#include <Kavrel/GenericStream/Source.h>

namespace Kavrel
{
namespace GenericStream
{

Source::~Source() = default;

} // namespace GenericStream
} // namespace Kavrel
