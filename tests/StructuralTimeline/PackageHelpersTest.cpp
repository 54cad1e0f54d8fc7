// The package helpers: a timeline track with its sequence and a source clip
// made in one call (and nothing left behind when that fails), tracks
// classified by their data definition, a track's file descriptor and essence
// container label, durations in seconds and as time code, and whether a
// package's essence is outside the file.

#include <Kavrel/MetaMetadata/MetaAttribute.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include "DictionaryFacts.h"
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include "EditableDictionary.h"
#include <Kavrel/MetaMetadata/MetaReferenceCollection.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/Structural/CDCIEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/DistiguishedValue.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/EssenceContainerData.h>
#include <Kavrel/Metadata/Structural/FileDescriptor.h>
#include <Kavrel/Metadata/Structural/GenericSoundEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/MultipleDescriptor.h>
#include <Kavrel/Metadata/Structural/NetworkLocator.h>
#include <Kavrel/Metadata/Structural/PackageHelpers.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/WAVEAudioPhysicalDescriptor.h>
#include <Kavrel/Packs/PrimerPack.h>

#include "TimelineFixtures.h"

#include <climits>

using namespace TimelineFixtures;
namespace PMF = PartitionMetadataFixtures;
namespace MM = Kavrel::MetaMetadata;
// Seconds uses 64-bit parts because a track bound is a position multiplied by a rate denominator.
// Edit rates keep their two 32-bit parts in Rate.
typedef K::Templates::Rational<long long> Seconds;
typedef K::Templates::Rational<int> Rate;
using St::DataDefinitionULs;

namespace
{

// The id serves as both track ID and track number, so a test that looks a track up by ID knows its
// number too. The kind goes to the sequence's data definition unchecked, so passing a timecode
// label here gives a timecode track.
St::TimelineTrack* essenceTrack(Md::PartitionMetadata& md, St::GenericPackage& package, unsigned int id,
                                long long origin, Rate rate, long long duration,
                                K::Types::UniversalLabel const& kind = DataDefinitionULs::picture())
{
    return St::createTimelineTrack(md, package, kind, id, id, origin, rate, duration);
}

/// A timecode track whose sequence starts with a time-code component.
St::TimelineTrack* timecodeTrack(Md::PartitionMetadata& md, St::GenericPackage& package, Rate rate, long long start,
                                 bool drop)
{
    // Track ID 9, number 0, origin 0 and a length of 100 are the same for any track made here, so
    // two of them in one package share an ID. The length of 100 never shows up in a package's
    // duration, because only essence tracks count there.
    St::TimelineTrack* track =
        St::createTimelineTrack(md, package, DataDefinitionULs::timecode12MInactive(), 9, 0, 0, rate, 100);
    St::TimecodeComponent* tc = create<St::TimecodeComponent>(md, StructuralMetadataKeys::timecodeComponent());
    K::Types::Position const first(start);
    K::Types::Boolean const dropFrame(drop);
    tc->startTimecode(&first);
    tc->dropFrame(&dropFrame);
    // The sequence comes back from createTimelineTrack without components, so index 0 makes this
    // one the first. The first component is the one that startTimecode and isDropFrame read.
    track->sequence()->addStructuralComponent(0, tc);
    return track;
}

/// A dictionary in which a material package holds at most two tracks.
K::Templates::SharedPtr<MM::Dictionary> twoTracksAtMost()
{
    // Works on a copy, so the limit of two holds only for metadata built with the returned
    // dictionary. The tracks element is replaced first and the material package set is then
    // rebuilt on top of it.
    K::Templates::SharedPtr<MM::Dictionary> dictionary = EditableDictionary::copy();
    auto const& tracks = dynamic_cast<MM::MetaReferenceCollection const&>(
        DictionaryFacts::element(Kavrel::Metadata::Structural::StructuralMetadataULs::tracks()));
    // Takes over the allowed sets and the data types of the standard element and changes only the
    // size limits, to 0 through 2. A third track is then refused for its count and not for its
    // type.
    std::unique_ptr<MM::MetaElement> limited(new MM::MetaReferenceCollection(
        Kavrel::Metadata::Structural::StructuralMetadataULs::tracks(), MM::MetaCollectionElement::CollectionSizeLimits(0, 2),
        tracks.allowedMetadataSets(), tracks.dataType(), tracks.dataSubType()));
    limited->addProperty(L"name", tracks.getProperty(L"name"));
    dictionary->add(Kavrel::Metadata::Structural::StructuralMetadataULs::tracks(), std::move(limited));
    // The package set has to be built after the limited element is in the dictionary: each
    // attribute is bound to the element that the copy returns for its key. Attributes bound to the
    // standard elements would still carry the old limit for tracks.
    MM::MetaMetadataSet material(Kavrel::Metadata::Structural::StructuralMetadataKeys::materialPackage());
    for (auto const& member : DictionaryFacts::members(Kavrel::Metadata::Structural::StructuralMetadataKeys::materialPackage()))
        material.addMetaAttribute(K::Templates::SharedPtr<MM::MetaAttribute>(new MM::MetaAttribute(
            *dictionary->findMetaElement(member.first), member.second, nullptr, dictionary->find(member.first))));
    dictionary->add(Kavrel::Metadata::Structural::StructuralMetadataKeys::materialPackage(), material);
    return dictionary;
}

/// What a hand-written timeline track (and its sequence of picture) holds;
/// a value of none leaves the item out.
struct TrackItems
{
    // The defaults describe a valid track of 300 units from origin 30 at 30000/1001, which runs
    // from 1001/1000 s to 11011/1000 s. A test changes one field and so knows what caused the
    // result.
    bool sequence = true;
    bool duration = true;
    bool origin = true;
    bool editRate = true;
    long long originValue = 30;
    long long durationValue = 300;
    int num = 30000;
    int den = 1001;
};

// Writes the low bytes of the value, highest first: 30000 (0x7530) in width 4 gives 00 00 75 30. A
// negative argument converts to its two's complement pattern, so a duration of -1 in width 8
// becomes eight ff bytes. The width must not exceed 8, or the shift would reach the size of the
// type.
Bytes bigEndian(unsigned long long value, int width)
{
    Bytes bytes;
    for (int i = width - 1; i >= 0; --i)
        bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
    return bytes;
}

/// A timeline track (InstanceUID serial) and its sequence (serial + 1),
/// loaded from local sets as a file could hold them.
St::TimelineTrack* loadedTrack(Md::PartitionMetadata& md, unsigned char serial, TrackItems const& items)
{
    // The sequence takes serial + 1 as its InstanceUID, so callers must leave a gap of at least 2
    // between serials. The sequence set is loaded even when items.sequence is false; the track
    // then just holds no reference to it.
    Bytes sequence = PMF::instanceUIDItem(serial + 1) + tagged(Kavrel::Metadata::Structural::StructuralMetadataULs::dataDefinition(), Bytes(
                         DataDefinitionULs::picture().rawBuffer(), DataDefinitionULs::picture().rawBuffer() + 16));
    if (items.duration)
        sequence = sequence + tagged(Kavrel::Metadata::Structural::StructuralMetadataULs::duration(), bigEndian(items.durationValue, 8));
    PMF::loadSet(md, StructuralMetadataKeys::sequence(), sequence);
    // The serial doubles as the track ID, written in 4 bytes, which keeps the IDs of tracks loaded
    // into one package different as long as their serials are.
    Bytes track = PMF::instanceUIDItem(serial) + tagged(Kavrel::Metadata::Structural::StructuralMetadataULs::trackID(), bigEndian(serial, 4));
    if (items.sequence)
        track = track + tagged(Kavrel::Metadata::Structural::StructuralMetadataULs::sequence(), PMF::uid(serial + 1));
    if (items.origin)
        track = track + tagged(Kavrel::Metadata::Structural::StructuralMetadataULs::origin(), bigEndian(items.originValue, 8));
    // An edit rate is two 4-byte integers, numerator first. Going through unsigned int keeps the
    // bit pattern of a negative numerator: -25 is stored as ff ff ff e7 and reads back as -25.
    if (items.editRate)
        track = track + tagged(Kavrel::Metadata::Structural::StructuralMetadataULs::editRate(), bigEndian(static_cast<unsigned int>(items.num), 4) +
                                                bigEndian(static_cast<unsigned int>(items.den), 4));
    // The cast gives nullptr when the loaded set is not a timeline track, so a caller should check
    // the result before using it.
    return dynamic_cast<St::TimelineTrack*>(PMF::loadSet(md, StructuralMetadataKeys::timelineTrack(), track));
}

// Prints the parts as they are stored, without reducing them, so a comparison with this text also
// checks that the helper returned lowest terms: 1001/1000 and not 30030/30000.
std::string rational(Seconds const& r)
{
    return std::to_string(r.num) + "/" + std::to_string(r.den);
}

} // namespace

