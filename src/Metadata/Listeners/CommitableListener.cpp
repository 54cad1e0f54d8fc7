#include <Kavrel/Metadata/Listeners/CommitableListener.h>

namespace Kavrel
{
namespace Metadata
{
namespace Listeners
{

CommitableListener::~CommitableListener() {}

} // namespace Listeners
} // namespace Metadata
} // namespace Kavrel
