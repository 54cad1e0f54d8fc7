#include <Kavrel/IndexTables/IndexTableSegmentListener.h>

namespace Kavrel
{
namespace IndexTables
{

IndexTableSegmentListener::~IndexTableSegmentListener() {}

} // namespace IndexTables
} // namespace Kavrel
