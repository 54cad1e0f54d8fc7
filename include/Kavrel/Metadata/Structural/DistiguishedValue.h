#ifndef KAVREL_METADATA_STRUCTURAL_DISTIGUISHEDVALUE_H
#define KAVREL_METADATA_STRUCTURAL_DISTIGUISHEDVALUE_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/UMID32.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

/// The distinguished basic UMID: 32 zero bytes, meaning no package. A source
/// clip names it as its source package where the chain of packages ends, and
/// reads it as no link.
///
/// The function returns the same constant object on every call; it exists
/// while the library is loaded. A call never fails and never allocates.
class KAVREL_API DistiguishedValue
{
public:
    DistiguishedValue() = delete;

    static Types::UMID32 const& nullUMID32();
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
