// OP-Atom builders over the standard dictionary, file packages made
// by hand in their metadata (one essence track with one source clip, a
// file descriptor, optionally a timecode track), and the readings of labels,
// track IDs and durations that the OP-Atom tests compare.

#ifndef KAVREL_TESTS_OPATOM_OPATOMSUPPORT_H
#define KAVREL_TESTS_OPATOM_OPATOMSUPPORT_H

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/CDCIEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/DataDefinitionULs.h>
#include <Kavrel/Metadata/Structural/FileDescriptor.h>
#include <Kavrel/Metadata/Structural/MaterialPackage.h>
#include <Kavrel/Metadata/Structural/PackageHelpers.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/SourceClip.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Metadata/Structural/WAVEAudioEssenceDescriptor.h>
#include <Kavrel/OPBuilders/OPAtomBuilder.h>
#include <Kavrel/OPBuilders/WrappingContext.h>
#include <Kavrel/Templates/Rational.h>
#include <Kavrel/Templates/SharedPtr.h>
#include <Kavrel/Types/Factories/UID.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/ProductVersion.h>
#include <Kavrel/Types/Timestamp.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UMID32.h>
#include <Kavrel/Types/UUID.h>
#include <Kavrel/Types/UniversalLabel.h>
#include <Kavrel/Utils/TimeCode.h>

#include <ByteFixtures.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <StructuralFixtures.h>

#include <memory>
#include <string>
#include <vector>

