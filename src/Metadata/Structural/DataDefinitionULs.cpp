/*
 * Builds the UniversalLabel constants that tell picture, sound, timecode and other kinds of data
 * apart. One list pairs each name with its dotted hex bytes, and the catalogue macro takes that
 * list whole, so a new label needs just one new entry.
 */
#include <Kavrel/Metadata/Structural/DataDefinitionULs.h>

#include "Metadata/Structural/ConstantCatalogue.h"

// The data definitions of tracks, sequences and components.
#define KAVREL_DATA_DEFINITION_ULS(X) \
    X(picture, "06.0e.2b.34.04.01.01.01.01.03.02.02.01.00.00.00") \
    X(audio, "06.0e.2b.34.04.01.01.01.01.03.02.02.02.00.00.00") \
    X(data, "06.0e.2b.34.04.01.01.01.01.03.02.02.03.00.00.00") \
    X(descriptiveMetadata, "06.0e.2b.34.04.01.01.01.01.03.02.01.10.00.00.00") \
    X(timecode12MInactive, "06.0e.2b.34.04.01.01.01.01.03.02.01.01.00.00.00") \
    X(timecode12MActive, "06.0e.2b.34.04.01.01.01.01.03.02.01.02.00.00.00") \
    X(timecode309M, "06.0e.2b.34.04.01.01.01.01.03.02.01.03.00.00.00") \
    X(auxiliaryData, "06.0e.2b.34.04.01.01.05.01.03.02.03.01.00.00.00") \
    X(parsedText, "06.0e.2b.34.04.01.01.07.01.03.02.03.02.00.00.00")

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

// 16 is the length of a universal label in bytes, and each string in the list has 16 hex pairs to
// match.
KAVREL_CONSTANT_CATALOGUE(DataDefinitionULs, Types::UniversalLabel, 16, KAVREL_DATA_DEFINITION_ULS)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
