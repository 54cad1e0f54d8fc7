#ifndef KAVREL_METADATA_STRUCTURAL_NULLVALUES_H
#define KAVREL_METADATA_STRUCTURAL_NULLVALUES_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/UMID64.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

/// The null extended UMID: 64 zero bytes.
///
/// The function returns the same constant object on every call; it exists
/// while the library is loaded. A call never fails and never allocates.
class KAVREL_API NullValues
{
public:
    NullValues() = delete;

    static Types::UMID64 const& nullUMID64();
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
