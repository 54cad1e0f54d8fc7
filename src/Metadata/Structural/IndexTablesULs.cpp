/*
 * Expands one list of names and labels into the IndexTablesULs catalogue, a set of UniversalLabel
 * constants. Each X entry pairs a constant's name with its text, so adding a label takes one more
 * entry and no other change here.
 */
#include <Kavrel/Metadata/Structural/IndexTablesULs.h>

#include "Metadata/Structural/ConstantCatalogue.h"

// The labels of the index table segment's properties.
#define KAVREL_INDEX_TABLES_ULS(X) \
    X(indexEditRate, "06.0e.2b.34.01.01.01.05.05.30.04.06.00.00.00.00") \
    X(indexStartPosition, "06.0e.2b.34.01.01.01.05.07.02.01.03.01.0a.00.00") \
    X(indexDuration, "06.0e.2b.34.01.01.01.05.07.02.02.01.01.02.00.00") \
    X(editUnitByteCount, "06.0e.2b.34.01.01.01.04.04.06.02.01.00.00.00.00") \
    X(sliceCount, "06.0e.2b.34.01.01.01.04.04.04.04.01.01.00.00.00") \
    X(positionTableCount, "06.0e.2b.34.01.01.01.05.04.04.04.01.07.00.00.00") \
    X(deltaEntryArray, "06.0e.2b.34.01.01.01.05.04.04.04.01.06.00.00.00") \
    X(indexEntryArray, "06.0e.2b.34.01.01.01.05.04.04.04.02.05.00.00.00") \
    X(singleIndexLocation, "06.0e.2b.34.01.01.01.0e.04.04.05.01.00.00.00.00") \
    X(singleEssenceLocation, "06.0e.2b.34.01.01.01.0e.04.06.02.06.00.00.00.00") \
    X(forwardIndexDirection, "06.0e.2b.34.01.01.01.0e.04.04.05.02.00.00.00.00")

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

// The 16 is the length of a label in bytes, and each text in the list has 16 dotted groups to
// match.
KAVREL_CONSTANT_CATALOGUE(IndexTablesULs, Types::UniversalLabel, 16, KAVREL_INDEX_TABLES_ULS)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
