// createClipFramework over a meta-dictionary that knows the DMS-1 clip
// framework: the DM segment enters the track's sequence first, names the
// framework, which holds the language code and the clip kind's text. Every
// refusal (no track, no sequence, another owner, a framework class that
// cannot hold the two texts, a listener's refusal on the way) is a library
// exception and leaves the metadata as it was.

#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/Exceptions/BaseException.h>
#include <Kavrel/Exceptions/InvalidChange.h>
#include <Kavrel/Exceptions/InvalidMetaElement.h>
#include <Kavrel/Exceptions/InvalidStructure.h>
#include <Kavrel/Exceptions/NotFound.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/MetaMetadata/Dictionary.h>
#include <Kavrel/MetaMetadata/MetaAttribute.h>
#include <Kavrel/MetaMetadata/MetaCollection.h>
#include <Kavrel/MetaMetadata/MetaMetadataSet.h>
#include <Kavrel/MetaMetadata/MetaSimpleElement.h>
#include <Kavrel/Metadata/DMS1/DMS1Helpers.h>
#include <Kavrel/Metadata/DMS1/DMS1MetadataKeys.h>
#include <Kavrel/Metadata/DMS1/DMS1MetadataULs.h>
#include <Kavrel/Metadata/Listeners/MetadataSetRelationshipManager.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/MetadataULs.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/PartitionMetadataListener.h>
#include <Kavrel/Metadata/SimpleElement.h>
#include <Kavrel/Metadata/Structural/DMSegment.h>
#include <Kavrel/Metadata/Structural/DataDefinitionULs.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/SourceClip.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Packs/PrimerPack.h>
#include <Kavrel/Types/ISO7String.h>
#include <Kavrel/Types/UTF16String.h>
#include <Kavrel/Types/UniversalLabel.h>

#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include "EditableDictionary.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace K = Kavrel;
namespace MM = Kavrel::MetaMetadata;
namespace Md = Kavrel::Metadata;
namespace St = Kavrel::Metadata::Structural;
using Kavrel::Metadata::DMS1::DMS1MetadataKeys;
using Kavrel::Metadata::DMS1::DMS1MetadataULs;
using Kavrel::Templates::SharedPtr;

