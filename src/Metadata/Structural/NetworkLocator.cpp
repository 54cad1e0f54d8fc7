/*
 * Defines the Locator that holds its target as one UTF-16 text, urlString.
 */
#include <Kavrel/Metadata/Structural/NetworkLocator.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

KAVREL_STRUCTURAL_LEAF_CLASS(NetworkLocator, Locator, networkLocator)
KAVREL_STRUCTURAL_ACCEPT(NetworkLocator)

KAVREL_STRUCTURAL_SIMPLE(NetworkLocator, urlString, Types::UTF16String, urlString)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