namespace OPAtom
{

namespace K = Kavrel;
namespace St = Kavrel::Metadata::Structural;
namespace OPB = Kavrel::OPBuilders;
using ByteFixtures::Bytes;
using ByteFixtures::hex;
using ByteFixtures::operator+;
using StructuralFixtures::messageOf;
typedef K::Templates::Rational<int> R;

/// The 16 bytes of a label.
inline Bytes bytesOf(K::Types::UniversalLabel const& label)
{
    Bytes bytes;
    for (int i = 0; i < 16; ++i)
        bytes.push_back(label[i]);
    return bytes;
}

inline K::Types::UniversalLabel labelOf(char const* text)
{
    Bytes const bytes = hex(text);
    return K::Types::UniversalLabel(bytes.data());
}

/// Essence container labels, written out from the generic container's
/// label table: BWF clip wrapped, and JPEG 2000 clip wrapped.
inline K::Types::UniversalLabel bwfClipWrapped()
{
    return labelOf("06 0e 2b 34 04 01 01 01 0d 01 03 01 02 06 02 00");
}
inline K::Types::UniversalLabel jpeg2000ClipWrapped()
{
    return labelOf("06 0e 2b 34 04 01 01 07 0d 01 03 01 02 0c 02 00");
}

inline K::Types::UUID productUID()
{
    Bytes const bytes = hex("10 11 12 13 14 15 16 17 18 19 1a 1b 1c 1d 1e 1f");
    return K::Types::UUID(bytes.data());
}

/// A builder of product "Atom Test" over the standard dictionary.
inline std::unique_ptr<OPB::OPAtomBuilder> builder(K::Types::Timestamp const* timestamp = nullptr,
                                                   K::Types::ProductVersion const* version = nullptr)
{
    return std::unique_ptr<OPB::OPAtomBuilder>(new OPB::OPAtomBuilder(Kavrel::MetaMetadata::standardDictionary(), L"Kavrel",
                                                                      L"Atom Test", L"1.0", productUID(), version,
                                                                      timestamp, OPB::WrappingContext()));
}

inline K::Utils::TimeCode startTimecode()
{
    return K::Utils::TimeCode(25, 10, 0, 0, 0, false, false);
}

inline St::Preface& prefaceOf(OPB::OPAtomBuilder& b)
{
    return *St::findPreface(*b.metadata());
}

inline St::ContentStorage& storageOf(OPB::OPAtomBuilder& b)
{
    return *prefaceOf(b).contentStorage();
}

/// The OperationalPattern the Preface holds.
inline Bytes prefaceOP(OPB::OPAtomBuilder& b)
{
    return bytesOf(*prefaceOf(b).operationalPattern());
}

/// The Preface's EssenceContainers labels in their order.
inline std::vector<Bytes> prefaceContainers(OPB::OPAtomBuilder& b)
{
    std::vector<Bytes> labels;
    St::Preface& preface = prefaceOf(b);
    for (unsigned int i = 0; i < preface.essenceContainersCount(); ++i)
        labels.push_back(bytesOf(*preface.essenceContainer(i)));
    return labels;
}

/// What a file package made by hand holds.
struct FileShape
{
    K::Types::UniversalLabel dataDefinition = St::DataDefinitionULs::audio();
    K::Types::UniversalLabel essenceContainer = bwfClipWrapped();
    R rate = R(48000, 1);
    /// The track's Sequence Duration and its clip's; -2 leaves both out.
    long long duration = 48000;
    unsigned int trackID = 1;
    /// A timecode track (TrackID 7) after the essence track.
    bool timecode = false;
    /// Clips in the essence track's sequence.
    unsigned int clips = 1;
    /// The descriptor names its essence container.
    bool labelled = true;
};

/// A source package appended to the ContentStorage of b's metadata, with the
/// tracks and the descriptor of shape.
inline St::SourcePackage& filePackage(OPB::OPAtomBuilder& b, FileShape const& shape = FileShape())
{
    K::Templates::SharedPtr<K::Metadata::PartitionMetadata> metadata = b.metadata();
    St::SourcePackage* package =
        St::createMetadataSet<St::SourcePackage>(*metadata, St::StructuralMetadataKeys::sourcePackage());
    K::Types::UMID32 const umid = K::Types::Factories::UID::generateBasicUMID(
        K::Types::Factories::UID::MaterialType(0x0F), K::Types::Factories::UID::MNMI_SMPTE,
        K::Types::Factories::UID::INMI_RANDOM, K::Types::Factories::UID::TIME_SNAP_VERSION_1, 0);
    package->packageUID(&umid);
    storageOf(b).appendPackage(package);

    long long const duration = shape.duration == -2 ? 0 : shape.duration;
    St::TimelineTrack* track = St::createTimelineTrack(*metadata, *package, shape.dataDefinition, shape.trackID,
                                                       0x16010101, 0, shape.rate, duration);
    for (unsigned int i = 0; i < shape.clips; ++i)
        St::addSourceClip(*metadata, track->sequence(), shape.dataDefinition, 0, duration);
    if (shape.duration == -2)
        track->sequence()->duration(nullptr);
    if (shape.timecode)
        St::createTimelineTrack(*metadata, *package, St::DataDefinitionULs::timecode12MInactive(), 7, 0, 0,
                                R(25, 1), 25);

    St::FileDescriptor* descriptor;
    if (shape.dataDefinition == St::DataDefinitionULs::picture())
        descriptor = St::createMetadataSet<St::CDCIEssenceDescriptor>(
            *metadata, St::StructuralMetadataKeys::cdciEssenceDescriptor());
    else
        descriptor = St::createMetadataSet<St::WAVEAudioEssenceDescriptor>(
            *metadata, St::StructuralMetadataKeys::waveAudioEssenceDescriptor());
    if (shape.labelled)
        descriptor->essenceContainer(&shape.essenceContainer);
    descriptor->linkedTrack(track);
    package->descriptor(descriptor);
    return *package;
}

inline St::TimelineTrack& essenceTrackOf(St::GenericPackage const& package)
{
    std::list<St::TimelineTrack*> tracks;
    St::getAllEssenceTracks(package, tracks);
    if (tracks.empty())
        throw std::logic_error("no essence track");
    return *tracks.front();
}

inline unsigned int trackIDOf(St::Track const* track)
{
    return track->trackID()->value();
}

/// The TrackIDs of package's tracks in index order.
inline std::vector<unsigned int> trackIDs(St::GenericPackage const& package)
{
    std::vector<unsigned int> ids;
    for (unsigned int i = 0; i < package.tracksCount(); ++i)
        ids.push_back(trackIDOf(package.track(i)));
    return ids;
}

inline long long durationOf(St::Sequence const* sequence)
{
    return sequence->duration()->value();
}

inline FileShape pictureShape()
{
    FileShape shape;
    shape.dataDefinition = St::DataDefinitionULs::picture();
    shape.essenceContainer = jpeg2000ClipWrapped();
    shape.rate = R(25, 1);
    shape.duration = 50;
    return shape;
}

/// One OP-Atom file of a clip: its builder with the material package, the
/// file package of shape clipped whole onto one material track, named the
/// top-level file package, and the builder updated.
struct AtomFile
{
    explicit AtomFile(FileShape const& shape = FileShape()) : builder(OPAtom::builder())
    {
        proxy = builder->createMaterialPackage(startTimecode(), R(25, 1));
        file = &filePackage(*builder, shape);
        track = proxy->addPackage(0, *file).front();
        builder->topLevelFilePackage(*file);
        builder->update();
    }
    St::MaterialPackage& materialPackage() const { return proxy->materialPackage(); }

    std::unique_ptr<OPB::OPAtomBuilder> builder;
    OPB::MaterialPackageProxy* proxy = nullptr;
    St::SourcePackage* file = nullptr;
    /// The material track that clips the file package.
    OPB::TrackProxy* track = nullptr;
};

} // namespace OPAtom

#endif