// ------------------------------------------------------------------ building

TEST(PackageHelpers, ATimelineTrackComesWithItsSequenceAsTheLastTrack)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    St::MaterialPackage* package = create<St::MaterialPackage>(*md, StructuralMetadataKeys::materialPackage());
    // Two tracks are already there, so the new one has to land at index 2 of three. With an empty
    // package, appending and inserting in front would look the same.
    addTrack(*md, *package, 1);
    addTrack(*md, *package, 2);
    // The arguments after the label are track ID, track number, origin, edit rate and duration.
    // All the numbers differ, so a mix-up of two of them would show, and the origin of -2 shows
    // that a negative one is kept.
    St::TimelineTrack* track =
        St::createTimelineTrack(*md, *package, DataDefinitionULs::audio(), 3, 0x16010101, -2, Rate(48000, 1), 480);
    ASSERT_NE(nullptr, track);
    ASSERT_EQ(3u, package->tracksCount());
    EXPECT_EQ(track, package->track(2u));
    EXPECT_EQ(3u, track->trackID()->value());
    EXPECT_EQ(0x16010101u, track->trackNumber()->value());
    EXPECT_EQ(48000, track->editRate()->numerator());
    EXPECT_EQ(1, track->editRate()->denominator());
    EXPECT_EQ(-2, track->origin()->value());
    St::Sequence* sequence = track->sequence();
    ASSERT_NE(nullptr, sequence);
    EXPECT_EQ(DataDefinitionULs::audio(), *sequence->dataDefinition());
    EXPECT_EQ(480, sequence->duration()->value());
    // The sequence has its duration of 480 but no components yet. Filling it is left to the
    // caller, for example through addSourceClip.
    EXPECT_EQ(0u, sequence->structuralComponentsCount());
}

TEST(PackageHelpers, ARefusedTimelineTrackLeavesNothingBehind)
{
    std::unique_ptr<K::Packs::PrimerPack> primer(new K::Packs::PrimerPack());
    // The metadata is built by hand here, because the limited dictionary has to be in place before
    // the package is created from it.
    std::unique_ptr<Md::PartitionMetadata> md(new Md::PartitionMetadata(
        std::unique_ptr<Md::PartitionDictionary>(new Md::PartitionDictionary(twoTracksAtMost(), std::move(primer)))));
    St::MaterialPackage* package = create<St::MaterialPackage>(*md, StructuralMetadataKeys::materialPackage());
    St::createTimelineTrack(*md, *package, DataDefinitionULs::picture(), 1, 1, 0, Rate(25, 1), 10);
    St::createTimelineTrack(*md, *package, DataDefinitionULs::picture(), 2, 2, 0, Rate(25, 1), 10);
    // At this point there are five sets: the package, two tracks and their two sequences. The
    // third call creates its sets before the append is refused, so an unchanged count means that
    // they were taken out again.
    unsigned int const before = md->size();
    EXPECT_THROW(St::createTimelineTrack(*md, *package, DataDefinitionULs::picture(), 3, 3, 0, Rate(25, 1), 10),
                 K::Exceptions::InvalidChange);
    EXPECT_EQ(before, md->size());
    EXPECT_EQ(2u, package->tracksCount());
    // Counting the sequences on their own shows that the new sequence went away together with its
    // track, and that the two earlier ones were left alone.
    EXPECT_EQ(2u, md->find(StructuralMetadataKeys::sequence()).size());
}

TEST(PackageHelpers, ATimelineTrackForAPackageOfAnotherMetadataLeavesNothingBehind)
{
    // Any failure takes the new sets out again, not only a refused append.
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    std::unique_ptr<Md::PartitionMetadata> elsewhere = metadata();
    // The package belongs to other metadata than the one the new sets are made in. The owner check
    // fails when the track is to be appended, which is after the track and its sequence exist in
    // md.
    St::SourcePackage* foreign = create<St::SourcePackage>(*elsewhere, StructuralMetadataKeys::sourcePackage());
    EXPECT_EQ(sameOwner("parent -> owner () == metadataSet -> owner ()"), messageOf<K::Exceptions::Assertion>([&] {
                  St::createTimelineTrack(*md, *foreign, DataDefinitionULs::picture(), 1, 1, 0, Rate(25, 1), 10);
              }));
    // Nothing was in md before the call, so a size of 0 means that both the track and its sequence
    // are gone.
    EXPECT_EQ(0u, md->size());
    EXPECT_EQ(0u, foreign->tracksCount());
}

