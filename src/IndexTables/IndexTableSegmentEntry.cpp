#include <Kavrel/IndexTables/IndexTableSegmentEntry.h>

namespace Kavrel
{
namespace IndexTables
{

IndexTableSegmentEntry::~IndexTableSegmentEntry() {}

} // namespace IndexTables
} // namespace Kavrel
