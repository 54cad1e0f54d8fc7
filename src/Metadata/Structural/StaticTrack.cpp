#include <Kavrel/Metadata/Structural/StaticTrack.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

KAVREL_STRUCTURAL_LEAF_CLASS(StaticTrack, Track, staticTrack)
KAVREL_STRUCTURAL_ACCEPT(StaticTrack)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