TEST(PackageHelpers, TheTrackGoesBeforeItsSequenceAndARefusedRemovalKeepsTheFirstError)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    std::unique_ptr<Md::PartitionMetadata> elsewhere = metadata();
    St::SourcePackage* foreign = create<St::SourcePackage>(*elsewhere, StructuralMetadataKeys::sourcePackage());
    K::Templates::SharedPtr<PMF::RecordingListener> listener = PMF::listenTo(*md);
    std::vector<K::KLV::Key> removed;
    // The listener notes the keys in the order in which the sets are removed, since the final size
    // alone could not tell which one went first.
    listener->onRemoved = [&](Md::MetadataSet* set) { removed.push_back(set->key()); };
    // The same failing call is run three times against one md. Whatever a refused removal leaves
    // behind therefore adds up from one attempt to the next.
    auto attempt = [&] {
        St::createTimelineTrack(*md, *foreign, DataDefinitionULs::picture(), 1, 1, 0, Rate(25, 1), 10);
    };
    std::string const expected = sameOwner("parent -> owner () == metadataSet -> owner ()");
    EXPECT_EQ(expected, messageOf<K::Exceptions::Assertion>(attempt));
    // The track refers to the sequence, so it has to go first. In the other order, a refused
    // removal of the track would leave it pointing at a sequence that no longer exists.
    EXPECT_EQ((std::vector<K::KLV::Key>{StructuralMetadataKeys::timelineTrack(), StructuralMetadataKeys::sequence()}),
              removed);
    EXPECT_EQ(0u, md->size());

    // A listener that refuses removals keeps the sets, and the caller still
    // hears of what went wrong first.
    listener->onRemoved = [](Md::MetadataSet*) {
        // This exception is thrown while the helper is already handling the failed owner check. It
        // must not replace that first error, so the message expected below is still that of the
        // assertion.
        throw K::Exceptions::OperationNotAllowed("refused", __FILE__, __LINE__);
    };
    EXPECT_EQ(expected, messageOf<K::Exceptions::Assertion>(attempt));
    // With both removals refused, the track and the sequence of this attempt stay, which makes 2
    // sets.
    EXPECT_EQ(2u, md->size());

    // A track that has to stay keeps its sequence: no reference is left
    // naming a set that is gone.
    listener->onRemoved = [](Md::MetadataSet* set) {
        // Only the track is refused here, so a removal of the sequence would succeed if it were
        // tried. That separates a helper that stops after the first refusal from one that goes on.
        if (set->key() == StructuralMetadataKeys::timelineTrack())
            throw K::Exceptions::OperationNotAllowed("refused", __FILE__, __LINE__);
    };
    EXPECT_EQ(expected, messageOf<K::Exceptions::Assertion>(attempt));
    // Two sets stayed from the attempt before and two more stay from this one, so the sequence was
    // not removed although the listener would have allowed it.
    EXPECT_EQ(4u, md->size());
    std::vector<Md::MetadataSet*> const tracks = md->find(StructuralMetadataKeys::timelineTrack());
    ASSERT_EQ(2u, tracks.size());
    // The reference of each remaining track must still resolve. A sequence removed on its own
    // would make sequence() return nullptr here.
    for (Md::MetadataSet* set : tracks)
        EXPECT_NE(nullptr, dynamic_cast<St::TimelineTrack*>(set)->sequence());
}

TEST(PackageHelpers, ASourceClipIsAppendedWithNoSource)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    St::MaterialPackage* package = create<St::MaterialPackage>(*md, StructuralMetadataKeys::materialPackage());
    St::TimelineTrack* track = essenceTrack(*md, *package, 1, 0, Rate(25, 1), 50);
    St::Sequence* sequence = track->sequence();
    // The clips are laid end to end, the first over 0 to 20 and the second over 20 to 50, which
    // fills the track's duration of 50. The caller gives the start positions; the helper appends
    // in call order.
    St::SourceClip* first = St::addSourceClip(*md, sequence, DataDefinitionULs::picture(), 0, 20);
    St::SourceClip* second = St::addSourceClip(*md, sequence, DataDefinitionULs::picture(), 20, 30);
    ASSERT_EQ(2u, sequence->structuralComponentsCount());
    EXPECT_EQ(first, sequence->structuralComponent(0));
    EXPECT_EQ(second, sequence->structuralComponent(1));
    EXPECT_EQ(DataDefinitionULs::picture(), *second->dataDefinition());
    EXPECT_EQ(20, second->startPosition()->value());
    EXPECT_EQ(30, second->duration()->value());
    // Having no source is written out and not left absent: the source track is present with the
    // value 0 and the package UID is present as the null UMID. No package is found for that UID,
    // so sourcePackage() gives nullptr.
    ASSERT_NE(nullptr, second->sourceTrack());
    EXPECT_EQ(0u, second->sourceTrack()->value());
    ASSERT_NE(nullptr, second->sourcePackageUID());
    EXPECT_EQ(St::DistiguishedValue::nullUMID32(), *second->sourcePackageUID());
    EXPECT_EQ(nullptr, second->sourcePackage());
}

TEST(PackageHelpers, ARefusedSourceClipLeavesNothingBehind)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    std::unique_ptr<Md::PartitionMetadata> elsewhere = metadata();
    St::Sequence* foreign = create<St::Sequence>(*elsewhere, StructuralMetadataKeys::sequence());
    // A valid sequence in the right metadata is needed for the last of the three refusals, where
    // only the start position is at fault.
    St::Sequence* sequence = create<St::Sequence>(*md, StructuralMetadataKeys::sequence());

    // A missing sequence, a sequence of other metadata and a position that is too large are
    // refused with an error of their own each. The first two are assertions about the caller,
    // while the third is an InvalidValue about the number.
    EXPECT_EQ("sequence != 0", messageOf<K::Exceptions::Assertion>(
                                   [&] { St::addSourceClip(*md, nullptr, DataDefinitionULs::picture(), 0, 1); }));
    EXPECT_EQ(sameOwner("parent -> owner () == metadataSet -> owner ()"), messageOf<K::Exceptions::Assertion>([&] {
                  St::addSourceClip(*md, foreign, DataDefinitionULs::picture(), 0, 1);
              }));
    EXPECT_EQ("startPosition <= LLONG_MAX: Start position does not fit a Position",
              messageOf<K::Exceptions::InvalidValue>([&] {
                  // 1ull << 63 is LLONG_MAX + 1, the smallest unsigned value that a signed 64-bit
                  // position cannot hold. Converted without a check it would turn into a negative
                  // start.
                  St::addSourceClip(*md, sequence, DataDefinitionULs::picture(), 1ull << 63, 1);
              }));
    // The one set left is the sequence created above, so none of the three refused calls left a
    // clip in md.
    EXPECT_EQ(1u, md->size());
    EXPECT_EQ(0u, foreign->structuralComponentsCount());
    EXPECT_EQ(0u, sequence->structuralComponentsCount());

    // The largest position a Position holds is taken.
    St::SourceClip* clip =
        St::addSourceClip(*md, sequence, DataDefinitionULs::picture(), static_cast<unsigned long long>(LLONG_MAX), 1);
    EXPECT_EQ(LLONG_MAX, clip->startPosition()->value());
}

// --------------------------------------------------------------- classifying

TEST(PackageHelpers, DataDefinitionsAreEssenceOrTimecode)
{
    struct Row
    {
        K::Types::UniversalLabel const& label;
        bool essence;
        bool timecode;
    };
    // No label is both essence and timecode, and the last three are neither. A caller must
    // therefore not take a track that is not timecode for essence.
    Row const rows[] = {
        {DataDefinitionULs::picture(), true, false},
        {DataDefinitionULs::audio(), true, false},
        {DataDefinitionULs::data(), true, false},
        {DataDefinitionULs::timecode12MInactive(), false, true},
        {DataDefinitionULs::timecode12MActive(), false, true},
        {DataDefinitionULs::timecode309M(), false, true},
        {DataDefinitionULs::descriptiveMetadata(), false, false},
        {DataDefinitionULs::auxiliaryData(), false, false},
        {DataDefinitionULs::parsedText(), false, false},
    };
    for (Row const& row : rows)
    {
        SCOPED_TRACE(dotted(row.label));
        EXPECT_EQ(row.essence, St::isEssenceDataDefinition(row.label));
        EXPECT_EQ(row.timecode, St::isTimecodeDataDefinition(row.label));
    }
}

