#ifndef KAVREL_METADATA_STRUCTURAL_WRAPPINGS_H
#define KAVREL_METADATA_STRUCTURAL_WRAPPINGS_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/UniversalLabel.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

/// Essence-container labels: the generic container holding several
/// essence wrappings at once, as a file with a multiple descriptor names it
/// among its essence containers.
///
/// The function returns the same constant object on every call; it exists
/// while the library is loaded. A call never fails and never allocates.
class KAVREL_API Wrappings
{
public:
    Wrappings() = delete;

    static Types::UniversalLabel const& multipleWrapping();
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