namespace
{

/// How the test's dictionary describes the clip framework, or lacks it.
enum class Framework
{
    // Both texts are in the class with the types createClipFramework accepts: ISO 7-bit for the
    // language code, UTF-16 for the clip kind. Each later enumerator departs from this in a single
    // respect, so a refusal can be put down to that one difference.
    complete,
    absent,
    withoutLanguageCode,
    withoutClipKind,
    clipKindAsCollection,
    languageCodeAsUTF16
};

// The order of the steps matters: the two text elements are added to the dictionary first, because
// member() dereferences what findMetaElement returns for their labels, and the class that lists
// them goes in last.
SharedPtr<MM::Dictionary> dictionary(Framework framework)
{
    // Nothing is added in this case, so the framework's key finds no class at all. That is a
    // different refusal from a class that exists but lacks a property.
    if (framework == Framework::absent)
        return EditableDictionary::without({DMS1MetadataKeys::clipFramework()});
    SharedPtr<MM::Dictionary> result = EditableDictionary::copy();
    K::Types::UniversalLabel const& language = DMS1MetadataULs::frameworkExtendedTextLanguageCode();
    K::Types::UniversalLabel const& kind = DMS1MetadataULs::clipKind();
    // With languageCodeAsUTF16 the property exists and belongs to the class, but its type is not
    // the ISO 7-bit one. The table test therefore expects InvalidMetaElement here, where a missing
    // property gives NotFound.
    result->add(language, std::unique_ptr<MM::MetaElement>(new MM::MetaSimpleElement(
                              language, framework == Framework::languageCodeAsUTF16
                                            ? K::Types::Identifiers::UTF16_CHAR_STRING
                                            : K::Types::Identifiers::ISO7_BIT_CHAR_STRING)));
    // The same label now names a batch of UTF-16 strings. The item type is the usual one, so what
    // is wrong is only that the property is a collection and not a single value.
    if (framework == Framework::clipKindAsCollection)
        result->add(kind, std::unique_ptr<MM::MetaElement>(new MM::MetaCollection(
                              kind, MM::MetaCollectionElement::CollectionSizeLimits(), K::Types::Identifiers::BATCH,
                              K::Types::Identifiers::UTF16_CHAR_STRING)));
    else
        result->add(kind, std::unique_ptr<MM::MetaElement>(
                              new MM::MetaSimpleElement(kind, K::Types::Identifiers::UTF16_CHAR_STRING)));
    // The class is built up from nothing and gets at most three members, so a property is missing
    // simply because it was not added here.
    MM::MetaMetadataSet setClass(DMS1MetadataKeys::clipFramework());
    // Looks the element up in result when called, so the label must already be in the dictionary.
    // The null last argument leaves the attribute without a static local tag.
    auto member = [&](K::Types::UniversalLabel const& label, MM::AttributeRequiredStatus::Status status) {
        setClass.addMetaAttribute(SharedPtr<MM::MetaAttribute>(new MM::MetaAttribute(
            *result->findMetaElement(label), status, std::unique_ptr<K::Types::BaseType const>(), nullptr)));
    };
    // Present in every variant: strong references in MXF find their target by its instance UID,
    // and the segment refers to the framework that way.
    member(Md::MetadataULs::instanceUID(), MM::AttributeRequiredStatus::STATUS_REQUIRED);
    // Only the membership is left out, here and for the clip kind below. The element itself stays
    // in the dictionary, so the refusal comes from the class and not from an unknown label.
    if (framework != Framework::withoutLanguageCode)
        member(language, MM::AttributeRequiredStatus::STATUS_OPTIONAL);
    if (framework != Framework::withoutClipKind)
        member(kind, MM::AttributeRequiredStatus::STATUS_OPTIONAL);
    result->add(DMS1MetadataKeys::clipFramework(), setClass);
    return result;
}

/// A track with a sequence of two source clips, in metadata over the
/// dictionary.
struct Header
{
    // Builds the metadata first, since each set is created in it. The dictionary variant is fixed
    // at this point, so a test that needs another variant needs another Header.
    explicit Header(Framework framework = Framework::complete, bool withSequence = true)
        : metadata(new Md::PartitionMetadata(std::unique_ptr<Md::PartitionDictionary>(new Md::PartitionDictionary(
              dictionary(framework), std::unique_ptr<K::Packs::PrimerPack>(new K::Packs::PrimerPack())))))
    {
        track = St::createMetadataSet<St::TimelineTrack>(*metadata, St::StructuralMetadataKeys::timelineTrack());
        // Leaves a track without a sequence; the sequence pointer stays null and clips stays
        // empty, which expectRefused allows for.
        if (!withSequence)
            return;
        sequence = St::createMetadataSet<St::Sequence>(*metadata, St::StructuralMetadataKeys::sequence());
        track->sequence(sequence);
        for (int i = 0; i < 2; ++i)
        {
            St::SourceClip* clip = St::createMetadataSet<St::SourceClip>(*metadata, St::StructuralMetadataKeys::sourceClip());
            // The current count is the index one past the last component, so this appends: the
            // first clip goes to 0 and the second to 1. Hence clips[i] is component i until a test
            // changes the sequence.
            sequence->addStructuralComponent(sequence->structuralComponentsCount(), clip);
            clips.push_back(clip);
        }
    }

