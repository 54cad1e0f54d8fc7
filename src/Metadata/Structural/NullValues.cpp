/*
 * Defines the NullValues catalogue, whose one constant is a 64-byte UMID.
 */
#include <Kavrel/Metadata/Structural/NullValues.h>

#include "Metadata/Structural/ConstantCatalogue.h"

// The null extended UMID.
#define KAVREL_NULL_VALUES(X) \
    X(nullUMID64, "00.00.00.00.00.00.00.00.00.00.00.00.00.00.00.00" \
      ".00.00.00.00.00.00.00.00.00.00.00.00.00.00.00.00" \
      ".00.00.00.00.00.00.00.00.00.00.00.00.00.00.00.00" \
      ".00.00.00.00.00.00.00.00.00.00.00.00.00.00.00.00")

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

// The text is four adjacent literals of 16 groups, joined into 64; the leading dots keep the
// separators.
KAVREL_CONSTANT_CATALOGUE(NullValues, Types::UMID64, 64, KAVREL_NULL_VALUES)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