TEST(PackageHelpers, DataDefinitionsAreKnownWhateverTheirVersionByte)
{
    // Byte 8 of a label is the version of the register that listed it; the
    // other fifteen bytes say what the label means.
    struct Row
    {
        char const* label;
        bool essence;
        bool timecode;
    };
    // The eighth byte varies among the rows that are recognised (05, 0d, 02, 0a) without changing
    // the answer. The other rows show the limits: the last one looks like 12M timecode but has 14
    // in place of 04 as its fifth byte, and a single 01 at the very end is enough to turn picture
    // into an unknown label.
    Row const rows[] = {
        {"06 0e 2b 34 04 01 01 05 01 03 02 02 01 00 00 00", true, false},  // picture
        {"06 0e 2b 34 04 01 01 0d 01 03 02 02 02 00 00 00", true, false},  // sound
        {"06 0e 2b 34 04 01 01 02 01 03 02 02 03 00 00 00", true, false},  // data
        {"06 0e 2b 34 04 01 01 05 01 03 02 01 01 00 00 00", false, true},  // 12M, user bits inactive
        {"06 0e 2b 34 04 01 01 0a 01 03 02 01 02 00 00 00", false, true},  // 12M, user bits active
        {"06 0e 2b 34 04 01 01 05 01 03 02 01 03 00 00 00", false, true},  // 309M
        {"06 0e 2b 34 04 01 01 05 01 03 02 01 10 00 00 00", false, false}, // descriptive metadata
        // Another byte than the version differs: another label.
        {"06 0e 2b 34 04 01 01 01 01 03 02 02 04 00 00 00", false, false},
        {"06 0e 2b 34 04 01 01 01 01 03 02 02 01 00 00 01", false, false},
        {"06 0e 2b 34 04 01 01 01 01 03 02 03 01 00 00 00", false, false}, // auxiliary data
        {"06 0e 2b 34 14 01 01 01 01 03 02 01 01 00 00 00", false, false},
    };
    for (Row const& row : rows)
    {
        SCOPED_TRACE(row.label);
        Bytes const bytes = hex(row.label);
        K::Types::UniversalLabel const label(bytes.data());
        EXPECT_EQ(row.essence, St::isEssenceDataDefinition(label));
        EXPECT_EQ(row.timecode, St::isTimecodeDataDefinition(label));

        // And so the tracks of such a sequence.
        std::unique_ptr<Md::PartitionMetadata> md = metadata();
        St::SourcePackage* package = create<St::SourcePackage>(*md, StructuralMetadataKeys::sourcePackage());
        // The row's label is stored in a real sequence, so the track helpers are checked with the
        // same version bytes as the label helpers. For a timecode row this makes a timecode track,
        // whatever the function is called.
        St::TimelineTrack* track = essenceTrack(*md, *package, 1, 0, Rate(25, 1), 10, label);
        EXPECT_EQ(row.essence, St::isEssenceTrack(track));
        EXPECT_EQ(row.timecode, St::isTimeCodeTrack(track));
        std::list<St::TimelineTrack*> tracks;
        // Each row has a package of its own with a single track, so the list holds that track or
        // nothing, and the timecode lookup gives that track or nullptr.
        St::getAllEssenceTracks(*package, tracks);
        EXPECT_EQ(row.essence ? 1u : 0u, tracks.size());
        EXPECT_EQ(row.timecode ? track : nullptr, St::getTimecodeTrack(*package));
    }
}

TEST(PackageHelpers, TracksAreClassifiedByTheirSequencesDataDefinition)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    St::MaterialPackage* package = create<St::MaterialPackage>(*md, StructuralMetadataKeys::materialPackage());
    St::TimelineTrack* bare = addTrack(*md, *package, 1); // no sequence
    St::TimelineTrack* undefined = addTrack(*md, *package, 2);
    // A sequence without a data definition is a different case from no sequence at all. In both
    // cases the track is of no kind, and neither is an error.
    undefined->sequence(create<St::Sequence>(*md, StructuralMetadataKeys::sequence())); // no data definition
    // An event track with a picture sequence counts as essence when asked about directly, but the
    // two list functions collect timeline tracks only and so leave it out.
    St::EventTrack* event = create<St::EventTrack>(*md, StructuralMetadataKeys::eventTrack());
    St::Sequence* eventSequence = create<St::Sequence>(*md, StructuralMetadataKeys::sequence());
    eventSequence->dataDefinition(&DataDefinitionULs::picture());
    event->sequence(eventSequence);
    package->addTrack(2, event);
    St::TimelineTrack* picture = essenceTrack(*md, *package, 3, 0, Rate(25, 1), 10);
    St::TimelineTrack* timecode = timecodeTrack(*md, *package, Rate(25, 1), 0, false);
    St::TimelineTrack* sound = essenceTrack(*md, *package, 4, 0, Rate(48000, 1), 10, DataDefinitionULs::audio());
    // A second timecode track, later in the package, shows that getTimecodeTrack returns the first
    // one it meets.
    St::TimelineTrack* secondTimecode = timecodeTrack(*md, *package, Rate(25, 1), 0, false);

    // A null track is accepted and is of no kind, so callers need no check of their own before
    // asking.
    EXPECT_FALSE(St::isEssenceTrack(nullptr));
    EXPECT_FALSE(St::isTimeCodeTrack(nullptr));
    EXPECT_FALSE(St::isEssenceTrack(bare));
    EXPECT_FALSE(St::isEssenceTrack(undefined));
    EXPECT_TRUE(St::isEssenceTrack(event)); // any track, not only timeline tracks
    EXPECT_TRUE(St::isEssenceTrack(picture));
    EXPECT_FALSE(St::isTimeCodeTrack(picture));
    EXPECT_TRUE(St::isTimeCodeTrack(timecode));
    EXPECT_FALSE(St::isEssenceTrack(timecode));

    std::list<St::TimelineTrack*> tracks{nullptr}; // not cleared
    St::getAllTimelineTracks(*package, tracks);
    // The entry that was there stays in front and the tracks follow in package order. The event
    // track is missing from its place after the second track, while tracks without a usable
    // sequence are still listed.
    EXPECT_EQ((std::list<St::TimelineTrack*>{nullptr, bare, undefined, picture, timecode, sound, secondTimecode}),
              tracks);
    tracks.clear();
    St::getAllEssenceTracks(*package, tracks);
    // The bare and the undefined track drop out here, because without a data definition they
    // cannot be told to be essence.
    EXPECT_EQ((std::list<St::TimelineTrack*>{picture, sound}), tracks);
    EXPECT_EQ(timecode, St::getTimecodeTrack(*package));

    St::MaterialPackage* empty = create<St::MaterialPackage>(*md, StructuralMetadataKeys::materialPackage());
    EXPECT_EQ(nullptr, St::getTimecodeTrack(*empty));
}

// --------------------------------------------------------------- descriptors

namespace
{

// A source package in its own metadata, to which a test adds tracks and descriptors. The metadata
// is declared before the package because members are initialised in declaration order and the
// package is created in it.
struct DescribedPackage
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    St::SourcePackage* package = create<St::SourcePackage>(*md, StructuralMetadataKeys::sourcePackage());

    St::TimelineTrack* track(unsigned int id, K::Types::UniversalLabel const& kind)
    {
        return essenceTrack(*md, *package, id, 0, Rate(25, 1), 10, kind);
    }

    // Creates a descriptor with a container label and, if a track is given, a link to it. The
    // descriptor is not attached to anything yet: the test sets it on the package or adds it to a
    // multiple descriptor. With linked left null, the descriptor has no linked track at all.
    template <class D>
    D* descriptor(K::KLV::Key const& key, unsigned char container, St::Track const* linked = nullptr)
    {
        D* d = create<D>(*md, key);
        K::Types::UniversalLabel const label = containerLabel(container);
        d->essenceContainer(&label);
        if (linked != nullptr)
            d->linkedTrack(linked);
        return d;
    }

