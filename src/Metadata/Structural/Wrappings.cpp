/*
 * Catalogues essence-container labels. An entry is written as sixteen dotted hex bytes, matching
 * the 16 given to the catalogue macro.
 */
#include <Kavrel/Metadata/Structural/Wrappings.h>

#include "Metadata/Structural/ConstantCatalogue.h"

// Essence-container labels.
#define KAVREL_WRAPPINGS(X) \
    X(multipleWrapping, "06.0e.2b.34.04.01.01.03.0d.01.03.01.02.7f.01.00")

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

KAVREL_CONSTANT_CATALOGUE(Wrappings, Types::UniversalLabel, 16, KAVREL_WRAPPINGS)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
