#ifndef KAVREL_TESTS_STRUCTURALTIMELINE_TIMELINEFIXTURES_H
#define KAVREL_TESTS_STRUCTURALTIMELINE_TIMELINEFIXTURES_H

// Packages, tracks, sequences and components built in memory over the
// standard dictionary, or loaded from hand-written local sets, and the
// few values the timeline tests keep using.

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include "DictionaryFacts.h"
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/DMSegment.h>
#include <Kavrel/Metadata/Structural/DMSourceClip.h>
#include <Kavrel/Metadata/Structural/DataDefinitionULs.h>
#include <Kavrel/Metadata/Structural/EventTrack.h>
#include <Kavrel/Metadata/Structural/Filler.h>
#include <Kavrel/Metadata/Structural/MaterialPackage.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/SourceClip.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/StaticTrack.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Metadata/Structural/TimecodeComponent.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Types/Boolean.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/Timestamp.h>
#include <Kavrel/Types/UInt16.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UMID32.h>
#include <Kavrel/Types/UTF16String.h>
#include <Kavrel/Types/UUID.h>
#include <Kavrel/Types/UniversalLabel.h>

#include "../PartitionMetadata/PartitionMetadataFixtures.h"

#include <StructuralFixtures.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace TimelineFixtures
{

namespace K = Kavrel;
namespace St = Kavrel::Metadata::Structural;
namespace Md = Kavrel::Metadata;
using St::StructuralMetadataKeys;
using St::StructuralMetadataULs;
using PartitionMetadataFixtures::Bytes;
using PartitionMetadataFixtures::hex;
using PartitionMetadataFixtures::operator+;
typedef Kavrel::Types::UniversalLabel P;

/// An empty partition metadata whose primer knows every static tag.
inline std::unique_ptr<Md::PartitionMetadata> metadata()
{
    return PartitionMetadataFixtures::emptyMetadata();
}

/// A new set of class T under key, made through the metadata.
template <class T>
T* create(Md::PartitionMetadata& metadata, K::KLV::Key const& key)
{
    return St::createMetadataSet<T>(metadata, key);
}

/// A recognisable UMID: 0x06 then n.
inline K::Types::UMID32 umid(unsigned char n)
{
    unsigned char bytes[32];
    for (unsigned char& b : bytes)
        b = n;
    bytes[0] = 0x06;
    return K::Types::UMID32(bytes);
}

/// A timeline track of the metadata with trackID, appended to package.
inline St::TimelineTrack* addTrack(Md::PartitionMetadata& metadata, St::GenericPackage& package, unsigned int trackID)
{
    St::TimelineTrack* track = create<St::TimelineTrack>(metadata, StructuralMetadataKeys::timelineTrack());
    K::Types::UInt32 const id(trackID);
    track->trackID(&id);
    package.addTrack(package.tracksCount(), track);
    return track;
}

using StructuralFixtures::messageOf;

/// One item of a hand-written local set: the property's static tag, a 2-byte
/// length and value.
inline Bytes tagged(Kavrel::Types::UniversalLabel property, Bytes const& value)
{
    unsigned short const tag = DictionaryFacts::staticTagNumber(property);
    return PartitionMetadataFixtures::item(
        Bytes{static_cast<unsigned char>(tag >> 8), static_cast<unsigned char>(tag & 0xff)}, value);
}

/// A label as the library's messages write it.
inline std::string dotted(K::Types::UniversalLabel const& label)
{
    std::wstring const wide = label.toString(K::Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
    return std::string(wide.begin(), wide.end());
}

inline std::string sameOwner(std::string const& condition)
{
    return condition + ": \"Both metadata sets must have the same owner\"";
}

} // namespace TimelineFixtures

#endif
