// The generation listener: one identification per generation, its
// ThisGenerationUID written into the sets created or modified since the last
// commit, sets without a GenerationUID passed over, and a refused commit
// taking back its stamps.

#include <Kavrel/Metadata/Listeners/GenerationUIDWriterListener.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include "EditableDictionary.h"
#include <Kavrel/Metadata/Listeners/LastModifiedDateUpdaterListener.h>
#include <Kavrel/MetaMetadata/MetaCollection.h>
#include <Kavrel/Metadata/SimpleElement.h>
#include <Kavrel/Types/Length.h>

#include <ByteFixtures.h>

#include "CommitFixtures.h"

#include <gtest/gtest.h>

namespace
{

using namespace CommitFixtures;
using K::Metadata::Listeners::GenerationUIDWriterListener;
using K::Metadata::Listeners::LastModifiedDateUpdaterListener;

/// The GenerationUID of set, or null.
K::Types::SimpleDataType const* generationOf(K::Metadata::MetadataSet const& set)
{
    // The set's class must have a GenerationUID property, as the result of find() is dereferenced,
    // and it must be a simple one, or the reference cast throws std::bad_cast. Null therefore
    // means that the element exists but holds no value yet.
    return dynamic_cast<K::Metadata::SimpleElement const&>(
               *set.find(Kavrel::Metadata::Structural::StructuralMetadataULs::generationUID()))
        .value();
}

// True only if set holds exactly the ThisGenerationUID of identification. A missing stamp, a null
// identification or one without a UID gives false, so callers may pass pointers they have not
// checked.
bool stampedWith(K::Metadata::MetadataSet const& set, S::Identification const* identification)
{
    K::Types::SimpleDataType const* value = generationOf(set);
    // The order of the tests matters: each null check guards the dereference after it, and the
    // size is compared with 16 before the UUID is made, because that constructor gets a bare
    // pointer and cannot know the length.
    return value != nullptr && identification != nullptr && identification->thisGenerationUID() != nullptr &&
           value->serializedSize() == 16 && K::Types::UUID(value->rawBuffer()) == *identification->thisGenerationUID();
}

/// The structural dictionary with an Identification class without
/// GenerationUID, or with generationUID as its GenerationUID property.
K::Templates::SharedPtr<K::MetaMetadata::Dictionary>
identificationWithout(K::MetaMetadata::MetaElement const* generationUID = nullptr)
{
    namespace MM = K::MetaMetadata;
    // Changes a copy, so tests that use the standard dictionary keep their Identification class.
    K::Templates::SharedPtr<MM::Dictionary> dictionary = EditableDictionary::copy();
    K::KLV::Key const key = Kavrel::Metadata::Structural::StructuralMetadataKeys::identification();
    // Comes out of the same dictionary that add() changes below, so it must not be read after that
    // call.
    MM::MetaMetadataSet const* full = dictionary->find(key);
    MM::MetaMetadataSet changed(key);
    for (auto it = full->metaAttributesBegin(); it != full->metaAttributesEnd(); ++it)
        if (!(it->first == Kavrel::Metadata::Structural::StructuralMetadataULs::generationUID()))
            changed.addMetaAttribute(it->second);
    // Null leaves the class without the property. The replacement is optional, so an
    // Identification that has no value for it is still acceptable.
    if (generationUID != nullptr)
        changed.addMetaAttribute(K::Templates::SharedPtr<MM::MetaAttribute>(
            new MM::MetaAttribute(*generationUID, MM::AttributeRequiredStatus::STATUS_OPTIONAL, nullptr, nullptr)));
    // Registered under the key of the class it was copied from, so Identification sets made with
    // this dictionary follow the changed definition.
    dictionary->add(key, changed);
    return dictionary;
}

TEST(GenerationUIDWriterListener, ACommitWithoutChangesDoesNothing)
{
    Header header;
    // Without replay the sets built by Header do not count as created, so the commit finds nothing
    // to stamp and must not start a generation.
    K::Templates::SharedPtr<GenerationUIDWriterListener> listener = listen<GenerationUIDWriterListener>(header, false);
    unsigned int const before = header.metadata->size();
    listener->commit();
    EXPECT_EQ(header.metadata->size(), before);
    EXPECT_EQ(header.preface->identificationsCount(), 1u);
    EXPECT_EQ(generationOf(*header.preface), nullptr);
}

TEST(GenerationUIDWriterListener, ACommitStartsOneGenerationAndStampsTheChangedSets)
{
    Header header;
    K::Templates::SharedPtr<GenerationUIDWriterListener> listener = listen<GenerationUIDWriterListener>(header, false);
    // One modified set and one created set: the two ways in which a set comes to need a stamp.
    Header::rename(header.materialTrack, L"edited");
    S::Sequence* added = EditableMetadata::create<S::Sequence>(*header.metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence());
    listener->commit();

    // Header brings one identification of its own, so the one made by the commit is the second, at
    // index 1.
    ASSERT_EQ(header.preface->identificationsCount(), 2u);
    S::Identification* generation = header.preface->identification(1);
    ASSERT_NE(generation, nullptr);
    ASSERT_NE(generation->thisGenerationUID(), nullptr);
    // The commit itself changed the Preface by adding the identification, so the Preface needs the
    // new stamp too, although the test never edited it.
    EXPECT_EQ(header.preface->generation(), generation);
    EXPECT_TRUE(stampedWith(*header.materialTrack, generation));
    EXPECT_TRUE(stampedWith(*added, generation));
    // Nothing else changed, so nothing else is stamped.
    EXPECT_EQ(generationOf(*header.sourceTrack), nullptr);
    EXPECT_EQ(generationOf(*header.material), nullptr);
    // The new identification itself has no GenerationUID to stamp.
    EXPECT_EQ(generation->productName(), nullptr);
}

TEST(GenerationUIDWriterListener, OneGenerationLastsUntilReset)
{
    Header header;
    K::Templates::SharedPtr<GenerationUIDWriterListener> listener = listen<GenerationUIDWriterListener>(header, false);
    Header::rename(header.materialTrack, L"one");
    listener->commit();
    // A change after the first commit joins the running generation: the count stays at 2 and both
    // tracks name the same identification.
    Header::rename(header.sourceTrack, L"two");
    listener->commit();
    ASSERT_EQ(header.preface->identificationsCount(), 2u);
    S::Identification* first = header.preface->identification(1);
    EXPECT_TRUE(stampedWith(*header.materialTrack, first));
    EXPECT_TRUE(stampedWith(*header.sourceTrack, first));

    // Ends the generation but makes no new identification. That waits for the next commit that has
    // a set to stamp.
    listener->reset();
    listener->commit(); // nothing changed: no generation yet
    EXPECT_EQ(header.preface->identificationsCount(), 2u);
    // Only the source track changes in the second generation. Its stamp is overwritten, while the
    // material track must keep that of the first.
    Header::rename(header.sourceTrack, L"three");
    listener->commit();
    ASSERT_EQ(header.preface->identificationsCount(), 3u);
    S::Identification* second = header.preface->identification(2);
    EXPECT_FALSE(*second->thisGenerationUID() == *first->thisGenerationUID());
    EXPECT_TRUE(stampedWith(*header.sourceTrack, second));
    EXPECT_TRUE(stampedWith(*header.materialTrack, first));
    EXPECT_EQ(header.preface->generation(), second);
}

TEST(GenerationUIDWriterListener, ARemovedIdentificationEndsItsGeneration)
{
    Header header;
    K::Templates::SharedPtr<GenerationUIDWriterListener> listener = listen<GenerationUIDWriterListener>(header, false);
    Header::rename(header.materialTrack, L"one");
    listener->commit();
    ASSERT_EQ(header.preface->identificationsCount(), 2u);
    S::Identification* first = header.preface->identification(1);
    // Copied by value, because the UID inside the identification goes away with the set below.
    K::Types::UUID const firstUID = *first->thisGenerationUID();
    // Unlinked first, so the Preface keeps no reference to a set that is gone.
    header.preface->removeIdentification(1);
    // The argument is read before the set is destroyed; afterwards the pointer first must not be
    // used.
    ASSERT_TRUE(header.metadata->removeMetadataSet(*first->instanceUID()));
    Header::rename(header.materialTrack, L"two");
    listener->commit(); // under the sanitizers: the removed one is not touched
    // The count went from 2 to 1 with the removal and is 2 again, so index 1 now holds another
    // identification. The UIDs are compared rather than the pointers, since a new object may get
    // the address of the old one.
    ASSERT_EQ(header.preface->identificationsCount(), 2u);
    S::Identification* second = header.preface->identification(1);
    EXPECT_FALSE(*second->thisGenerationUID() == firstUID);
    EXPECT_TRUE(stampedWith(*header.materialTrack, second));
}

TEST(GenerationUIDWriterListener, AGivenIdentificationIsStampedAndNoneIsMade)
{
    Header header;
    // UUID has to read its sixteen bytes within this statement, as the temporary vector is gone
    // after it.
    K::Types::UUID const uid = K::Types::UUID(std::vector<unsigned char>(16, 0x42).data());
    header.identification->thisGenerationUID(&uid);
    K::Templates::SharedPtr<GenerationUIDWriterListener> listener = listen<GenerationUIDWriterListener>(header, false);
    // Takes the place of the identification that the commit would otherwise create, so the count
    // stays at 1.
    listener->setIdentification(header.identification);
    Header::rename(header.materialTrack, L"edited");
    listener->commit();
    EXPECT_EQ(header.preface->identificationsCount(), 1u);
    EXPECT_TRUE(stampedWith(*header.materialTrack, header.identification));
    // The Preface was not changed, so it names no generation.
    EXPECT_EQ(generationOf(*header.preface), nullptr);
}

TEST(GenerationUIDWriterListener, ReplayMakesTheFirstCommitStampEverySet)
{
    Header header;
    // Replay reports the existing sets as created, so the commit has work to do although the test
    // edits nothing.
    K::Templates::SharedPtr<GenerationUIDWriterListener> listener = listen<GenerationUIDWriterListener>(header, true);
    listener->commit();
    ASSERT_EQ(header.preface->identificationsCount(), 2u);
    S::Identification* generation = header.preface->identification(1);
    // These are eight of the nine sets that Header creates; the one left out is its
    // identification.
    for (K::Metadata::MetadataSet* set : std::vector<K::Metadata::MetadataSet*>{
             header.preface, header.storage, header.material, header.source, header.materialTrack, header.sourceTrack,
             header.materialSequence, header.sourceSequence})
        EXPECT_TRUE(stampedWith(*set, generation));
}

TEST(GenerationUIDWriterListener, SetsWithoutAGenerationUIDArePassedOver)
{
    // Identifications of this dictionary have no GenerationUID, as SMPTE
    // 377M has it: an edited one is passed over, the rest is stamped, and
    // the next commit works as well.
    std::unique_ptr<K::Metadata::PartitionMetadata> metadata = EditableMetadata::metadata(identificationWithout());
    S::Preface* preface = EditableMetadata::create<S::Preface>(*metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::preface());
    S::Sequence* sequence = EditableMetadata::create<S::Sequence>(*metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence());
    S::Identification* edited = EditableMetadata::create<S::Identification>(*metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::identification());
    preface->addIdentification(0, edited);
    // Attached after the sets are made and linked, and without replay, so its records start with
    // the two edits below.
    K::Templates::SharedPtr<GenerationUIDWriterListener> listener(new GenerationUIDWriterListener());
    metadata->addMetadataListener(listener, false);
    K::Types::UTF16String const company(L"acme");
    edited->companyName(&company);
    K::Types::Length const duration(3);
    sequence->duration(&duration);
    ASSERT_NO_THROW(listener->commit());
    ASSERT_EQ(preface->identificationsCount(), 2u);
    S::Identification* generation = preface->identification(1);
    EXPECT_TRUE(stampedWith(*sequence, generation));
    // Stamped because the commit added the new identification to it, not because of an edit by the
    // test.
    EXPECT_TRUE(stampedWith(*preface, generation));
    K::Types::UTF16String const other(L"other");
    // Edits the same two sets again: passing over the identification must not leave anything
    // behind that makes the next commit fail. The generation goes on, so the count stays at 2.
    edited->companyName(&other);
    K::Types::Length const longer(4);
    sequence->duration(&longer);
    ASSERT_NO_THROW(listener->commit());
    EXPECT_EQ(preface->identificationsCount(), 2u);
}

TEST(GenerationUIDWriterListener, AGenerationUIDThatIsNoSimpleValueIsRefusedBeforeAnyStamp)
{
    // The Identification's GenerationUID is a batch of UUIDs here.
    namespace MM = K::MetaMetadata;
    // Stands under the label of GenerationUID, so the listener does find an element, but not a
    // simple one. Unlike a missing property, which is passed over, this makes the commit fail.
    MM::MetaCollection const batch(Kavrel::Metadata::Structural::StructuralMetadataULs::generationUID(),
                                   MM::MetaCollectionElement::CollectionSizeLimits(), K::Types::Identifiers::BATCH,
                                   K::Types::Identifiers::UUID);
    std::unique_ptr<K::Metadata::PartitionMetadata> metadata =
        EditableMetadata::metadata(identificationWithout(&batch));
    S::Preface* preface = EditableMetadata::create<S::Preface>(*metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::preface());
    K::Templates::SharedPtr<GenerationUIDWriterListener> listener(new GenerationUIDWriterListener());
    // Replay makes the listener record the Preface that was created before it, so the commit has a
    // set it could stamp beside the one it must refuse.
    metadata->addMetadataListener(listener, true);
    // Recorded through its own creation event and never linked to the Preface, which is why the
    // count below is 0.
    EditableMetadata::create<S::Identification>(*metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::identification());
    // Comparing the text pins down which assertion failed; another Assertion from the same commit
    // would not pass.
    std::wstring const message = ByteFixtures::messageOf<K::Exceptions::Assertion>([&] { listener->commit(); });
    EXPECT_EQ(message, L"generationUIDSimpleElement != 0");
    // The Preface could have taken a stamp. That it has none, and no identification either, shows
    // that the check comes before any change.
    EXPECT_EQ(generationOf(*preface), nullptr);
    EXPECT_EQ(preface->identificationsCount(), 0u);
}

TEST(GenerationUIDWriterListener, ARefusedStampTakesBackTheCommitsStamps)
{
    Header header;
    K::Templates::SharedPtr<GenerationUIDWriterListener> listener = listen<GenerationUIDWriterListener>(header, false);
    K::Templates::SharedPtr<Refuser> refuser = listen<Refuser>(header, false);
    Header::rename(header.materialTrack, L"one");
    Header::rename(header.sourceTrack, L"two");
    // A second edit of the same track before the commit, so one of the sets to stamp has been
    // changed more than once.
    K::Types::UInt32 const id(3);
    header.materialTrack->trackID(&id);
    // Whichever track comes second in address order refuses its stamp.
    refuser->refused = std::max<K::Metadata::MetadataSet*>(header.materialTrack, header.sourceTrack);
    EXPECT_THROW(listener->commit(), K::Exceptions::InvalidChange);
    EXPECT_EQ(generationOf(*header.materialTrack), nullptr);
    EXPECT_EQ(generationOf(*header.sourceTrack), nullptr);
    // The generation had started and stays; the records stay too.
    ASSERT_EQ(header.preface->identificationsCount(), 2u);
    // The second commit follows without a new edit, so it can stamp the tracks only from the
    // records the failed one kept. It also reuses the identification that the failed one added,
    // hence still 2.
    refuser->refused = nullptr;
    listener->commit();
    S::Identification* generation = header.preface->identification(1);
    EXPECT_TRUE(stampedWith(*header.materialTrack, generation));
    EXPECT_TRUE(stampedWith(*header.sourceTrack, generation));
    EXPECT_EQ(header.preface->identificationsCount(), 2u);
}

TEST(GenerationUIDWriterListener, AnIdentificationOfAnotherMetadataIsRefusedBeforeAnyStamp)
{
    Header header;
    Header other;
    K::Templates::SharedPtr<GenerationUIDWriterListener> listener = listen<GenerationUIDWriterListener>(header, false);
    // Accepted here without complaint; the wrong owner comes to light only in commit().
    listener->setIdentification(other.identification);
    Header::rename(header.materialTrack, L"one");
    // With two changed tracks, a stamp written before the owner check would show whichever track
    // is visited first.
    Header::rename(header.sourceTrack, L"two");
    std::wstring const message = ByteFixtures::messageOf<K::Exceptions::Assertion>([&] { listener->commit(); });
    EXPECT_EQ(message, L"this -> owner () == toSet -> owner (): \"Both metadata sets must have the same owner\"");
    EXPECT_EQ(generationOf(*header.materialTrack), nullptr);
    EXPECT_EQ(generationOf(*header.sourceTrack), nullptr);
}

TEST(GenerationUIDWriterListener, WithoutAPrefaceTheCommitFailsAndKeepsItsRecords)
{
    std::unique_ptr<K::Metadata::PartitionMetadata> metadata = EditableMetadata::metadata();
    K::Templates::SharedPtr<GenerationUIDWriterListener> listener(new GenerationUIDWriterListener());
    metadata->addMetadataListener(listener, false);
    // The only record, and enough to make the commit look for a Preface to which it can add an
    // identification.
    S::Sequence* sequence = EditableMetadata::create<S::Sequence>(*metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence());
    std::wstring const message = ByteFixtures::messageOf<K::Exceptions::NotFound>([&] { listener->commit(); });
    EXPECT_EQ(message, L"Didn't find MetadataSet with specified key.");
    // The sequence is not touched again, so its stamp after the second commit proves that the
    // failed one kept the record.
    S::Preface* preface = EditableMetadata::create<S::Preface>(*metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::preface());
    listener->commit();
    // This Preface was made without an identification, so the new one is at index 0 and not at 1
    // as with Header.
    ASSERT_EQ(preface->identificationsCount(), 1u);
    EXPECT_TRUE(stampedWith(*sequence, preface->identification(0)));
}

TEST(GenerationUIDWriterListener, EventsOfASecondMetadataAreRefused)
{
    Header header;
    Header other;
    K::Templates::SharedPtr<GenerationUIDWriterListener> listener = listen<GenerationUIDWriterListener>(header, false);
    other.metadata->addMetadataListener(listener, false);
    // An event of header comes first, so the listener already belongs to that metadata when the
    // event of other arrives.
    Header::rename(header.materialTrack, L"bound");
    std::wstring const message =
        ByteFixtures::messageOf<K::Exceptions::Assertion>([&] { Header::rename(other.materialTrack, L"other"); });
    EXPECT_EQ(message, L"metadata_ == setMetadata");
    // The exception from the event also undoes the edit: the track still has no name.
    EXPECT_EQ(other.materialTrack->trackName(), nullptr);
    other.metadata->removeMetadataListener(listener);
}

TEST(GenerationUIDWriterListener, ASetCreatedAndRemovedBeforeTheCommitIsNotTouched)
{
    Header header;
    K::Templates::SharedPtr<GenerationUIDWriterListener> listener = listen<GenerationUIDWriterListener>(header, false);
    // Creating the sequence gives the listener a record of it. The removal has to cancel that
    // record, or the commit would write into a destroyed set.
    S::Sequence* sequence = EditableMetadata::create<S::Sequence>(*header.metadata, Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence());
    ASSERT_TRUE(header.metadata->removeMetadataSet(*sequence->instanceUID()));
    listener->commit();
    // Still only Header's own identification: with no record left, the commit starts no
    // generation.
    EXPECT_EQ(header.preface->identificationsCount(), 1u);
}

TEST(GenerationUIDWriterListener, ASetThatFailedToLoadIsNeverTouched)
{
    // A listener refuses the InstanceUID of a new set: the set is destroyed
    // without a removal event, while the generation listener may have
    // recorded it.
    Header header;
    K::Templates::SharedPtr<GenerationUIDWriterListener> listener = listen<GenerationUIDWriterListener>(header, false);
    class RefuseNewSets : public K::Metadata::Listeners::NullMetadataListener
    {
    public:
        // Throws for each added element of any set, so createMetadataSet() cannot complete while
        // this listener is attached.
        void addedElement(K::Metadata::MetadataSet&, K::MetaMetadata::MetaElement const*, K::Metadata::Element&,
                          K::Types::BaseType const&) override
        {
            throw K::Exceptions::InvalidChange("no new sets", __FILE__, __LINE__);
        }
    };
    K::Templates::SharedPtr<RefuseNewSets> refuser(new RefuseNewSets());
    header.metadata->addMetadataListener(refuser, false);
    EXPECT_THROW(header.metadata->createMetadataSet(Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence()),
                 K::Exceptions::InvalidChange);
    // Has to go before the edit below, as it would refuse any element added later on.
    header.metadata->removeMetadataListener(refuser);
    listener->commit(); // under the sanitizers: nothing freed is touched
    // A real edit after the empty commit shows that the listener still records and stamps after
    // the failure.
    Header::rename(header.materialTrack, L"edited");
    listener->commit();
    EXPECT_TRUE(stampedWith(*header.materialTrack, header.preface->generation()));
}

TEST(GenerationUIDWriterListener, StampsAreModificationsForAnotherCommitableListener)
{
    Header header;
    K::Templates::SharedPtr<GenerationUIDWriterListener> generations =
        listen<GenerationUIDWriterListener>(header, false);
    K::Templates::SharedPtr<LastModifiedDateUpdaterListener> dates =
        listen<LastModifiedDateUpdaterListener>(header, false);
    Header::rename(header.sourceTrack, L"edited");
    // The order of the two commits matters. The date written here is an edit like any other, so
    // the later commit of generations stamps the package. The other way round, the package would
    // be dated after that commit and left without a stamp.
    dates->commit(); // dates the source package, which the generation listener records
    ASSERT_NE(header.source->packageModifiedDate(), nullptr);
    generations->commit();
    S::Identification* generation = header.preface->generation();
    EXPECT_TRUE(stampedWith(*header.sourceTrack, generation));
    EXPECT_TRUE(stampedWith(*header.source, generation));
    // Only the package that holds the edited track was dated, so the other package and the storage
    // have no change to stamp.
    EXPECT_EQ(generationOf(*header.material), nullptr);
    EXPECT_EQ(generationOf(*header.storage), nullptr);
}

} // namespace
