#ifndef KAVREL_TESTS_OPBUILDERS_OPFIXTURES_H
#define KAVREL_TESTS_OPBUILDERS_OPFIXTURES_H

// What the builder tests share: a generic builder over the structural test
// dictionary with a fixed date, file packages made by hand in its metadata
// (tracks of given kind, rate and duration, a file descriptor with a given
// container label), labels from text and exception messages.

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/DataDefinitionULs.h>
#include <Kavrel/Metadata/Structural/FileDescriptor.h>
#include <Kavrel/Metadata/Structural/Identification.h>
#include <Kavrel/Metadata/Structural/MaterialPackage.h>
#include <Kavrel/Metadata/Structural/MultipleDescriptor.h>
#include <Kavrel/Metadata/Structural/PackageHelpers.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/SourceClip.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Metadata/Structural/TimecodeComponent.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/OPBuilders/GenericOPBuilder.h>
#include <Kavrel/Types/Factories/UID.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/ProductVersion.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/StringRepresentationEncodingType.h>
#include <Kavrel/Types/Timestamp.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UMID32.h>
#include <Kavrel/Types/UTF16String.h>
#include <Kavrel/Types/UUID.h>
#include <Kavrel/Utils/TimeCode.h>

#include <ByteFixtures.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace OPFixtures
{

namespace St = Kavrel::Metadata::Structural;
namespace OP = Kavrel::OPBuilders;
namespace Ty = Kavrel::Types;
namespace Ex = Kavrel::Exceptions;
using Kavrel::Templates::Rational;

inline Ty::UniversalLabel label(wchar_t const* text)
{
    return Ty::UniversalLabel(text, Ty::STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
}

inline Ty::Timestamp date()
{
    return Ty::Timestamp(2026, 12, 29, 6, 30, 0, static_cast<unsigned short>(500));
}

inline Ty::UUID productUID()
{
    unsigned char bytes[16] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88,
                               0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x01};
    return Ty::UUID(bytes);
}

/// A builder with fixed texts; timestamp and productVersion as given.
inline std::unique_ptr<OP::GenericOPBuilder> builder(bool externalEssence = false, bool nonStreamFile = false,
                                                     Ty::ProductVersion const* productVersion = nullptr,
                                                     Ty::Timestamp const* timestamp = nullptr,
                                                     OP::WrappingContext const& context = OP::WrappingContext())
{
    Ty::Timestamp const fixed = date();
    return std::unique_ptr<OP::GenericOPBuilder>(new OP::GenericOPBuilder(
        Kavrel::MetaMetadata::standardDictionary(), L"Kavrel Tests", L"OP Builder Test", L"1.0", productUID(), productVersion,
        timestamp != nullptr ? timestamp : &fixed, externalEssence, nonStreamFile, context));
}

inline Ty::UniversalLabel const& pictureContainer()
{
    // Generic container, JPEG 2000 frame wrapped.
    static Ty::UniversalLabel const ul = label(L"06.0e.2b.34.04.01.01.07.0d.01.03.01.02.0c.01.00");
    return ul;
}

inline Ty::UniversalLabel const& soundContainer()
{
    // Generic container, Wave frame wrapped.
    static Ty::UniversalLabel const ul = label(L"06.0e.2b.34.04.01.01.01.0d.01.03.01.02.06.01.00");
    return ul;
}

inline Ty::UniversalLabel const& multipleWrappings()
{
    static Ty::UniversalLabel const ul = label(L"06.0e.2b.34.04.01.01.03.0d.01.03.01.02.7f.01.00");
    return ul;
}

/// One file track to make: its kind, TrackID, rate and Duration (edit
/// units; -1 unknown).
struct TrackShape
{
    Ty::UniversalLabel dataDefinition;
    unsigned int trackID;
    Rational<int> editRate;
    long long duration;
};

inline TrackShape picture(unsigned int id, long long duration, Rational<int> rate = Rational<int>(25))
{
    return TrackShape{St::DataDefinitionULs::picture(), id, rate, duration};
}

inline TrackShape sound(unsigned int id, long long duration, Rational<int> rate = Rational<int>(48000))
{
    return TrackShape{St::DataDefinitionULs::audio(), id, rate, duration};
}

inline TrackShape timecode(unsigned int id, long long duration, Rational<int> rate = Rational<int>(25))
{
    return TrackShape{St::DataDefinitionULs::timecode12MInactive(), id, rate, duration};
}

/// A file package in metadata, appended to its ContentStorage, with a
/// SourceClip of the track's Duration in each track's sequence and a file
/// descriptor carrying container (none when container is null).
inline St::SourcePackage* filePackage(Kavrel::Metadata::PartitionMetadata& metadata,
                                      std::vector<TrackShape> const& tracks,
                                      Ty::UniversalLabel const* container = &pictureContainer())
{
    St::SourcePackage* package =
        St::createMetadataSet<St::SourcePackage>(metadata, St::StructuralMetadataKeys::sourcePackage());
    Ty::UMID32 const uid = Ty::Factories::UID::generateBasicUMID(
        static_cast<Ty::Factories::UID::MaterialType>(0x0D), Ty::Factories::UID::MNMI_SMPTE,
        Ty::Factories::UID::INMI_RANDOM, Ty::Factories::UID::TIME_SNAP_VERSION_1, 0);
    package->packageUID(&uid);
    for (TrackShape const& shape : tracks)
    {
        St::TimelineTrack* track = St::createTimelineTrack(metadata, *package, shape.dataDefinition, shape.trackID, 0,
                                                           Ty::Position(0), shape.editRate, shape.duration);
        St::addSourceClip(metadata, track->sequence(), shape.dataDefinition, 0, shape.duration);
    }
    if (container != nullptr)
    {
        St::FileDescriptor* descriptor =
            St::createMetadataSet<St::FileDescriptor>(metadata, St::StructuralMetadataKeys::fileDescriptor());
        descriptor->essenceContainer(container);
        package->descriptor(descriptor);
    }
    St::findPreface(metadata)->contentStorage()->appendPackage(package);
    return package;
}

/// Sets the Duration of the track's sequence and of its only clip.
inline void setFileDuration(St::Track& track, long long duration)
{
    Ty::Length const length(duration);
    track.sequence()->duration(&length);
    track.sequence()->structuralComponent(0)->duration(&length);
}

inline long long lengthOf(Ty::Length const* length)
{
    return length == nullptr ? -999 : length->value();
}

inline std::vector<unsigned char> bytesOf(Ty::UniversalLabel const& ul)
{
    std::vector<unsigned char> bytes;
    for (int i = 0; i < 16; ++i)
        bytes.push_back(ul[i]);
    return bytes;
}

/// A generic operational-pattern label with the three given bytes.
inline std::vector<unsigned char> opLabelBytes(unsigned char item, unsigned char package, unsigned char qualifier)
{
    return {0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x01, 0x0D, 0x01, 0x02, 0x01, item, package, qualifier, 0x00};
}

/// The message of the E that call throws, narrowed.
template <class E, class F>
std::string messageOf(F&& call)
{
    std::wstring const wide = ByteFixtures::messageOf<E>(std::forward<F>(call));
    return std::string(wide.begin(), wide.end());
}

inline Kavrel::Utils::TimeCode startAt(unsigned char hours = 10)
{
    return Kavrel::Utils::TimeCode(25, hours, 0, 0, 0, false, false);
}

} // namespace OPFixtures

#endif
