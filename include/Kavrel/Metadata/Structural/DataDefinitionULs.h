#ifndef KAVREL_METADATA_STRUCTURAL_DATADEFINITIONULS_H
#define KAVREL_METADATA_STRUCTURAL_DATADEFINITIONULS_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/UniversalLabel.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

/// The data definitions of tracks, sequences and components (SMPTE RP 224):
/// picture, sound, data, descriptive metadata, the three kinds of time code
/// (each its own label, so that a time-code track of any kind is known as
/// one), auxiliary data and parsed text.
///
/// Every function returns the same constant object on every call; the
/// objects exist while the library is loaded, so a caller may keep the
/// reference. A call never fails and never allocates.
class KAVREL_API DataDefinitionULs
{
public:
    DataDefinitionULs() = delete;

    static Types::UniversalLabel const& picture();
    static Types::UniversalLabel const& audio();
    static Types::UniversalLabel const& data();
    static Types::UniversalLabel const& descriptiveMetadata();
    static Types::UniversalLabel const& timecode12MInactive();
    static Types::UniversalLabel const& timecode12MActive();
    static Types::UniversalLabel const& timecode309M();
    static Types::UniversalLabel const& auxiliaryData();
    static Types::UniversalLabel const& parsedText();
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