    // The pointers below are borrowed. Nothing in this struct deletes them, so they are good only
    // while the metadata holds their sets.
    std::unique_ptr<Md::PartitionMetadata> metadata;
    St::TimelineTrack* track = nullptr;
    St::Sequence* sequence = nullptr;
    std::vector<St::SourceClip*> clips;
};

// The set must hold the label, because the result of find is dereferenced at once. An element that
// is not simple makes the reference cast throw std::bad_cast, so null is never returned for that
// reason.
K::Types::SimpleDataType const* valueOf(Md::MetadataSet const& set, K::Types::UniversalLabel const& label)
{
    return dynamic_cast<Md::SimpleElement const&>(*set.find(label)).value();
}

// Checks the result from three sides: the objects returned and linked, the typed values in the
// framework, and the ownership as the relationship manager recorded it.
TEST(ClipFramework, AttachesAFrameworkBeforeEveryComponentOfTheSequence)
{
    Header header;
    SharedPtr<Md::Listeners::MetadataSetRelationshipManager> manager(
        new Md::Listeners::MetadataSetRelationshipManager(header.metadata.get()));
    // Attached before the call, so that the manager hears of the new sets and references and can
    // answer parentSet at the end.
    header.metadata->addMetadataListener(manager, true);
    // Taken after the header's own sets exist, so the difference counts only what the call makes:
    // one segment and one framework.
    unsigned int const size = header.metadata->size();

    Md::MetadataSet* framework = K::Metadata::DMS1::createClipFramework(*header.metadata, header.track, "eng",
                                                                         K::Metadata::DMS1::CLIPKIND_MOVING_PICTURES);
    ASSERT_NE(nullptr, framework);
    EXPECT_EQ(size + 2, header.metadata->size());
    EXPECT_EQ(DMS1MetadataKeys::clipFramework(), framework->key());
    // Two clips and the new segment make three. The segment takes index 0 and the clips move from
    // 0 and 1 to 1 and 2, keeping their order.
    ASSERT_EQ(3u, header.sequence->structuralComponentsCount());
    // The cast gives null if some other kind of component came first; the assertion then ends the
    // test before the pointer is used.
    auto* segment = dynamic_cast<St::DMSegment*>(header.sequence->structuralComponent(0));
    ASSERT_NE(nullptr, segment);
    EXPECT_EQ(header.clips[0], header.sequence->structuralComponent(1));
    EXPECT_EQ(header.clips[1], header.sequence->structuralComponent(2));
    ASSERT_NE(nullptr, segment->dataDefinition());
    EXPECT_EQ(St::DataDefinitionULs::descriptiveMetadata(), *segment->dataDefinition());
    EXPECT_EQ(framework, segment->dmFramework());

    // Casting to the concrete string class checks the stored type as well as the text. The clip
    // kind is checked the same way against UTF16String.
    auto const* language = dynamic_cast<K::Types::ISO7String const*>(
        valueOf(*framework, DMS1MetadataULs::frameworkExtendedTextLanguageCode()));
    ASSERT_NE(nullptr, language);
    EXPECT_EQ(K::Types::ISO7String("eng"), *language);
    auto const* kind = dynamic_cast<K::Types::UTF16String const*>(valueOf(*framework, DMS1MetadataULs::clipKind()));
    ASSERT_NE(nullptr, kind);
    // The property holds the text that belongs to the enumerator, not its number.
    EXPECT_EQ(K::Types::UTF16String(L"Moving Pictures"), *kind);

    // Owned through strong references: framework by segment, segment by the
    // sequence.
    EXPECT_EQ(segment, manager->parentSet(framework));
    EXPECT_EQ(header.sequence, manager->parentSet(segment));

    // A second framework comes before the first.
    Md::MetadataSet* second =
        K::Metadata::DMS1::createClipFramework(*header.metadata, header.track, "", K::Metadata::DMS1::CLIPKIND_OTHER);
    // The count goes from 3 to 4 and the first segment moves from index 0 to 1. This call also
    // shows that an empty language code is accepted.
    ASSERT_EQ(4u, header.sequence->structuralComponentsCount());
    EXPECT_EQ(second, dynamic_cast<St::DMSegment&>(*header.sequence->structuralComponent(0)).dmFramework());
    EXPECT_EQ(segment, header.sequence->structuralComponent(1));
}

/// What a refused call must leave: every set and every component as before.
void expectRefused(Header& header, std::function<void()> const& call, std::function<void(K::Exceptions::BaseException const&)> const& check)
{
    // Counts are taken just before the call and compared after it, whichever way the call ended. A
    // header without a sequence counts as having no components.
    unsigned int const size = header.metadata->size();
    unsigned int const components = header.sequence == nullptr ? 0 : header.sequence->structuralComponentsCount();
    try
    {
        call();
        // This failure is not fatal, so the state checks below still run and show what the
        // accepted call left behind.
        ADD_FAILURE() << "accepted";
    }
    catch (K::Exceptions::BaseException const& e)
    {
        // This handler stands before the one for std::exception, so a library exception reaches
        // check even if its class also derives from the standard one.
        check(e);
    }
    catch (std::exception const& e)
    {
        ADD_FAILURE() << "a standard exception: " << e.what();
    }
    EXPECT_EQ(size, header.metadata->size());
    if (header.sequence != nullptr)
    {
        EXPECT_EQ(components, header.sequence->structuralComponentsCount());
    }
    // Equal counts alone would miss one set being swapped for another, so both kinds are looked up
    // by key as well. The header must therefore hold no framework and no DM segment before the
    // call: use a fresh one each time.
    EXPECT_TRUE(header.metadata->find(DMS1MetadataKeys::clipFramework()).empty());
    EXPECT_TRUE(header.metadata->find(St::StructuralMetadataKeys::dmSegment()).empty());
}

// Makes the check handed to expectRefused. An exception of class E or derived from it passes; an
// empty message means that the text is not compared.
template <class E>
std::function<void(K::Exceptions::BaseException const&)> is(std::wstring const& message = std::wstring())
{
    // The message is captured by value because the returned function outlives the argument, which
    // is often a temporary.
    return [message](K::Exceptions::BaseException const& e) {
        EXPECT_NE(nullptr, dynamic_cast<E const*>(&e)) << "got " << typeid(e).name();
        if (!message.empty())
        {
            EXPECT_EQ(message, e.message());
        }
    };
}

TEST(ClipFramework, RefusalsLeaveNothingBehind)
{
    using K::Metadata::DMS1::createClipFramework;
    using K::Metadata::DMS1::CLIPKIND_SOUND;
    {
        Header header;
        expectRefused(header, [&] { createClipFramework(*header.metadata, nullptr, "eng", CLIPKIND_SOUND); },
                      is<K::Exceptions::Assertion>(L"track != 0"));
    }
    {
        // The track is valid and has the right owner, so the missing sequence is the only thing
        // left to refuse.
        Header header(Framework::complete, false);
        expectRefused(header, [&] { createClipFramework(*header.metadata, header.track, "eng", CLIPKIND_SOUND); },
                      is<K::Exceptions::InvalidStructure>());
    }
    {
        // The track belongs to one metadata and the call is made on the other. expectRefused
        // watches the metadata passed in; the count after it covers the track's real owner, which
        // must keep its two clips.
        Header header;
        Header other;
        expectRefused(other, [&] { createClipFramework(*other.metadata, header.track, "eng", CLIPKIND_SOUND); },
                      is<K::Exceptions::Assertion>(
                          L"track -> owner () == &metadata: \"Both metadata sets must have the same owner\""));
        EXPECT_EQ(2u, header.sequence->structuralComponentsCount());
    }
    struct Case
    {
        char const* what;
        Framework framework;
        std::function<void(K::Exceptions::BaseException const&)> check;
    };
    // The vector is a temporary, but the range-for keeps it alive for the whole loop, so c stays
    // valid. A missing class or property is expected as NotFound, a property of the wrong shape or
    // type as InvalidMetaElement.
    for (Case const& c : std::vector<Case>{
             {"no class", Framework::absent,
              is<K::Exceptions::NotFound>(L"A MetaMetadataSet with Key 06.0e.2b.34.02.53.01.01.0d.01.04.01.01.01.02.00 "
                                          L"was not found in the Dictionary.")},
             {"no language code", Framework::withoutLanguageCode, is<K::Exceptions::NotFound>()},
             {"no clip kind", Framework::withoutClipKind, is<K::Exceptions::NotFound>()},
             {"clip kind a collection", Framework::clipKindAsCollection, is<K::Exceptions::InvalidMetaElement>()},
             {"language code of another type", Framework::languageCodeAsUTF16,
              is<K::Exceptions::InvalidMetaElement>()}})
    {
        SCOPED_TRACE(c.what);
        Header header(c.framework);
        expectRefused(header, [&] { createClipFramework(*header.metadata, header.track, "eng", CLIPKIND_SOUND); },
                      c.check);
    }
}

/// Refuses, with Exceptions::InvalidChange, the event its hook picks.
class Refuser : public Md::PartitionMetadataListener
{
public:
    // By default both hooks let everything pass, so a test switches on just the one refusal it
    // wants.
    std::function<bool(Md::MetadataSet*)> refuseCreated = [](Md::MetadataSet*) { return false; };
    bool refuseInsertion = false;

