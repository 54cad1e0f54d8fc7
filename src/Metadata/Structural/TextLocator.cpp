/*
 * Defines TextLocator as a leaf set under Locator, with one attribute of its own, the UTF-16 text
 * locatorName.
 */
#include <Kavrel/Metadata/Structural/TextLocator.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

KAVREL_STRUCTURAL_LEAF_CLASS(TextLocator, Locator, textLocator)
KAVREL_STRUCTURAL_ACCEPT(TextLocator)

KAVREL_STRUCTURAL_SIMPLE(TextLocator, locatorName, Types::UTF16String, locatorName)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