    // Only the last byte of the label changes with n. Giving each descriptor its own number lets a
    // test see from the label alone which descriptor an answer was taken from.
    static K::Types::UniversalLabel containerLabel(unsigned char n)
    {
        Bytes const bytes = hex("06 0e 2b 34 04 01 01 01 0d 01 03 01 02 00 00") + Bytes{n};
        return K::Types::UniversalLabel(bytes.data());
    }
};

} // namespace

TEST(PackageHelpers, AFileDescriptorWithoutLinkDescribesTheOnlyTrack)
{
    DescribedPackage p;
    EXPECT_EQ(nullptr, St::fileDescriptorForTrack(*p.package, 1)); // no descriptor
    St::TimelineTrack* picture = p.track(1, DataDefinitionULs::picture());
    St::CDCIEssenceDescriptor* cdci =
        p.descriptor<St::CDCIEssenceDescriptor>(StructuralMetadataKeys::cdciEssenceDescriptor(), 1);
    p.package->descriptor(cdci);
    // The descriptor has no link, and the package has one track, so the descriptor can only mean
    // that one. The requested ID is not compared in this case, which is why 7 gives the same
    // answer below.
    EXPECT_EQ(cdci, St::fileDescriptorForTrack(*p.package, 1));
    EXPECT_EQ(cdci, St::fileDescriptorForTrack(*p.package, 7)); // without a link, any ID of the one track
    ASSERT_NE(nullptr, St::essenceULOfTrack(*p.package, picture));
    EXPECT_EQ(DescribedPackage::containerLabel(1), *St::essenceULOfTrack(*p.package, picture));

    // The second track takes away the rule of the only track. From here on, fileDescriptorForTrack
    // needs a link, while essenceULOfTrack can still fall back on the kind of the descriptor.
    p.track(2, DataDefinitionULs::audio());
    EXPECT_EQ(nullptr, St::fileDescriptorForTrack(*p.package, 1)); // two tracks: which one is not said
    // The picture track still finds the one picture descriptor by its kind.
    EXPECT_EQ(DescribedPackage::containerLabel(1), *St::essenceULOfTrack(*p.package, picture));

    // With a link the ID is compared: track 1 matches, and track 2 gets nothing although no other
    // descriptor exists.
    cdci->linkedTrack(picture);
    EXPECT_EQ(cdci, St::fileDescriptorForTrack(*p.package, 1));
    EXPECT_EQ(nullptr, St::fileDescriptorForTrack(*p.package, 2));
}

TEST(PackageHelpers, AMultipleDescriptorGivesTheFirstSubDescriptorThatMatches)
{
    DescribedPackage p;
    St::TimelineTrack* picture = p.track(1, DataDefinitionULs::picture());
    St::TimelineTrack* left = p.track(2, DataDefinitionULs::audio());
    St::TimelineTrack* right = p.track(3, DataDefinitionULs::audio());
    // The multiple descriptor is itself linked to the left track. If it were tried like an
    // ordinary descriptor, track 2 would get label 9; only its sub-descriptors are searched.
    St::MultipleDescriptor* multiple =
        p.descriptor<St::MultipleDescriptor>(StructuralMetadataKeys::multipleDescriptor(), 9, left);
    St::CDCIEssenceDescriptor* cdci =
        p.descriptor<St::CDCIEssenceDescriptor>(StructuralMetadataKeys::cdciEssenceDescriptor(), 1, picture);
    St::GenericSoundEssenceDescriptor* first = p.descriptor<St::GenericSoundEssenceDescriptor>(
        StructuralMetadataKeys::genericSoundEssenceDescriptor(), 2, right);
    // Both sound descriptors are linked to the right track, so the order of the sub-descriptors
    // decides: index 1 comes before index 2 and label 2 is the answer.
    St::GenericSoundEssenceDescriptor* second = p.descriptor<St::GenericSoundEssenceDescriptor>(
        StructuralMetadataKeys::genericSoundEssenceDescriptor(), 3, right);
    multiple->addSubDescriptor(0, cdci);
    multiple->addSubDescriptor(1, first);
    multiple->addSubDescriptor(2, second);
    p.package->descriptor(multiple);

    EXPECT_EQ(cdci, St::fileDescriptorForTrack(*p.package, 1));
    EXPECT_EQ(nullptr, St::fileDescriptorForTrack(*p.package, 2)); // the multiple descriptor itself is not tried
    EXPECT_EQ(first, St::fileDescriptorForTrack(*p.package, 3));
    // The link settles this before the kind is looked at. Two sound descriptors would otherwise
    // make the right track as undecided as the left one.
    EXPECT_EQ(DescribedPackage::containerLabel(2), *St::essenceULOfTrack(*p.package, right));
    // The left track: no sub-descriptor names it, and two are of its kind.
    EXPECT_EQ(nullptr, St::essenceULOfTrack(*p.package, left));
}

TEST(PackageHelpers, TheEssenceLabelOfATrackComesFromTheOneDescriptorOfItsKind)
{
    DescribedPackage p;
    St::TimelineTrack* picture = p.track(1, DataDefinitionULs::picture());
    St::TimelineTrack* sound = p.track(2, DataDefinitionULs::audio());
    St::TimelineTrack* data = p.track(3, DataDefinitionULs::data());
    // Created directly and never given a track ID, so there is nothing to look it up by. The
    // result is nullptr and not an exception.
    St::TimelineTrack* noID = create<St::TimelineTrack>(*p.md, StructuralMetadataKeys::timelineTrack());
    St::MultipleDescriptor* multiple =
        p.descriptor<St::MultipleDescriptor>(StructuralMetadataKeys::multipleDescriptor(), 9);
    // Neither sub-descriptor has a link and the package has three tracks, so the lookup by ID
    // finds nothing and the kind has to decide: CDCI stands for picture and generic sound for
    // sound.
    multiple->addSubDescriptor(
        0, p.descriptor<St::CDCIEssenceDescriptor>(StructuralMetadataKeys::cdciEssenceDescriptor(), 1));
    multiple->addSubDescriptor(1, p.descriptor<St::GenericSoundEssenceDescriptor>(
                                      StructuralMetadataKeys::genericSoundEssenceDescriptor(), 2));
    p.package->descriptor(multiple);

    EXPECT_EQ(nullptr, St::essenceULOfTrack(*p.package, nullptr));
    EXPECT_EQ(nullptr, St::essenceULOfTrack(*p.package, noID));
    EXPECT_EQ(DescribedPackage::containerLabel(1), *St::essenceULOfTrack(*p.package, picture));
    EXPECT_EQ(DescribedPackage::containerLabel(2), *St::essenceULOfTrack(*p.package, sound));
    EXPECT_EQ(nullptr, St::essenceULOfTrack(*p.package, data)); // neither sound nor picture

    // A descriptor that is no file descriptor describes nothing.
    St::WAVEAudioPhysicalDescriptor* physical =
        create<St::WAVEAudioPhysicalDescriptor>(*p.md, StructuralMetadataKeys::waveAudioPhysicalDescriptor());
    // This replaces the multiple descriptor on the package. The new one is about audio, but it is
    // not a FileDescriptor, so neither lookup considers it for the sound track.
    p.package->descriptor(physical);
    EXPECT_EQ(nullptr, St::essenceULOfTrack(*p.package, sound));
    EXPECT_EQ(nullptr, St::fileDescriptorForTrack(*p.package, 2));

    // A plain file descriptor is of no kind.
    p.package->descriptor(p.descriptor<St::FileDescriptor>(StructuralMetadataKeys::fileDescriptor(), 5));
    // The package has three tracks and the descriptor no link, so only the fallback by kind is
    // left, and a plain FileDescriptor is neither a picture nor a sound descriptor.
    EXPECT_EQ(nullptr, St::essenceULOfTrack(*p.package, sound));
}

