#include <Kavrel/Metadata/Structural/DistiguishedValue.h>

#include "Metadata/Structural/ConstantCatalogue.h"

// The basic UMID that stands for no package.
#define KAVREL_DISTINGUISHED_VALUES(X) \
    X(nullUMID32, "00.00.00.00.00.00.00.00.00.00.00.00.00.00.00.00" \
      ".00.00.00.00.00.00.00.00.00.00.00.00.00.00.00.00")

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

KAVREL_CONSTANT_CATALOGUE(DistiguishedValue, Types::UMID32, 32, KAVREL_DISTINGUISHED_VALUES)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
