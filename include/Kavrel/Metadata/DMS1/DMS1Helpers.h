#ifndef KAVREL_METADATA_DMS1_DMS1HELPERS_H
#define KAVREL_METADATA_DMS1_DMS1HELPERS_H

#include <Kavrel/Export.h>

#include <string>

namespace Kavrel
{
namespace Metadata
{

class MetadataSet;
class PartitionMetadata;
namespace Structural
{
class TimelineTrack;
}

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

/// Describes track with a new DMS-1 clip framework: a DM segment of
/// descriptive-metadata data definition, inserted before every component of
/// the track's sequence, names (strongly) a new clip framework set of the
/// client's meta-dictionary, whose FrameworkExtendedTextLanguageCode holds
/// languageCode (7-bit text) and whose ClipKind holds clipKindToWString of
/// clipKind. Returns the framework, owned by metadata.
///
/// Everything that can be known beforehand is checked before anything is
/// created, and nothing is kept of a call that fails: a segment enters the
/// sequence only complete, with its framework.
/// - Exceptions::Assertion for a null track or a track of other metadata;
/// - Exceptions::InvalidStructure for a track without a sequence;
/// - Exceptions::NotFound, naming the key, when the meta-dictionary lacks
///   the DM segment or the clip framework class, and Exceptions::NotFound
///   when the clip framework class lacks either property;
/// - Exceptions::InvalidMetaElement when the class declares either property
///   as anything but a simple value of its type (ISO 7-bit text, UTF-16
///   text);
/// - whatever a listener or an element refuses on the way, after which the
///   sets made so far are removed again.
KAVREL_API MetadataSet* createClipFramework(PartitionMetadata& metadata, Structural::TimelineTrack* track,
                                            std::string const& languageCode, ClipFrameworkClipKind clipKind);

} // namespace DMS1
} // namespace Metadata
} // namespace Kavrel

#endif