// ---------------------------------------------------------------------- time

TEST(PackageHelpers, TrackBoundsAreOriginAndEndInSeconds)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    St::MaterialPackage* package = create<St::MaterialPackage>(*md, StructuralMetadataKeys::materialPackage());
    Seconds start(7);
    Seconds end(7);
    EXPECT_FALSE(St::trackBoundsInSeconds(nullptr, start, end));

    // At 30000/1001 a unit lasts 1001/30000 s. The start is 30 * 1001 / 30000 = 1001/1000 s, and
    // the end is (30 + 300) * 1001 / 30000 = 11011/1000 s.
    St::TimelineTrack* ntsc = essenceTrack(*md, *package, 1, 30, Rate(30000, 1001), 300);
    ASSERT_TRUE(St::trackBoundsInSeconds(ntsc, start, end));
    EXPECT_EQ("1001/1000", rational(start));
    EXPECT_EQ("11011/1000", rational(end));

    // One way to break a track that is otherwise valid, with the duration its package then
    // reports. The value -1/1 stands for a duration that cannot be told.
    struct Case
    {
        char const* what;
        std::function<void(TrackItems&)> spoil;
        char const* packageDuration; // of ntsc and this track
    };
    // In the first case the broken track is no essence, so the package lasts as long as the ntsc
    // track alone: 11011/1000 - 1001/1000 = 1001/100 s. In the other cases it still counts as
    // essence, and its missing bounds make the whole duration unknown. In the last case origin *
    // 1001 still fits in 64 bits, but (origin + 300) * 1001 does not.
    std::vector<Case> const cases = {
        {"no sequence", [](TrackItems& t) { t.sequence = false; }, "1001/100"}, // no essence track then
        {"no duration", [](TrackItems& t) { t.duration = false; }, "-1/1"},
        {"unknown duration", [](TrackItems& t) { t.durationValue = -1; }, "-1/1"},
        {"no origin", [](TrackItems& t) { t.origin = false; }, "-1/1"},
        {"no edit rate", [](TrackItems& t) { t.editRate = false; }, "-1/1"},
        {"denominator 0", [](TrackItems& t) { t.den = 0; }, "-1/1"},
        {"numerator 0", [](TrackItems& t) { t.num = 0; }, "-1/1"},
        {"negative rate", [](TrackItems& t) { t.num = -25; t.den = 1; }, "-1/1"},
        {"origin times denominator overflows", [](TrackItems& t) { t.originValue = LLONG_MAX / 1000; }, "-1/1"},
        {"origin plus duration overflows",
         [](TrackItems& t) {
             // A denominator of 1 rules out an overflow in the multiplication, so only the sum can
             // fail: LLONG_MAX - 10 + 300 is 290 past the limit.
             t.num = 25;
             t.den = 1;
             t.originValue = LLONG_MAX - 10;
         },
         "-1/1"},
        {"end times denominator overflows", [](TrackItems& t) { t.originValue = LLONG_MAX / 1001; }, "-1/1"},
    };
    unsigned char serial = 10;
    for (Case const& c : cases)
    {
        SCOPED_TRACE(c.what);
        TrackItems items;
        c.spoil(items);
        // The serial goes up by 2 before use, so the pairs of track and sequence are 12 and 13, 14
        // and 15 and so on. Those UIDs stay apart from each other and from the pair 100 and 101
        // loaded after the loop.
        St::TimelineTrack* track = loadedTrack(*md, serial += 2, items);
        ASSERT_NE(nullptr, track);
        package->addTrack(package->tracksCount(), track);
        // Two different starting values show that a failed call changes neither output, not even
        // when the start could be computed and only the end overflowed.
        Seconds s(3);
        Seconds e(4);
        EXPECT_FALSE(St::trackBoundsInSeconds(track, s, e));
        EXPECT_EQ("3/1", rational(s)); // left as they were
        EXPECT_EQ("4/1", rational(e));
        // The track is taken out of the package again at the end of the round, so each duration
        // covers only the ntsc track and the one broken track.
        EXPECT_EQ(c.packageDuration, rational(St::packageDurationInSeconds(*package)));
        package->removeTrack(package->tracksCount() - 1);
    }
    // A track loaded whole has its bounds.
    St::TimelineTrack* loaded = loadedTrack(*md, 100, TrackItems());
    ASSERT_TRUE(St::trackBoundsInSeconds(loaded, start, end));
    EXPECT_EQ("1001/1000", rational(start));
    EXPECT_EQ("11011/1000", rational(end));
}

TEST(PackageHelpers, APackageLastsFromItsEarliestStartToItsLatestEnd)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    St::MaterialPackage* package = create<St::MaterialPackage>(*md, StructuralMetadataKeys::materialPackage());
    // A package without essence gives -1/1 and not 0, so a caller can tell an unknown duration
    // from an empty one.
    EXPECT_EQ("-1/1", rational(St::packageDurationInSeconds(*package)));
    timecodeTrack(*md, *package, Rate(25, 1), 0, false); // no essence
    EXPECT_EQ("-1/1", rational(St::packageDurationInSeconds(*package)));

    essenceTrack(*md, *package, 1, 0, Rate(25, 1), 250);                                  // 0 to 10 s
    // The origin is 96000 / 48000 = 2 s and the end (96000 + 480000) / 48000 = 12 s. The earliest
    // start is 0 s from the picture and the latest end 12 s from the sound, so the package lasts
    // 12 s although neither track does.
    essenceTrack(*md, *package, 2, 96000, Rate(48000, 1), 480000, DataDefinitionULs::audio()); // 2 to 12 s
    EXPECT_EQ("12/1", rational(St::packageDurationInSeconds(*package)));

    // A track without its duration spoils the whole.
    TrackItems noDuration;
    noDuration.duration = false;
    package->addTrack(package->tracksCount(), loadedTrack(*md, 50, noDuration));
    // The result is unknown and not 12 s, since the track without a duration might end later than
    // the others.
    EXPECT_EQ("-1/1", rational(St::packageDurationInSeconds(*package)));
}

