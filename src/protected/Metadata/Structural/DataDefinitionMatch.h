#ifndef KAVREL_PROTECTED_METADATA_STRUCTURAL_DATADEFINITIONMATCH_H
#define KAVREL_PROTECTED_METADATA_STRUCTURAL_DATADEFINITIONMATCH_H

// Data definitions compared by what they mean.

#include <Kavrel/Types/UniversalLabel.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{
namespace Detail
{

/// The byte of a SMPTE label that names the version of the register that
/// listed it: writers that took the label from different editions of the
/// register write different values there for the same data definition.
unsigned short const LABEL_VERSION_BYTE = 7;

/// Whether a and b name the same data definition: equal in every byte but
/// the version byte. A label of another size compares whole.
inline bool sameDataDefinition(Types::UniversalLabel const& a, Types::UniversalLabel const& b)
{
    unsigned short const size = a.size();
    if (size != b.size() || size <= LABEL_VERSION_BYTE)
        return a == b;
    unsigned char const* x = a.rawBuffer();
    unsigned char const* y = b.rawBuffer();
    for (unsigned short i = 0; i < size; ++i)
    {
        if (i != LABEL_VERSION_BYTE && x[i] != y[i])
            return false;
    }
    return true;
}

} // namespace Detail
} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
