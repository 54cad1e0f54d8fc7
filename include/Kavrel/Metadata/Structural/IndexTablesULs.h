#ifndef KAVREL_METADATA_STRUCTURAL_INDEXTABLESULS_H
#define KAVREL_METADATA_STRUCTURAL_INDEXTABLESULS_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/UniversalLabel.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

/// The labels of the properties of an index table segment, for clients that
/// name them in a primer or a dictionary of their own; the library's index
/// tables do not go through them.
///
/// Every function returns the same constant object on every call; the
/// objects exist while the library is loaded, so a caller may keep the
/// reference. A call never fails and never allocates.
class KAVREL_API IndexTablesULs
{
public:
    IndexTablesULs() = delete;

    static Types::UniversalLabel const& indexEditRate();
    static Types::UniversalLabel const& indexStartPosition();
    static Types::UniversalLabel const& indexDuration();
    static Types::UniversalLabel const& editUnitByteCount();
    static Types::UniversalLabel const& sliceCount();
    static Types::UniversalLabel const& positionTableCount();
    static Types::UniversalLabel const& deltaEntryArray();
    static Types::UniversalLabel const& indexEntryArray();
    static Types::UniversalLabel const& singleIndexLocation();
    static Types::UniversalLabel const& singleEssenceLocation();
    static Types::UniversalLabel const& forwardIndexDirection();
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