TEST(PackageHelpers, TimecodeRatesAreTheEditRateRoundedUp)
{
    struct Row
    {
        int num;
        int den;
        int frameRate; // 0: no time code
    };
    // 24000/1001 is about 23.98 and counts as 24. A whole rate stays as it is, up to 255; from 256
    // on there is no time code, and the same goes for a zero or negative rate or a zero
    // denominator.
    Row const rows[] = {
        {24000, 1001, 24}, {30000, 1001, 30}, {60000, 1001, 60}, {25, 1, 25}, {50, 1, 50}, {255, 1, 255},
        {0, 0, 0},         {25, 0, 0},        {0, 1, 0},         {-25, 1, 0}, {256, 1, 0}, {48000, 1, 0},
    };
    for (Row const& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.num) + "/" + std::to_string(row.den));
        std::unique_ptr<Md::PartitionMetadata> md = metadata();
        St::MaterialPackage* package = create<St::MaterialPackage>(*md, StructuralMetadataKeys::materialPackage());
        St::TimelineTrack* track = timecodeTrack(*md, *package, Rate(25, 1), 90000, false);
        K::Types::Rational const rate(row.num, row.den);
        // The track is made at 25/1 and gets the row's rate afterwards, so that rates such as 0/0
        // reach startTimecode through the track's edit rate.
        track->editRate(&rate);
        K::Utils::TimeCode const start = St::startTimecode(*package);
        if (row.frameRate == 0)
        {
            // A rate that cannot be counted gives an undefined time code and not an exception, so
            // callers have to ask isDefined() before they use the result.
            EXPECT_FALSE(start.isDefined());
            continue;
        }
        ASSERT_TRUE(start.isDefined());
        EXPECT_EQ(row.frameRate, start.frameRate());
        // The start is a frame count and is passed on unchanged whatever the rate is. Only the
        // clock time that it stands for depends on the rate.
        EXPECT_EQ(90000, start.toFrameCounter());
    }
}

TEST(PackageHelpers, StartTimecodeNeedsATimecodeComponentWithAStart)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    St::MaterialPackage* package = create<St::MaterialPackage>(*md, StructuralMetadataKeys::materialPackage());
    EXPECT_FALSE(St::startTimecode(*package).isDefined()); // no timecode track
    St::TimelineTrack* track = timecodeTrack(*md, *package, Rate(30000, 1001), 1800, true);
    K::Utils::TimeCode const start = St::startTimecode(*package);
    ASSERT_TRUE(start.isDefined());
    EXPECT_EQ(30, start.frameRate());
    EXPECT_TRUE(start.dropFrame());
    EXPECT_EQ(1800, start.toFrameCounter());

    St::Sequence* sequence = track->sequence();
    St::TimecodeComponent* tc = dynamic_cast<St::TimecodeComponent*>(sequence->structuralComponent(0));
    // Inserting at index 0 moves the timecode component to index 1. It is still in the sequence,
    // but startTimecode looks at the first component only and does not search further.
    sequence->addStructuralComponent(0, create<St::Filler>(*md, StructuralMetadataKeys::fillerObject()));
    EXPECT_FALSE(St::startTimecode(*package).isDefined()); // the first component is no time code
    sequence->removeStructuralComponent(0);
    // Makes sure that the filler is gone and the timecode component is first again, so the next
    // removal really empties the sequence.
    ASSERT_EQ(tc, sequence->structuralComponent(0));
    sequence->removeStructuralComponent(0);
    EXPECT_FALSE(St::startTimecode(*package).isDefined()); // no component
}

TEST(PackageHelpers, DurationAsTimecodeCountsStartedFrames)
{
    struct Row
    {
        long long samples; // of 48 kHz audio from 0
        long long frames;  // at 25/1
    };
    // The frame count is samples * 25 / 48000, rounded up: 1920 samples are exactly 1 frame, 1968
    // are 1.025 frames and count as 2, and an hour of samples is 3600 * 25 = 90000 frames. Zero
    // samples give a defined time code of 0 frames, not an undefined one.
    Row const rows[] = {{1920, 1}, {1968, 2}, {0, 0}, {48000 * 3600, 90000}};
    for (Row const& row : rows)
    {
        SCOPED_TRACE(row.samples);
        std::unique_ptr<Md::PartitionMetadata> md = metadata();
        St::MaterialPackage* package = create<St::MaterialPackage>(*md, StructuralMetadataKeys::materialPackage());
        // The package has no timecode track yet, so there is no rate to count in. After the next
        // step there is a rate but no essence to measure; both cases give an undefined time code.
        EXPECT_FALSE(St::packageDurationAsTimeCode(*package).isDefined());
        timecodeTrack(*md, *package, Rate(25, 1), 0, false);
        EXPECT_FALSE(St::packageDurationAsTimeCode(*package).isDefined()); // no essence
        essenceTrack(*md, *package, 1, 0, Rate(48000, 1), row.samples, DataDefinitionULs::audio());
        K::Utils::TimeCode const duration = St::packageDurationAsTimeCode(*package);
        ASSERT_TRUE(duration.isDefined());
        EXPECT_EQ(25, duration.frameRate());
        // A time code wraps after a day, which is 25 * 86400 = 2160000 frames at this rate. The
        // rows all stay below that, so the remainder is the frame count itself.
        EXPECT_EQ(row.frames % (25 * 86400), duration.toFrameCounter());
    }
}

TEST(PackageHelpers, DurationAsTimecodeOfATrackWithoutTimecodeCountingIsAnInvalidValue)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    St::MaterialPackage* package = create<St::MaterialPackage>(*md, StructuralMetadataKeys::materialPackage());
    St::TimelineTrack* track = timecodeTrack(*md, *package, Rate(25, 1), 0, false);
    essenceTrack(*md, *package, 1, 0, Rate(25, 1), 50, DataDefinitionULs::picture());
    // This checks that the package works before it is changed: 50 units at 25/1 are 2 s, which are
    // 50 frames. The error below then comes from the filler alone.
    ASSERT_EQ(50, St::packageDurationAsTimeCode(*package).toFrameCounter());
    // The same arrangement makes startTimecode return an undefined time code. The duration is
    // stricter and throws, because there is a length to report but no drop-frame setting to report
    // it with.
    track->sequence()->addStructuralComponent(0, create<St::Filler>(*md, StructuralMetadataKeys::fillerObject()));
    EXPECT_EQ("tc != 0: The package's timecode track does not begin with a timecode component (a Filler or another "
              "component comes first), so its duration has no drop-frame counting to be given in.",
              messageOf<K::Exceptions::InvalidValue>([&] { St::packageDurationAsTimeCode(*package); }));
}

TEST(PackageHelpers, DropFrameAt23976IsAnInvalidValue)
{
    // A stored timecode component of 24000/1001 that claims drop frame.
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    St::MaterialPackage* package = create<St::MaterialPackage>(*md, StructuralMetadataKeys::materialPackage());
    // The rate of 24000/1001 rounds up to 24 frames, and drop frame goes only with 30 or 60. The
    // conflict shows when the TimeCode is built, so both the start and the duration throw, and
    // neither quietly ignores the flag.
    timecodeTrack(*md, *package, Rate(24000, 1001), 0, true);
    essenceTrack(*md, *package, 1, 0, Rate(24000, 1001), 48, DataDefinitionULs::picture());
    std::string const message = "Drop frame only allowed in 30 or 60 fps timecode and not for 24 fps timecode.";
    EXPECT_EQ(message, messageOf<K::Exceptions::InvalidValue>([&] { St::startTimecode(*package); }));
    EXPECT_EQ(message, messageOf<K::Exceptions::InvalidValue>([&] { St::packageDurationAsTimeCode(*package); }));
}

