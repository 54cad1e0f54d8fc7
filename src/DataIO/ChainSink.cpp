#include <Kavrel/DataIO/ChainSink.h>

namespace Kavrel
{
namespace DataIO
{

ChainSink::~ChainSink() = default;

} // namespace DataIO
} // namespace Kavrel
