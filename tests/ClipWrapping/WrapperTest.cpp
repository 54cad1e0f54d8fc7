// The clip wrapper's configuration: element keys (written out by hand from
// the generic container's key layout) and track numbers, base track IDs,
// the KAG, the analyzer kinds and their limits, the source package and
// descriptor it makes, and the failures of commit.

#include "ClipSupport.h"

#include <Kavrel/Metadata/Structural/MultipleDescriptor.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Types/UMID32.h>
#include <Kavrel/Types/UTF16String.h>

#include <gtest/gtest.h>

#include <functional>

using namespace ClipWrapping;

namespace
{

// The default of no edit units suits the tests that look at what commit configures and do not read
// essence.
template <class A>
K::Templates::SharedPtr<A> clip(std::vector<unsigned long long> sizes = {})
{
    return make<A>(sizes);
}

/// The key the source's first call writes (the placeholder's first 16 bytes).
Bytes firstKey(GC::Source& source)
{
    // This uses up the source's first call, so a test gets one key per source this way. The call
    // must return at least 16 bytes, or the range below runs past its end.
    Call const c = call(source);
    return Bytes(c.bytes.begin(), c.bytes.begin() + 16);
}

TEST(ClipWrapper, BaseTrackIDsStepBy256AndCanBeMoved)
{
    StoredHeader header;
    CW::Wrapper w(header.metadata, label(), R(25), BufferPtr(), 0);
    auto a = clip<ClipPicture>();
    auto b = clip<ClipSound>();
    auto c = clip<ClipSound>();
    EXPECT_EQ(w.nextBaseTrackID(), 256u);
    w.addAnalyzer(a);
    w.addAnalyzer(b);
    // After two analyzers the next ID is 768. 0x1001 is not a multiple of 256 and 256 already
    // belongs to the first analyzer; both are refused through the return value, without an
    // exception. 0x1000 is 16 * 256 and lies ahead.
    EXPECT_FALSE(w.nextBaseTrackID(0x1001));
    EXPECT_FALSE(w.nextBaseTrackID(256));
    EXPECT_TRUE(w.nextBaseTrackID(0x1000));
    EXPECT_EQ(w.nextBaseTrackID(), 0x1000u);
    w.addAnalyzer(c);
    w.commit();
    // The stub records a pair per call made by commit: the track number first, the base track ID
    // second.
    ASSERT_EQ(a->metadataCalls.size(), 1u);
    EXPECT_EQ(a->metadataCalls[0].second, 256u);
    EXPECT_EQ(b->metadataCalls[0].second, 512u);
    // The moved ID goes to the next analyzer added; the two before it keep 256 and 512.
    EXPECT_EQ(c->metadataCalls[0].second, 0x1000u);
}

TEST(ClipWrapper, ARefusedSystemAnalyzerKeepsItsTrackID)
{
    StoredHeader header;
    CW::Wrapper w(header.metadata, label(), R(25), BufferPtr(), 0);
    auto system = clip<ClipSystem>();
    // The refusal comes as an exception from addAnalyzer, but the base track ID 256 is used up by
    // then.
    EXPECT_EQ(messageOf<K::Exceptions::InvalidElement>([&] { w.addAnalyzer(system); }),
              "Trying to add a SystemAnalyzer");
    auto a = clip<ClipPicture>();
    w.addAnalyzer(a);
    w.commit();
    // 512, not 256: the picture gets the second ID although it is the first analyzer accepted.
    EXPECT_EQ(a->metadataCalls.at(0).second, 512u);
}

TEST(ClipWrapper, ElementNumbersAndCountsFollowTheKinds)
{
    auto w = wrapper();
    auto s0 = clip<ClipSound>({1});
    auto s1 = clip<ClipSound>({1});
    auto p = clip<ClipPicture>({1});
    // Both sounds get the same item and type, so their keys can differ in the element number
    // alone.
    s0->item = s1->item = 0x16;
    s0->type = s1->type = 0x01;
    w->addAnalyzer(s0);
    w->addAnalyzer(s1);
    w->addAnalyzer(p);
    std::unique_ptr<GC::Source> source = w->commit();
    // Picture before sound; each kind counts its own elements.
    Call c1 = call(*source);
    EXPECT_EQ(Bytes(c1.bytes.begin(), c1.bytes.begin() + 16), hex("06 0e 2b 34 01 02 01 01 0d 01 03 01 15 01 05 00"));
    Call c2 = call(*source);
    // In 16 02 01 00 the 02 is the count of sound elements and the final 00 the number of this
    // one; the next sound ends in 01. The picture's count stays 01, untouched by the two sounds.
    EXPECT_EQ(Bytes(c2.bytes.begin(), c2.bytes.begin() + 16), hex("06 0e 2b 34 01 02 01 01 0d 01 03 01 16 02 01 00"));
    Call c3 = call(*source);
    EXPECT_EQ(Bytes(c3.bytes.begin(), c3.bytes.begin() + 16), hex("06 0e 2b 34 01 02 01 01 0d 01 03 01 16 02 01 01"));
}

TEST(ClipWrapper, TrackNumberIsTheKeysLastFourBytes)
{
    StoredHeader header;
    CW::Wrapper w(header.metadata, label(), R(25), BufferPtr(), 0);
    auto p = clip<ClipPicture>();
    // An explicit element number replaces the counted one, which would have been 0.
    w.addAnalyzer(p, 0x07);
    w.commit();
    // Read as bytes: 15 item, 01 count, 05 type, 07 element number.
    EXPECT_EQ(p->metadataCalls.at(0).first, 0x15010507u);
}

TEST(ClipWrapper, BufferModeKeysCarryTheDataItemAndNumberZero)
{
    BufferPtr buffer(new K::DataIO::BufferSliceSource());
    StoredHeader header;
    CW::Wrapper w(header.metadata, label(), R(25), buffer, 0);
    auto p = clip<ClipPicture>({10});
    auto s = clip<ClipSound>({10});
    // Without a buffer these two settings make the source report CBE, as the next test shows; with
    // one the answer has to be false, since the value no longer comes from the analyzer.
    p->cbe = true;
    p->bounded = 1000;
    // The numbers 5 and 9 are accepted but do not reach the keys.
    w.addAnalyzer(p, 5);
    w.addAnalyzer(s, 9);
    std::unique_ptr<GC::Source> source = w.commit();
    // 17 item, 01 count, 05 type, 00 number, and the same for the sound: what the buffer delivers
    // is written as one element, so both analyzers share its track number.
    EXPECT_EQ(p->metadataCalls.at(0).first, 0x17010500u);
    EXPECT_EQ(s->metadataCalls.at(0).first, 0x17010500u);
    EXPECT_FALSE(source->isCBE());
    EXPECT_EQ(firstKey(*source), hex("06 0e 2b 34 01 02 01 01 0d 01 03 01 17 01 05 00"));
}

TEST(ClipWrapper, ACBEAnalyzerGivesItsBoundedSizeWithoutKeyOrFill)
{
    auto w = wrapper();
    auto p = clip<ClipPicture>({1000});
    p->cbe = true;
    p->bounded = 1000;
    w->addAnalyzer(p);
    std::unique_ptr<GC::Source> source = w->commit();
    // A single analyzer with a constant size and no buffer is what makes the source CBE here.
    EXPECT_TRUE(source->isCBE());
}

TEST(ClipWrapper, KagIsTheLeastCommonMultiple)
{
    auto w = wrapper();
    auto a = clip<ClipPicture>();
    auto b = clip<ClipSound>();
    // The analyzers' own KAGs count as well as the wrapper's. 4096 is a multiple of 512, and 3
    // shares no factor with it, so the result is 3 * 4096 = 12288.
    a->kag = 512;
    b->kag = 4096;
    w->addAnalyzer(a);
    w->addAnalyzer(b);
    w->kagSize(3);
    EXPECT_EQ(w->commit()->kagSize(), 12288u);

    // A KAG of 0 wins over the analyzer's 512, as a least common multiple with 0 is 0.
    auto zero = wrapper();
    zero->kagSize(0);
    auto c = clip<ClipPicture>();
    c->kag = 512;
    zero->addAnalyzer(c);
    EXPECT_EQ(zero->commit()->kagSize(), 0u);
}

TEST(ClipWrapper, The128thAnalyzerOfAKindIsRefused)
{
    struct Kind
    {
        // A factory and not an instance, because the loop needs 128 separate analyzers of the
        // kind.
        std::function<K::Templates::SharedPtr<GC::EssenceAnalyzer>()> make;
        std::string text;
    };
    // The texts are compared character by character, spaces included, and differ in wording from
    // kind to kind. The system kind is absent, as adding even one of them is refused.
    std::vector<Kind> const kinds = {
        {[] { return K::Templates::SharedPtr<GC::EssenceAnalyzer>(new ClipCompound()); },
         "this -> compound_.size () <= MAXIMUM_ITEM_COUNT: Trying to add more CompoundAnalyzers than allowed"},
        {[] { return K::Templates::SharedPtr<GC::EssenceAnalyzer>(new ClipPicture()); },
         "this -> picture_.size () <= MAXIMUM_ITEM_COUNT: Trying to add more PictureAnalyzers than allowed"},
        {[] { return K::Templates::SharedPtr<GC::EssenceAnalyzer>(new ClipSound()); },
         "this -> sound_.size () <= MAXIMUM_ITEM_COUNT: Trying to add more than SoundAnalyzers than allowed"},
        {[] { return K::Templates::SharedPtr<GC::EssenceAnalyzer>(new ClipData()); },
         "this -> data_.size () <= MAXIMUM_ITEM_COUNT: Trying to add more DataAnalyzers than allowed"},
    };
    for (Kind const& kind : kinds)
    {
        auto w = wrapper();
        // 127 are accepted; the 128th raises the exception. A new wrapper per kind keeps the
        // counts apart.
        for (int i = 0; i < 127; ++i)
            w->addAnalyzer(kind.make());
        EXPECT_EQ(messageOf<K::Exceptions::IndexOutOfBounds>([&] { w->addAnalyzer(kind.make()); }), kind.text);
    }
}

TEST(ClipWrapper, RefusesBadAnalyzersAndNumbers)
{
    auto w = wrapper();
    // 0x80 = 128 is out of range for an element number and is stopped by an assertion before
    // commit. The same wrapper then serves for the next two refusals.
    EXPECT_EQ(messageOf<K::Exceptions::Assertion>([&] { w->addAnalyzer(clip<ClipPicture>(), 0x80); }),
              "elementNumber < INVALID_ELEMENT_NUMBER");
    EXPECT_EQ(messageOf<K::Exceptions::Assertion>(
                  [&] { w->addAnalyzer(K::Templates::SharedPtr<GC::EssenceAnalyzer>()); }),
              "analyzer.get () != 0");
    // No item tag class at all.
    class Untagged : public StubAnalyzer<GC::EssenceAnalyzer>
    {
        // The returned tag is of the base tag type and none of the kinds' own, so the wrapper
        // finds no list to file the analyzer in.
        GC::EssenceAnalyzer::EssenceAnalyzerType essenceAnalyzerType() override
        {
            return GC::EssenceAnalyzer::EssenceAnalyzerType();
        }
    };
    EXPECT_EQ(messageOf<K::Exceptions::Assertion>(
                  [&] { w->addAnalyzer(K::Templates::SharedPtr<GC::EssenceAnalyzer>(new Untagged())); }),
              "Unknown EssenceAnalyzer type.");
}

TEST(ClipWrapper, CommitRefusesInvalidEssenceAndTwoReorderedSources)
{
    {
        auto w = wrapper();
        auto p = clip<ClipPicture>();
        // addAnalyzer still takes the invalid analyzer; validity is checked in commit.
        p->valid = false;
        w->addAnalyzer(p);
        EXPECT_EQ(messageOf<K::Exceptions::InvalidFormat>([&] { w->commit(); }),
                  "isValid: The essence format is invalid");
    }
    {
        auto w = wrapper();
        auto p = clip<ClipPicture>();
        auto d = clip<ClipData>();
        // The two analyzers are of different kinds, which shows that the limit of one reordered
        // source holds for the container and not per kind.
        p->temporal = d->temporal = true;
        w->addAnalyzer(p);
        w->addAnalyzer(d);
        EXPECT_EQ(messageOf<K::Exceptions::InvalidFormat>([&] { w->commit(); }),
                  "temporalReordering_ == false: Trying to set two sources with temporal reordoring to the same "
                  "generic container. MXF only allows for one source with temporal reordoring.");
    }
    {
        // 50/2 is not 25/1: numerators and denominators are compared.
        class Odd : public ClipPicture
        {
            K::Templates::Rational<int> editRate() const override
            {
                K::Templates::Rational<int> r(1, 1);
                // Numerator and denominator are assigned after construction so that 50/2 stays as
                // written. By value it equals the wrapper's 25/1, so nothing but a field by field
                // comparison can refuse it.
                r.num = 50;
                r.den = 2;
                return r;
            }
        };
        auto w = wrapper();
        K::Templates::SharedPtr<Odd> p(new Odd());
        // The rate check under test belongs to analyzers with temporal reordering, so the flag has
        // to be set to reach it.
        p->temporal = true;
        w->addAnalyzer(p);
        EXPECT_EQ(messageOf<K::Exceptions::InvalidFormat>([&] { w->commit(); }),
                  "preEntry.analyzer -> editRate () == rate_: Trying to set an essence analyzer with temporal "
                  "reordoring and with editRate different from the content package.");
    }
}

struct MaterialCase
{
    int pictures;
    int sounds;
    int compounds;
    // The value expected at index 10 of the package's UMID.
    unsigned char type;
    bool multiple;
};

TEST(ClipWrapper, SourcePackageMaterialTypeAndDescriptor)
{
    // One picture gives 05 and two give 06, one sound 08 and three 09. Picture with sound gives
    // 0D, as does a lone compound, and no analyzer 0F. A multiple descriptor appears in the rows
    // with two or more analyzers; the lone compound shares its type with the mix but has none.
    std::vector<MaterialCase> const cases = {
        {1, 1, 0, 0x0D, true}, {1, 0, 0, 0x05, false}, {2, 0, 0, 0x06, true}, {0, 1, 0, 0x08, false},
        {0, 3, 0, 0x09, true}, {0, 0, 1, 0x0D, false}, {0, 0, 0, 0x0F, false},
    };
    for (MaterialCase const& m : cases)
    {
        SCOPED_TRACE(int(m.type));
        StoredHeader header;
        CW::Wrapper w(header.metadata, label(), R(25), BufferPtr(), 0);
        std::vector<K::Templates::SharedPtr<ClipPicture>> pictures;
        for (int i = 0; i < m.pictures; ++i)
            w.addAnalyzer(clip<ClipPicture>());
        for (int i = 0; i < m.sounds; ++i)
            w.addAnalyzer(clip<ClipSound>());
        for (int i = 0; i < m.compounds; ++i)
            w.addAnalyzer(clip<ClipCompound>());
        std::unique_ptr<GC::Source> source = w.commit();
        // One package is filed in the content storage even when no analyzer was added.
        ASSERT_EQ(header.storage->packagesCount(), 1u);
        St::SourcePackage* const package = dynamic_cast<St::SourcePackage*>(header.storage->package(0));
        ASSERT_NE(package, nullptr);
        EXPECT_EQ(source->sourcePackage(), package);
        ASSERT_NE(package->packageUID(), nullptr);
        K::Types::UMID32 const& umid = *package->packageUID();
        EXPECT_EQ(umid[10], m.type);
        EXPECT_EQ(umid[11], 0x12);
        ASSERT_NE(package->packageName(), nullptr);
        EXPECT_NE(package->packageCreationDate(), nullptr);
        EXPECT_NE(package->packageModifiedDate(), nullptr);
        St::MultipleDescriptor* const multiple = dynamic_cast<St::MultipleDescriptor*>(package->descriptor());
        EXPECT_EQ(multiple != nullptr, m.multiple);
        if (multiple != nullptr)
        {
            ASSERT_NE(multiple->sampleRate(), nullptr);
            ASSERT_NE(multiple->essenceContainer(), nullptr);
            // The multiple descriptor carries the label the wrapper was constructed with.
            EXPECT_TRUE(*multiple->essenceContainer() == label());
        }
    }
}

TEST(ClipWrapper, AGivenPackageTouchesNoMetadata)
{
    StoredHeader header;
    // The package is created but not filed in the storage, so the count of 0 below shows that
    // commit does not file it either.
    St::SourcePackage* const package =
        St::createMetadataSet<St::SourcePackage>(*header.metadata, St::StructuralMetadataKeys::sourcePackage());
    CW::Wrapper w(package, label(), R(25), BufferPtr(), 0);
    auto a = clip<ClipPicture>({4});
    auto b = clip<ClipSound>({4});
    w.addAnalyzer(a);
    w.addAnalyzer(b);
    std::unique_ptr<GC::Source> source = w.commit();
    EXPECT_EQ(header.storage->packagesCount(), 0u);
    EXPECT_EQ(package->descriptor(), nullptr);
    // With a package supplied by the caller, commit does not ask the analyzers for metadata. The
    // element keys are still built, as the last check shows.
    EXPECT_TRUE(a->metadataCalls.empty());
    EXPECT_TRUE(b->metadataCalls.empty());
    EXPECT_EQ(source->sourcePackage(), package);
    EXPECT_EQ(firstKey(*source), hex("06 0e 2b 34 01 02 01 01 0d 01 03 01 15 01 05 00"));
}

TEST(ClipWrapper, MetadataWithoutContentStorageIsRefused)
{
    K::Templates::SharedPtr<K::Metadata::PartitionMetadata> metadata(
        PartitionMetadataFixtures::emptyMetadata().release());
    // A Preface alone, with no content storage to file a source package in.
    St::createMetadataSet<St::Preface>(*metadata, St::StructuralMetadataKeys::preface());
    CW::Wrapper w(metadata, label(), R(25), BufferPtr(), 0);
    w.addAnalyzer(clip<ClipPicture>());
    // The constructor and addAnalyzer go through; the missing storage is noticed when commit wants
    // to file its package.
    EXPECT_EQ(messageOf<K::Exceptions::Assertion>([&] { w.commit(); }), "contentStorage != 0");
}

} // namespace
