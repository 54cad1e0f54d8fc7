#ifndef KAVREL_METADATA_DMS1_DMS1HELPERS_H
#define KAVREL_METADATA_DMS1_DMS1HELPERS_H

#include <Kavrel/Export.h>

#include <string>

namespace Kavrel
{
namespace Metadata
{
namespace DMS1
{

/// The kind of clip a DMS-1 clip framework describes.
enum ClipFrameworkClipKind
{
    CLIPKIND_STILL = 1,
    CLIPKIND_GRAPHIC = 2,
    CLIPKIND_MOVING_PICTURES = 3,
    CLIPKIND_SOUND = 4,
    CLIPKIND_OTHER = 5
};

/// The text a clip framework's clipKind property holds for kind: "Still",
/// "Graphic", "Moving Pictures", "Sound", "Other"; "Unknown" for any other
/// value.
KAVREL_API std::wstring clipKindToWString(ClipFrameworkClipKind kind);

} // namespace DMS1
} // namespace Metadata
} // namespace Kavrel

#endif
