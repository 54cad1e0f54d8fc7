/*
 * Defines the empty destructors of the two map interfaces that Dictionary implements.
 */
#include <Kavrel/MetaMetadata/LocalTagMap.h>
#include <Kavrel/MetaMetadata/UniversalLabelMap.h>

namespace Kavrel
{
namespace MetaMetadata
{

LocalTagMap::~LocalTagMap() {}

UniversalLabelMap::~UniversalLabelMap() {}

} // namespace MetaMetadata
} // namespace Kavrel
