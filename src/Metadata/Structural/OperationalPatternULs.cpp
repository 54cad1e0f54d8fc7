// Written by scripts/generate-standard-dictionary.py from the SMPTE Metadata Registers; do not edit.
#include <Kavrel/Metadata/Structural/StandardLabels.h>

#include "Metadata/Structural/ConstantCatalogue.h"

#define KAVREL_OPERATIONAL_PATTERN_ULS(X) \
    X(op1aSingleItemSinglePackageUniTrackStreamInternal, "06.0e.2b.34.04.01.01.01.0d.01.02.01.01.01.01.00") \
    X(op1aSingleItemSinglePackageUniTrackNonStreamInternal, "06.0e.2b.34.04.01.01.01.0d.01.02.01.01.01.05.00") \
    X(op1aSingleItemSinglePackageMultiTrackStreamInternal, "06.0e.2b.34.04.01.01.01.0d.01.02.01.01.01.09.00") \
    X(op1aSingleItemSinglePackageMultiTrackNonStreamInternal, "06.0e.2b.34.04.01.01.01.0d.01.02.01.01.01.0d.00") \
    X(op1bSingleItemGangedPackagesMultiTrackStreamInternal, "06.0e.2b.34.04.01.01.01.0d.01.02.01.01.02.09.00") \
    X(op1cSingleItemAlternatePackagesMultiTrackStreamInternal, "06.0e.2b.34.04.01.01.01.0d.01.02.01.01.03.09.00") \
    X(op2aPlaylistItemsSinglePackageMultiTrackStreamInternalNoProcessing, "06.0e.2b.34.04.01.01.01.0d.01.02.01.02.01.09.00") \
    X(op2bPlaylistItemsGangedPackagesMultiTrackStreamInternalNoProcessing, "06.0e.2b.34.04.01.01.01.0d.01.02.01.02.02.09.00") \
    X(op2cPlaylistItemsAlternatePackagesMultiTrackStreamInternalNoProcessing, "06.0e.2b.34.04.01.01.01.0d.01.02.01.02.03.09.00") \
    X(op3aEditItemsSinglePackageMultiTrackStreamInternalNoProcessing, "06.0e.2b.34.04.01.01.01.0d.01.02.01.03.01.09.00") \
    X(op3bEditItemsGangedPackagesMultiTrackStreamInternalNoProcessing, "06.0e.2b.34.04.01.01.01.0d.01.02.01.03.02.09.00") \
    X(op3cEditItemsAlternatePackagesMultiTrackStreamInternalNoProcessing, "06.0e.2b.34.04.01.01.01.0d.01.02.01.03.03.09.00") \
    X(opAtom1Track1SourceClip, "06.0e.2b.34.04.01.01.02.0d.01.02.01.10.00.00.00") \
    X(opAtom1TrackNSourceClips, "06.0e.2b.34.04.01.01.02.0d.01.02.01.10.01.00.00") \
    X(opAtomNTracks1SourceClip, "06.0e.2b.34.04.01.01.02.0d.01.02.01.10.02.00.00") \
    X(opAtomNTracksNSourceClips, "06.0e.2b.34.04.01.01.02.0d.01.02.01.10.03.00.00")

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

KAVREL_CONSTANT_CATALOGUE(OperationalPatternULs, Types::UniversalLabel, 16, KAVREL_OPERATIONAL_PATTERN_ULS)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
