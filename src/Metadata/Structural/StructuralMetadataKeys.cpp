/*
 * Gives each structural set its key under the name that the class definitions use, as preface does
 * for Preface and sourceClip for SourceClip. One X-macro list pairs the names with their bytes,
 * and the catalogue macro at the end turns that list into the definitions of
 * StructuralMetadataKeys. Most keys are fetched from the standard dictionary's table through G,
 * while two are literal arrays.
 */
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>

#include "MetaMetadata/StandardDictionaryTable.h"
#include "Metadata/Structural/ConstantCatalogue.h"

// The structural set keys: one per concrete structural class, then the four
// that the library only offers. Those of registered classes are taken from
// the standard dictionary's table by register symbol; the two P2 framework
// keys are no registered classes.
#define KAVREL_STRUCTURAL_METADATA_KEYS(X) \
    X(fillerObject, G(Filler)) \
    X(aes3AudioEssenceDescriptor, G(AES3PCMDescriptor)) \
    X(ancPacketsDescriptor, G(ANCDataDescriptor)) \
    X(applicationPlugInObject, G(ApplicationPlugInObject)) \
    X(applicationReferencedObject, G(ApplicationReferencedObject)) \
    X(cdciEssenceDescriptor, G(CDCIDescriptor)) \
    X(contentStorage, G(ContentStorage)) \
    X(dmSegment, G(DescriptiveMarker)) \
    X(dmSourceClip, G(DescriptiveClip)) \
    X(essenceContainerData, G(EssenceData)) \
    X(fileDescriptor, G(FileDescriptor)) \
    X(genericDataEssenceDescriptor, G(DataEssenceDescriptor)) \
    X(genericPictureEssenceDescriptor, G(PictureDescriptor)) \
    X(genericSoundEssenceDescriptor, G(SoundDescriptor)) \
    X(eventTrack, G(EventTrack)) \
    X(identification, G(Identification)) \
    X(jpeg2000PictureSubDescriptor, G(JPEG2000SubDescriptor)) \
    X(avcSubDescriptor, G(AVCSubDescriptor)) \
    X(materialPackage, G(MaterialPackage)) \
    X(mpegAudioDescriptor, G(MPEGAudioDescriptor)) \
    X(mpeg2VideoDescriptor, G(MPEGVideoDescriptor)) \
    X(multipleDescriptor, G(MultipleDescriptor)) \
    X(networkLocator, G(NetworkLocator)) \
    X(packageMarkerObject, G(PackageMarker)) \
    X(preface, G(Preface)) \
    X(rgbaEssenceDescriptor, G(RGBADescriptor)) \
    X(sequence, G(Sequence)) \
    X(smpte331MTimeDateItemDescriptor, G(DateTimeDescriptor)) \
    X(sourceClip, G(SourceClip)) \
    X(sourcePackage, G(SourcePackage)) \
    X(staticTrack, G(StaticTrack)) \
    X(textLocator, G(TextLocator)) \
    X(timecodeComponent, G(Timecode)) \
    X(timelineTrack, G(TimelineTrack)) \
    X(unknownChunkSet, G(RIFFChunk)) \
    X(vbiDataDescriptor, G(VBIDataDescriptor)) \
    X(waveAudioEssenceDescriptor, G(WAVEPCMDescriptor)) \
    X(waveAudioPhysicalDescriptor, G(BWFImportDescriptor)) \
    X(cryptographicFramework, G(CryptographicFramework)) \
    X(cryptographicContext, G(CryptographicContext)) \
    X(p2_static_framework, p2StaticFramework) \
    X(p2_event_framework, p2EventFramework)

// G may follow the list that uses it because a macro body is expanded only where it is used.
// G(Filler) becomes the key of the groups row whose index is the enumerator Group::Filler, so the
// table's rows must stand in the order of that enumeration. A symbol missing from the enumeration
// stops compilation.
#define G(symbol) \
    ::Kavrel::MetaMetadata::StandardTable::groups[static_cast<std::size_t>( \
        ::Kavrel::MetaMetadata::StandardTable::Group::symbol)].key

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

namespace
{
// These arrays are named directly in the list, without G, as they have no row in the table.
unsigned char const p2StaticFramework[16] = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x09,
                                             0x0e, 0x0e, 0x01, 0x01, 0x11, 0x01, 0x01, 0x00};
// This differs from the static framework's key only in the fifteenth byte, 0x02 instead of 0x01.
unsigned char const p2EventFramework[16] = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x09,
                                            0x0e, 0x0e, 0x01, 0x01, 0x11, 0x01, 0x02, 0x00};
} // namespace

// The expansion must come after both G and the two arrays, since the list's rows are resolved at
// this point.
KAVREL_TABLE_CATALOGUE(StructuralMetadataKeys, KLV::Key, KAVREL_STRUCTURAL_METADATA_KEYS)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