    // The key comes by mutable reference; the empty body leaves it as it was.
    void metadataSetKey(K::KLV::Key&) override {}
    void createdMetadataSet(Md::MetadataSet* set) override
    {
        // Throwing from the notification is how a listener refuses: the exception travels out
        // through the code that was creating the set.
        if (refuseCreated(set))
            throw K::Exceptions::InvalidChange("refused", __FILE__, __LINE__);
    }
    void removedMetadataSet(Md::MetadataSet*) override {}
    void addedElement(Md::MetadataSet&, MM::MetaElement const*, Md::Element&, K::Types::BaseType const&) override {}
    void updatedElement(Md::MetadataSet&, MM::MetaElement const*, Md::Element&, K::Types::SimpleDataType const&,
                        K::Types::SimpleDataType const&) override
    {
    }
    void updatedElement(Md::MetadataSet&, MM::MetaElement const*, Md::Element&, K::Types::Collection const&,
                        K::Types::Collection const&) override
    {
    }
    void updatedElementCollection(Md::MetadataSet& set, MM::MetaElement const*, Md::Element&,
                                  K::Types::Collection const&, unsigned int, K::Types::BaseType const* item) override
    {
        // All three conditions are needed: changes to collections of other sets pass, and so do
        // events without an item even while the flag is set, so that undoing an insertion is not
        // refused in its turn.
        if (refuseInsertion && item != nullptr && dynamic_cast<St::Sequence*>(&set) != nullptr)
            throw K::Exceptions::InvalidChange("refused", __FILE__, __LINE__);
    }
    void removedElement(Md::MetadataSet&, MM::MetaElement const*, Md::Element&, K::Types::BaseType const&) override {}
};

TEST(ClipFramework, ALateRefusalTakesBackWhatWasMade)
{
    using K::Metadata::DMS1::createClipFramework;
    // Round 0 refuses the segment when its creation is announced; round 1 lets it be created and
    // refuses it only when it enters the sequence, so there is more to take back.
    for (int which = 0; which < 2; ++which)
    {
        SCOPED_TRACE(which == 0 ? "segment refused" : "insertion refused");
        Header header;
        // With the relationship manager too: taking back must not be refused.
        SharedPtr<Md::Listeners::MetadataSetRelationshipManager> manager(
            new Md::Listeners::MetadataSetRelationshipManager(header.metadata.get()));
        header.metadata->addMetadataListener(manager, true);
        // Told after the manager (delivery goes by address), so that the
        // manager has heard of what is refused.
        std::vector<SharedPtr<Refuser>> tried;
        SharedPtr<Refuser> refuser(new Refuser());
        // Allocates until a refuser lies above the manager. Those that lie below stay in tried,
        // since a freed one could be handed out again at the same address and the loop might never
        // end. For example, with the manager at 500, a refuser at 300 is kept and the next, at
        // 600, ends the loop.
        while (static_cast<void const*>(refuser.get()) < static_cast<void const*>(manager.get()))
        {
            tried.push_back(refuser);
            refuser = SharedPtr<Refuser>(new Refuser());
        }
        // The hooks are set only now, on the refuser that was kept, because each new one starts
        // with the defaults. The cast picks out the segment, so the creation of the framework set
        // is not refused.
        if (which == 0)
            refuser->refuseCreated = [](Md::MetadataSet* set) { return dynamic_cast<St::DMSegment*>(set) != nullptr; };
        else
            refuser->refuseInsertion = true;
        header.metadata->addMetadataListener(refuser, false);
        // The exact text shows that the listener's own exception reaches the caller, and not
        // another one raised while the work is undone.
        expectRefused(header,
                      [&] { createClipFramework(*header.metadata, header.track, "eng", K::Metadata::DMS1::CLIPKIND_STILL); },
                      is<K::Exceptions::InvalidChange>(L"refused"));
        // expectRefused compares only the number of components; this shows that the original clip
        // is back in first place.
        EXPECT_EQ(header.clips[0], header.sequence->structuralComponent(0));
    }
}

} // namespace