TEST(PackageHelpers, DurationAsTimecodeWithoutRoomForTheFrameCountIsNone)
{
    // Seconds of essence at a rate of seconds whose product does not fit
    // 64 bits: no time code rather than a wrapped count.
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    St::MaterialPackage* package = create<St::MaterialPackage>(*md, StructuralMetadataKeys::materialPackage());
    St::TimelineTrack* timecode = timecodeTrack(*md, *package, Rate(25, 1), 0, false);
    // One unit lasts 2147483647 s, so the length in seconds comes close to LLONG_MAX but still
    // fits. Multiplying it by the 255 frames per second set below goes past 64 bits.
    essenceTrack(*md, *package, 1, 0, Rate(1, 2147483647), LLONG_MAX / 2147483647);
    // 255 is the highest rate that has a time code, so the undefined result comes from the size of
    // the product and not from a rate that is refused.
    K::Types::Rational const rate(255, 1);
    timecode->editRate(&rate);
    EXPECT_EQ(false, St::packageDurationAsTimeCode(*package).isDefined());
}

TEST(PackageHelpers, DropFrameIsThatOfTheFirstTimecodeComponent)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    St::MaterialPackage* package = create<St::MaterialPackage>(*md, StructuralMetadataKeys::materialPackage());
    EXPECT_TRUE(St::isDropFrame(timecodeTrack(*md, *package, Rate(30000, 1001), 0, true)));
    EXPECT_FALSE(St::isDropFrame(timecodeTrack(*md, *package, Rate(25, 1), 0, false)));

    EXPECT_EQ("timecodeTrack != 0", messageOf<K::Exceptions::Assertion>([&] { St::isDropFrame(nullptr); }));
    St::TimelineTrack* track = addTrack(*md, *package, 5);
    // The lambda reads the track anew on each call. The test mends one fault at a time and expects
    // the message of the next, which also fixes the order in which isDropFrame checks.
    auto failure = [&] { return messageOf<K::Exceptions::InvalidFormat>([&] { St::isDropFrame(track); }); };
    EXPECT_EQ("seq != 0: Timecode track has no sequence", failure());
    St::Sequence* sequence = create<St::Sequence>(*md, StructuralMetadataKeys::sequence());
    track->sequence(sequence);
    // The sequence exists but is empty. Unlike startTimecode, which returns an undefined value
    // here, isDropFrame has no way to say unknown in a bool and so throws.
    EXPECT_EQ("count != 0: Timecode track has no timecode components", failure());
    St::Filler* filler = create<St::Filler>(*md, StructuralMetadataKeys::fillerObject());
    sequence->addStructuralComponent(0, filler);
    EXPECT_EQ("tc != 0: Timecode component has invalid type", failure());
    // Removes the filler's set from the metadata but not the reference to it in the sequence. The
    // count is still 1 while the component resolves to nullptr, so the same wording appears below
    // under another condition.
    ASSERT_TRUE(md->removeMetadataSet(*filler->instanceUID()));
    EXPECT_EQ("component != 0: Timecode track has no timecode components", failure());
    // Drops the reference that no longer resolves, so that the new component is the only entry at
    // index 0.
    sequence->removeStructuralComponent(0);
    sequence->addStructuralComponent(0,
                                     create<St::TimecodeComponent>(*md, StructuralMetadataKeys::timecodeComponent()));
    // A component whose dropFrame was never set is an error and is not taken as false.
    EXPECT_EQ("b != 0: Timecode component does not have the 'dropFrame' element", failure());
}

// ---------------------------------------------------------- essence location

namespace
{

// The smallest set of objects that isExternalEssence can work with: a preface, its content
// storage, and a source package with a UID and a file descriptor. It starts without a locator and
// without essence container data; a test adds these as it needs them.
struct Located
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    St::Preface* preface = create<St::Preface>(*md, StructuralMetadataKeys::preface());
    St::ContentStorage* storage = create<St::ContentStorage>(*md, StructuralMetadataKeys::contentStorage());
    St::SourcePackage* package = create<St::SourcePackage>(*md, StructuralMetadataKeys::sourcePackage());
    St::FileDescriptor* descriptor = create<St::FileDescriptor>(*md, StructuralMetadataKeys::fileDescriptor());

    Located()
    {
        // The storage is reached through the preface and the package is registered in the storage.
        // The tests at the end break this chain link by link.
        preface->contentStorage(storage);
        K::Types::UMID32 const uid = umid(5);
        package->packageUID(&uid);
        package->descriptor(descriptor);
        storage->appendPackage(package);
    }

    void locate()
    {
        // The locator is created without a location. For these tests it only matters that the
        // descriptor has one.
        descriptor->addLocator(0, create<St::NetworkLocator>(*md, StructuralMetadataKeys::networkLocator()));
    }

    // Ties the package to a body stream in the file. The linked package is what makes this entry
    // count for the package, and a bodySID of 0 stands for no stream. The returned set lets a test
    // change the SID later.
    St::EssenceContainerData* containerData(unsigned int bodySID)
    {
        St::EssenceContainerData* data =
            create<St::EssenceContainerData>(*md, StructuralMetadataKeys::essenceContainerData());
        data->linkedPackage(package);
        K::Types::UInt32 const sid(bodySID);
        data->bodySID(&sid);
        storage->appendEssenceContainerData(data);
        return data;
    }
};

} // namespace

TEST(PackageHelpers, EssenceIsExternalWhenLocatedAndInNoBody)
{
    Located l;
    EXPECT_FALSE(St::isExternalEssence(*l.md, *l.package)); // no locator
    l.locate();
    // A locator alone is enough, because no essence container data says that the essence is in
    // this file.
    EXPECT_TRUE(St::isExternalEssence(*l.md, *l.package)); // no essence container data
    St::EssenceContainerData* data = l.containerData(1);
    // The data for this package now names body stream 1, so the essence is inside the file and the
    // locator no longer makes it external.
    EXPECT_FALSE(St::isExternalEssence(*l.md, *l.package));
    K::Types::UInt32 const zero(0);
    data->bodySID(&zero);
    // The entry is still there and still linked to the package, but a bodySID of 0 means that no
    // body holds the essence, so the locator counts again.
    EXPECT_TRUE(St::isExternalEssence(*l.md, *l.package));
}

TEST(PackageHelpers, ExternalEssenceNeedsContentStorageAndPackageUID)
{
    Located l;
    l.locate();
    St::SourcePackage* noUID = create<St::SourcePackage>(*l.md, StructuralMetadataKeys::sourcePackage());
    // Shares the descriptor that already has a locator, so the missing UID is what sets this
    // package apart. Without a UID it cannot be matched with essence container data.
    noUID->descriptor(l.descriptor);
    EXPECT_EQ("package.packageUID () != 0: Package has no packageUID",
              messageOf<K::Exceptions::InvalidFormat>([&] { St::isExternalEssence(*l.md, *noUID); }));
    // The preface still refers to the storage, but the set is gone, so the reference resolves to
    // nothing. That is reported as a fault in the format and not as essence outside the file.
    ASSERT_TRUE(l.md->removeMetadataSet(*l.storage->instanceUID()));
    EXPECT_EQ("contentStorage != 0: Preface has no ContentStorage",
              messageOf<K::Exceptions::InvalidFormat>([&] { St::isExternalEssence(*l.md, *l.package); }));
    // Without a preface, looking it up fails by itself, so the error is NotFound and not
    // InvalidFormat as in the two cases before. A caller that handles broken metadata has to
    // expect both.
    ASSERT_TRUE(l.md->removeMetadataSet(*l.preface->instanceUID()));
    EXPECT_EQ("Didn't find MetadataSet with specified key.",
              messageOf<K::Exceptions::NotFound>([&] { St::isExternalEssence(*l.md, *l.package); }));
}
