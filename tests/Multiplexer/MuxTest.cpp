// The frame multiplexer: options and their refusals, analyzers and their
// element numbers and track IDs, the file package and descriptors a commit
// creates, the fixed element sizes, the element order and the content
// packages of the engine it starts.

#include "MuxSupport.h"

#include "../IndexGeneration/GenerationSupport.h"

#include <Kavrel/GenericContainer/DefaultIndexTableGenerator.h>
#include <Kavrel/IndexTables/IndexTableSegment.h>

#include <Kavrel/Metadata/Structural/ANCPacketsDescriptor.h>
#include <Kavrel/Metadata/Structural/MultipleDescriptor.h>
#include <Kavrel/Metadata/Structural/Track.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/UMID32.h>
#include <Kavrel/Types/UTF16String.h>

#include <string>

namespace MuxTests
{
namespace
{

// The temporal offset for an analyzer that starts together with the container. It is the third
// argument of addAnalyzer, after the flag that asks for padding to the bounded size.
RL const zero(0);

// ------------------------------------------------------------ options

TEST(MuxOptions, LengthOfLengthFieldTakesOneToEight)
{
    std::unique_ptr<Mx::Mux> mux = muxWithout();
    // 0 and 9 are the values just outside the range, and 255 is the largest the 8-bit parameter
    // can carry. The message is the failed condition, a colon and the explanation, and other
    // refusals in these tests are matched in the same form.
    for (unsigned int bad : {0u, 9u, 255u})
        EXPECT_EQ(messageOf<K::Exceptions::InvalidValue>(
                      [&] { mux->lengthOfLengthField(static_cast<std::uint8_t>(bad)); }),
                  "value >= 1 && value <= 8: The lengthOfLengthField range is between 1 and 8, inclusive.")
            << bad;
    // The same multiplexer is used after three refusals, so a refused value must not leave it
    // unusable.
    for (unsigned int good = 1; good <= 8; ++good)
        EXPECT_NO_THROW(mux->lengthOfLengthField(static_cast<std::uint8_t>(good)));
}

TEST(MuxOptions, EditUnitsPerPackageRefusesZero)
{
    std::unique_ptr<Mx::Mux> mux = muxWithout();
    EXPECT_EQ(messageOf<K::Exceptions::InvalidValue>([&] { mux->editUnitsPerPackage(0); }),
              "value > 0: Value needs to be greater than 0.");
    mux->editUnitsPerPackage(3);
    // A commit works without any analyzer, which lets the option tests read the container data
    // without setting up essence.
    std::unique_ptr<GC::Source> source = mux->commit();
    EXPECT_EQ(engine(source).containerData().editUnitsPerPackage_, 3u);
}

TEST(MuxOptions, PaddingTypesAndTheSizesTheySet)
{
    Header header;
    std::unique_ptr<Mx::Mux> mux = muxOn(header);
    // The padding type is 0 for elements, 1 for items and 2 for whole edit units. The three calls
    // exclude one another and the latest one decides.
    EXPECT_EQ(mux->paddingType(), 0u);
    mux->paddToItem(1, 2, 3, 4, 5);
    EXPECT_EQ(mux->paddingType(), 1u);
    mux->paddToEditUnit(4096);
    EXPECT_EQ(mux->paddingType(), 2u);
    std::unique_ptr<GC::Source> source = mux->commit();
    // The edit unit size stays 4096 because no KAG was requested that would round it up. Nothing
    // is left of the item sizes 1 to 5 set before it.
    GC::ContainerData const& d = engine(source).containerData();
    EXPECT_EQ(d.editUnitSize_, 4096);
    // No analyzer of any kind: each item size becomes 0 at set-up.
    EXPECT_EQ(d.systemItemSize_, -1);
    // The four kinds below go to 0 for want of an analyzer. The system item size above is not
    // treated this way and keeps the -1 that stands for no fixed size.
    EXPECT_EQ(d.compoundItemSize_, 0);
    EXPECT_EQ(d.pictureItemSize_, 0);
    EXPECT_EQ(d.soundItemSize_, 0);
    EXPECT_EQ(d.dataItemSize_, 0);

    // This second multiplexer shares the header metadata but is not committed, so it adds no
    // second file package.
    std::unique_ptr<Mx::Mux> again = muxOn(header);
    again->paddToItem(1, 2, 3, 4, 5);
    again->paddToElement();
    EXPECT_EQ(again->paddingType(), 0u);
}

TEST(MuxOptions, FlagsAndTimeCodeOptionsReachTheContainerData)
{
    std::unique_ptr<Mx::Mux> mux = muxWithout();
    EXPECT_FALSE(mux->useAnalyzerInputOrderToSortContainer());
    mux->useAnalyzerInputOrderToSortContainer(true);
    EXPECT_TRUE(mux->useAnalyzerInputOrderToSortContainer());
    mux->indexFillPackets(true);
    mux->multiplexAllEssence(true);
    // The first argument becomes forceDefaultStart, while defaultStartSet records that a default
    // was given at all. The four numbers are hours, minutes, seconds and frames.
    mux->defaultStartTimecode(true, 10, 11, 12, 13);
    mux->suppressTimecodeDiscontinuities(true);
    mux->lengthOfLengthField(8);
    std::unique_ptr<GC::Source> source = mux->commit();
    // The options are set on the multiplexer but checked here in the container data of the started
    // engine, which is where they take effect.
    GC::ContainerData const& d = engine(source).containerData();
    EXPECT_TRUE(d.indexFillPackets_);
    EXPECT_TRUE(d.multiplexAllEssence_);
    EXPECT_EQ(d.lengthOfLength_, 8);
    EXPECT_TRUE(d.timecodeInfo_.defaultStartSet);
    EXPECT_TRUE(d.timecodeInfo_.forceDefaultStart);
    EXPECT_TRUE(d.timecodeInfo_.suppressDiscontinuities);
    EXPECT_EQ(d.timecodeInfo_.hours, 10);
    EXPECT_EQ(d.timecodeInfo_.minutes, 11);
    EXPECT_EQ(d.timecodeInfo_.seconds, 12);
    EXPECT_EQ(d.timecodeInfo_.frames, 13);
}

TEST(MuxOptions, KagIsTheLeastCommonMultipleOfEveryRequest)
{
    std::unique_ptr<Mx::Mux> mux = muxWithout();
    // The requests add up instead of replacing one another: 4 and 6 give 12, and the analyzer's
    // own requirement of 10 raises that to 60.
    mux->kagSize(4);
    mux->kagSize(6);
    K::Templates::SharedPtr<Picture> p = make<Picture>();
    p->kag = 10;
    mux->addAnalyzer(p, false, zero);
    std::unique_ptr<GC::Source> source = mux->commit();
    EXPECT_EQ(source->kagSize(), 60u);
}

TEST(MuxOptions, AnAnalyzerAskingForKagZeroMakesItZero)
{
    std::unique_ptr<Mx::Mux> mux = muxWithout();
    K::Templates::SharedPtr<Picture> p = make<Picture>();
    p->kag = 0;
    p->cbe = true;
    // The element takes 16 key bytes, 4 length bytes and 1000 value bytes, which gives the 1020
    // expected at the end.
    p->bounded = 1000;
    mux->addAnalyzer(p, false, zero);
    // A multiple of 0 and 512 is still 0, so this later request cannot bring a usable grid back.
    mux->kagSize(512);
    std::unique_ptr<GC::Source> source = mux->commit();
    EXPECT_EQ(source->kagSize(), 0u);
    // alignBytes counts a KAG of 0 as 1: no fill.
    EXPECT_EQ(entries(source).at(0).entryByteCount, 1020u);
}

TEST(MuxOptions, TheMetadataConstructorRefusesATrackIDStepOfZero)
{
    // A step of 0 could not move past a track ID that is already taken, so the constructor rejects
    // it before any analyzer is added.
    Header header;
    EXPECT_EQ(messageOf<K::Exceptions::InvalidValue>([&] { muxOn(header, R(25), 256, 0); }),
              "trackIDStep > 0: Value needs to be greater than 0.");
}

// ------------------------------------------------------------ keys and numbers

TEST(MuxKeys, TheOnlyPictureElementGetsItsKeyAndTrackNumber)
{
    Header header;
    std::unique_ptr<Mx::Mux> mux = muxOn(header);
    // The stub's defaults are item type 0x15 and element type 0x01, which appear in the key and
    // the track number below.
    K::Templates::SharedPtr<Picture> p = make<Picture>();
    mux->addAnalyzer(p, false, zero);
    std::unique_ptr<GC::Source> source = mux->commit();

    ASSERT_EQ(p->calls.size(), 1u);
    // The track number is the last four bytes of the element key read as one number: item type 15,
    // element count 01, element type 01, element number 00.
    EXPECT_EQ(p->calls[0].trackNumber, 0x15010100u);
    EXPECT_EQ(p->calls[0].trackID, 256u);
    EXPECT_EQ(p->calls[0].package, source->sourcePackage());
    EXPECT_EQ(bytesOf(entries(source).at(0).key), hex("06 0e 2b 34 01 02 01 01 0d 01 03 01 15 01 01 00"));
    // The stub has no rate of its own, so it must have been told the container's rate.
    EXPECT_EQ(p->given, R(25));
}

TEST(MuxKeys, ElementCountAndNumbersWithinAKind)
{
    std::unique_ptr<Mx::Mux> mux = muxWithout();
    K::Templates::SharedPtr<Sound> a = make<Sound>();
    K::Templates::SharedPtr<Sound> b = make<Sound>();
    K::Templates::SharedPtr<Sound> c = make<Sound>();
    // The stub's default item type is that of a picture, so sound elements need theirs set by hand
    // to get realistic keys.
    for (auto* s : {a.get(), b.get(), c.get()})
    {
        s->itemType = 0x16;
        s->elementType = 0x03;
    }
    mux->addAnalyzer(a, false, zero);
    // An explicit number applies to this analyzer alone. The next automatic number is still the
    // count of sound analyzers before it, so the third one gets 2 and not 0x41.
    mux->addAnalyzer(b, false, zero, 0x40);
    mux->addAnalyzer(c, false, zero);
    // The element count in a key is the total of its kind, which is known once nothing more can be
    // added. That is why even the first sound element carries 03 as its count.
    std::unique_ptr<GC::Source> source = mux->commit();
    std::vector<GC::AnalyzerEntry> const e = entries(source);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(bytesOf(e[0].key), hex("06 0e 2b 34 01 02 01 01 0d 01 03 01 16 03 03 00"));
    EXPECT_EQ(bytesOf(e[1].key), hex("06 0e 2b 34 01 02 01 01 0d 01 03 01 16 03 03 40"));
    EXPECT_EQ(bytesOf(e[2].key), hex("06 0e 2b 34 01 02 01 01 0d 01 03 01 16 03 03 02"));
    // Without header metadata no analyzer creates metadata.
    EXPECT_TRUE(a->calls.empty());
}

/// An analyzer that has the last word on its key.
class OwnKey : public Picture
{
public:
    // The proposed key is ignored and a fixed one returned, whose last two bytes, 7f 09, differ
    // from what the multiplexer would choose.
    K::KLV::Key proposeKey(K::KLV::Key const&) override
    {
        Bytes const b = hex("06 0e 2b 34 01 02 01 01 0d 01 03 01 15 01 7f 09");
        return K::KLV::Key(b.data());
    }
};

TEST(MuxKeys, ProposeKeyReplacesTheKeyButNotTheTrackNumber)
{
    Header header;
    std::unique_ptr<Mx::Mux> mux = muxOn(header);
    K::Templates::SharedPtr<OwnKey> p(new OwnKey);
    mux->addAnalyzer(p, false, zero);
    std::unique_ptr<GC::Source> source = mux->commit();
    EXPECT_EQ(bytesOf(entries(source).at(0).key), hex("06 0e 2b 34 01 02 01 01 0d 01 03 01 15 01 7f 09"));
    // The track number still ends in 01 00, as if the key had not been replaced. An analyzer that
    // overrides its key therefore gets a track number that differs from the key's last four bytes.
    EXPECT_EQ(p->calls.at(0).trackNumber, 0x15010100u);
}

TEST(MuxKeys, DataElementsAreNumberedFromTwoAndVbiAncTakeOne)
{
    std::unique_ptr<Mx::Mux> mux = muxWithout();
    K::Templates::SharedPtr<Data> plain1 = make<Data>();
    K::Templates::SharedPtr<GC::S436M::VBIDataAnalyzer> vbi = make436M<GC::S436M::VBIDataAnalyzer>();
    K::Templates::SharedPtr<Data> plain2 = make<Data>();
    K::Templates::SharedPtr<GC::S436M::ANCPacketsAnalyzer> anc = make436M<GC::S436M::ANCPacketsAnalyzer>();
    // The 436M analyzers bring their own item type. The plain stubs must be given 0x17 to look
    // like data elements.
    plain1->itemType = plain2->itemType = 0x17;
    mux->addAnalyzer(plain1, false, zero);
    mux->addAnalyzer(vbi, false, zero);
    mux->addAnalyzer(plain2, false, zero);
    mux->addAnalyzer(anc, false, zero);
    std::unique_ptr<GC::Source> source = mux->commit();
    std::vector<GC::AnalyzerEntry> const e = entries(source);
    ASSERT_EQ(e.size(), 4u);
    // No data element comes before this one, so its number is 0 plus 2. Number 1 is left free for
    // the VBI and ANC elements.
    EXPECT_EQ(bytesOf(e[0].key), hex("06 0e 2b 34 01 02 01 01 0d 01 03 01 17 04 01 02"));
    EXPECT_EQ(bytesOf(e[1].key), hex("06 0e 2b 34 01 02 01 01 0d 01 03 01 17 04 01 01"));
    // The count of data elements before it (two) plus 2.
    EXPECT_EQ(bytesOf(e[2].key), hex("06 0e 2b 34 01 02 01 01 0d 01 03 01 17 04 01 04"));
    // VBI and ANC may both have number 1 because their element types differ: 01 for VBI in the
    // entry above, 02 for ANC here.
    EXPECT_EQ(bytesOf(e[3].key), hex("06 0e 2b 34 01 02 01 01 0d 01 03 01 17 04 02 01"));
}

TEST(MuxKeys, ASecondVbiOrAncDataAnalyzerIsRefusedOnlyWhenNumberedAutomatically)
{
    struct Case
    {
        // A plain function pointer is enough because the lambdas capture nothing. Every call makes
        // a new analyzer, so the two analyzers in a round are different objects of the same class.
        K::Templates::SharedPtr<GC::EssenceAnalyzer> (*make)();
        char const* message;
    } const cases[] = {
        {[] { return K::Templates::SharedPtr<GC::EssenceAnalyzer>(make436M<GC::S436M::VBIDataAnalyzer>()); },
         "!vbiDataAnalyzerExists_: There can be only one VBIDataAnalyzer per Content Package (S436M-4.2)."},
        {[] { return K::Templates::SharedPtr<GC::EssenceAnalyzer>(make436M<GC::S436M::ANCPacketsAnalyzer>()); },
         "!ancPacketsAnalyzerExists_: There can be only one ANCPacketsAnalyzer per Content Package (S436M-4.2)."}};
    for (Case const& c : cases)
    {
        std::unique_ptr<Mx::Mux> mux = muxWithout();
        K::Templates::SharedPtr<GC::EssenceAnalyzer> first = c.make();
        K::Templates::SharedPtr<GC::EssenceAnalyzer> second = c.make();
        mux->addAnalyzer(first, false, zero);
        EXPECT_EQ(messageOf<K::Exceptions::InvalidFormat>([&] { mux->addAnalyzer(second, false, zero); }),
                  c.message);
        // The analyzer that was just refused is accepted with an explicit number. The two entries
        // counted below show that the refusal had not already stored it.
        mux->addAnalyzer(second, false, zero, 5);
        std::unique_ptr<GC::Source> source = mux->commit();
        std::vector<GC::AnalyzerEntry> const e = entries(source);
        ASSERT_EQ(e.size(), 2u);
        // Byte 15, the last of the key, is the element number.
        EXPECT_EQ(e[0].key.rawBuffer()[15], 1);
        EXPECT_EQ(e[1].key.rawBuffer()[15], 5);
    }
}

TEST(MuxKeys, A436MAnalyzerIsKnownByItsClassNotItsLabel)
{
    // A client's subclass counts as the VBI analyzer it is...
    std::unique_ptr<Mx::Mux> mux = muxWithout();
    mux->addAnalyzer(K::Templates::SharedPtr<WatchedVBI>(new WatchedVBI), false, zero);
    // The refusal shows that the client's subclass was registered as the VBI analyzer of this
    // content package.
    EXPECT_THROW(mux->addAnalyzer(make436M<GC::S436M::VBIDataAnalyzer>(), false, zero),
                 K::Exceptions::InvalidFormat);
    // ...while another data analyzer that merely carries the VBI label is a
    // plain data element, numbered after those before it.
    K::Templates::SharedPtr<Data> lookalike = make<Data>();
    // The label matches that of real VBI data, but the stub is not derived from the library's VBI
    // class. Testing labels instead of classes would refuse it here.
    lookalike->ul = vbiLabel();
    lookalike->elementType = 0x01;
    EXPECT_NO_THROW(mux->addAnalyzer(lookalike, false, zero));
    std::unique_ptr<GC::Source> source = mux->commit();
    std::vector<GC::AnalyzerEntry> const e = entries(source);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].key.rawBuffer()[15], 1);
    // One data element was stored before this one, so the number is 1 plus 2. The refused VBI
    // analyzer is not counted.
    EXPECT_EQ(e[1].key.rawBuffer()[15], 3);
}

TEST(MuxKeys, AnExplicitVbiNumberDoesNotBlockAnAutomaticOne)
{
    std::unique_ptr<Mx::Mux> mux = muxWithout();
    // The reverse order of the test above: with an explicit number the analyzer does not claim the
    // single automatic VBI place, so the automatic one that follows is still accepted.
    mux->addAnalyzer(make436M<GC::S436M::VBIDataAnalyzer>(), false, zero, 7);
    EXPECT_NO_THROW(mux->addAnalyzer(make436M<GC::S436M::VBIDataAnalyzer>(), false, zero));
}

// ------------------------------------------------------------ refusals while adding

TEST(MuxAdding, ElementNumberNullAndSecondSystemAreRefused)
{
    std::unique_ptr<Mx::Mux> mux = muxWithout();
    // 0x80 already fails the condition in the message, which is strict: the element number must be
    // below INVALID_ELEMENT_NUMBER.
    EXPECT_EQ(messageOf<K::Exceptions::Assertion>([&] { mux->addAnalyzer(make<Picture>(), false, zero, 0x80); }),
              "elementNumber < INVALID_ELEMENT_NUMBER");
    EXPECT_EQ(messageOf<K::Exceptions::Assertion>(
                  [&] { mux->addAnalyzer(K::Templates::SharedPtr<GC::EssenceAnalyzer>(), false, zero); }),
              "analyzer.get () != 0");
    // The two refusals above left no trace, and the first system analyzer is accepted. There is
    // one place for it, so the second is refused whatever its settings.
    mux->addAnalyzer(make<System>(), false, zero);
    EXPECT_EQ(messageOf<K::Exceptions::AlreadySet>([&] { mux->addAnalyzer(make<System>(), false, zero); }),
              "system_.get () == 0: Trying to add more than one SystemAnalyzer");
}

/// An analyzer that claims a kind no item has.
class Stray : public Picture
{
public:
    // The class still derives from Picture but reports kind 5. The multiplexer goes by this answer
    // and not by the C++ base class, so the analyzer is not treated as a picture.
    EssenceAnalyzerType essenceAnalyzerType() override { return static_cast<EssenceAnalyzerType>(5); }
};

TEST(MuxAdding, AnUnknownKindIsAnAssertion)
{
    std::unique_ptr<Mx::Mux> mux = muxWithout();
    EXPECT_EQ(messageOf<K::Exceptions::Assertion>(
                  [&] { mux->addAnalyzer(K::Templates::SharedPtr<Stray>(new Stray), false, zero); }),
              "Unknown EssenceAnalyzer type.");
}

// Fills one kind up to its limit, checks that one more is refused and returns the message. It also
// reports the track ID that the refused analyzer had been given. The expected ID assumes a
// multiplexer without analyzers and with the default base and step of 256.
template <class A>
std::string add128(std::unique_ptr<Mx::Mux>& mux, std::uint32_t& refusedTrackID)
{
    for (int i = 0; i < 127; ++i)
        mux->addAnalyzer(make<A>(), false, zero);
    K::Templates::SharedPtr<A> last = make<A>();
    std::string const m = messageOf<K::Exceptions::IndexOutOfBounds>([&] { mux->addAnalyzer(last, false, zero); });
    // The first analyzer gets 256 and each later one 256 more, so the 128th gets 256 + 127 * 256 =
    // 32768. The number is calculated here because the refused analyzer does not reveal it.
    refusedTrackID = 256u + 127u * 256u;
    return m;
}

TEST(MuxAdding, The128thAnalyzerOfAKindIsRefused)
{
    struct Case
    {
        std::string (*add)(std::unique_ptr<Mx::Mux>&, std::uint32_t&);
        char const* message;
    } const cases[] = {
        {add128<Compound>, "compound_.size () <= MAXIMUM_ITEM_COUNT: Trying to add more CompoundAnalyzers than allowed"},
        {add128<Picture>, "picture_.size () <= MAXIMUM_ITEM_COUNT: Trying to add more PictureAnalyzers than allowed"},
        {add128<Sound>, "sound_.size () <= MAXIMUM_ITEM_COUNT: Trying to add more than SoundAnalyzers than allowed"},
        {add128<Data>, "data_.size () <= MAXIMUM_ITEM_COUNT: Trying to add more than DataAnalyzers than allowed"}};
    // Each kind has its own limit, so a new multiplexer is filled for each.
    for (Case const& c : cases)
    {
        std::unique_ptr<Mx::Mux> mux = muxWithout();
        std::uint32_t refused = 0;
        EXPECT_EQ(c.add(mux, refused), c.message);
        // The refused analyzer keeps its track ID; the 127 others stay.
        EXPECT_FALSE(mux->nextBaseTrackID(refused));
        // The next step up, 33024, is free. Unlike the refused call above, this one moves the
        // base.
        EXPECT_TRUE(mux->nextBaseTrackID(refused + 256));
        mux->addAnalyzer(make<System>(), false, zero);
        std::unique_ptr<GC::Source> source = mux->commit();
        // 127 analyzers of the tested kind and the system analyzer, which does not count toward
        // that kind's limit.
        EXPECT_EQ(entries(source).size(), 128u);
    }
}

// ------------------------------------------------------------ track IDs

TEST(MuxTrackIDs, DefaultsStepBy256)
{
    Header header;
    std::unique_ptr<Mx::Mux> mux = muxOn(header);
    K::Templates::SharedPtr<Picture> p = make<Picture>();
    K::Templates::SharedPtr<Sound> s = make<Sound>();
    mux->addAnalyzer(p, false, zero);
    // Adding an analyzer reserves its ID but leaves the base where it is. The step to 512 is taken
    // when the next analyzer is added.
    EXPECT_EQ(mux->nextBaseTrackID(), 256u);
    // A taken ID cannot become the base, and the call reports this by returning false instead of
    // throwing.
    EXPECT_FALSE(mux->nextBaseTrackID(256));
    mux->addAnalyzer(s, false, zero);
    mux->commit();
    EXPECT_EQ(p->calls.at(0).trackID, 256u);
    EXPECT_EQ(s->calls.at(0).trackID, 512u);
}

TEST(MuxTrackIDs, BaseAndStepFromTheConstructorAndAMovedBase)
{
    Header header;
    // With base 1000 and step 10 the first two analyzers get 1000 and 1010.
    std::unique_ptr<Mx::Mux> mux = muxOn(header, R(25), 1000, 10);
    K::Templates::SharedPtr<Picture> a = make<Picture>();
    K::Templates::SharedPtr<Picture> b = make<Picture>();
    K::Templates::SharedPtr<Picture> c = make<Picture>();
    K::Templates::SharedPtr<Picture> d = make<Picture>();
    mux->addAnalyzer(a, false, zero);
    mux->addAnalyzer(b, false, zero);
    // The base may move down as well as up. The third analyzer then takes 5 itself, because that
    // ID is free.
    EXPECT_TRUE(mux->nextBaseTrackID(5));
    mux->addAnalyzer(c, false, zero);
    // The base is not advanced by a reservation: 1000 is taken, and the next
    // analyzer steps on from 5.
    EXPECT_FALSE(mux->nextBaseTrackID(1000));
    // 5 is taken, so one step of 10 gives 15. The failed request for 1000 in between changed
    // nothing.
    mux->addAnalyzer(d, false, zero);
    mux->commit();
    EXPECT_EQ(a->calls.at(0).trackID, 1000u);
    EXPECT_EQ(b->calls.at(0).trackID, 1010u);
    EXPECT_EQ(c->calls.at(0).trackID, 5u);
    EXPECT_EQ(d->calls.at(0).trackID, 15u);
}

TEST(MuxTrackIDs, SteppingPastTheLargestTrackIDIsRefusedNotWrapped)
{
    // A step of 2^31 from 2^31 would wrap to 0 and then cycle between the two.
    Header header;
    // The base is the 2^31 of the comment above and so is the step. Their sum is 2^32, one more
    // than a 32-bit track ID can hold.
    std::unique_ptr<Mx::Mux> mux = muxOn(header, R(25), 0x80000000u, 0x80000000u);
    K::Templates::SharedPtr<Picture> a = make<Picture>();
    K::Templates::SharedPtr<Picture> b = make<Picture>();
    mux->addAnalyzer(a, false, zero);
    // The second round shows that a refused attempt reserves nothing and leaves the base alone, so
    // the same analyzer fails again in the same way.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(messageOf<K::Exceptions::InvalidValue>([&] { mux->addAnalyzer(b, false, zero); }),
                  "nextBaseTrackID_ <= 0xFFFFFFFF - trackIDStep_: No track ID is left above the next base track ID.");
    EXPECT_EQ(mux->nextBaseTrackID(), 0x80000000u);
    // A base moved below lets the refused analyzer in.
    EXPECT_TRUE(mux->nextBaseTrackID(7));
    mux->addAnalyzer(b, false, zero);
    mux->commit();
    EXPECT_EQ(a->calls.at(0).trackID, 0x80000000u);
    EXPECT_EQ(b->calls.at(0).trackID, 7u);

    // The largest track ID itself is still given out.
    Header other;
    // The base is 0xFFFFFE00 and the step 0x100. Moving the base to 0xFFFFFEFF puts the next step
    // exactly on 0xFFFFFFFF.
    std::unique_ptr<Mx::Mux> top = muxOn(other, R(25), 0xFFFFFE00u, 0x100u);
    K::Templates::SharedPtr<Picture> c = make<Picture>();
    K::Templates::SharedPtr<Picture> d = make<Picture>();
    K::Templates::SharedPtr<Picture> e = make<Picture>();
    top->addAnalyzer(c, false, zero);
    EXPECT_TRUE(top->nextBaseTrackID(0xFFFFFEFFu));
    top->addAnalyzer(d, false, zero);
    top->addAnalyzer(e, false, zero);
    // The base now stands at 0xFFFFFFFF, above the limit of 0xFFFFFFFF - 0x100 in the condition,
    // so there is no further ID to give out.
    EXPECT_THROW(top->addAnalyzer(make<Picture>(), false, zero), K::Exceptions::InvalidValue);
    top->commit();
    EXPECT_EQ(c->calls.at(0).trackID, 0xFFFFFE00u);
    EXPECT_EQ(d->calls.at(0).trackID, 0xFFFFFEFFu);
    EXPECT_EQ(e->calls.at(0).trackID, 0xFFFFFFFFu);
}

TEST(MuxTrackIDs, ATrackIDOfZeroIsRefusedAtCommitWithMetadata)
{
    Header header;
    // A base of 0 passes both the constructor and addAnalyzer. It is caught at commit, when the
    // tracks are to be created.
    std::unique_ptr<Mx::Mux> mux = muxOn(header, R(25), 0, 1);
    mux->addAnalyzer(make<Picture>(), false, zero);
    EXPECT_EQ(messageOf<K::Exceptions::Assertion>([&] { mux->commit(); }), "preEntry.trackID != 0");
}

// ------------------------------------------------------------ file package

unsigned char materialOf(std::vector<int> const& kinds)
{
    // Commits one analyzer for each listed kind on new header metadata and returns the material
    // type byte from the generated package UID. The numbers are 0 for system, 1 for compound, 2
    // for picture, 3 for sound and anything else for data.
    Header header;
    std::unique_ptr<Mx::Mux> mux = muxOn(header);
    for (int kind : kinds)
        switch (kind)
        {
        case 0:
            mux->addAnalyzer(make<System>(), false, zero);
            break;
        case 1:
            mux->addAnalyzer(make<Compound>(), false, zero);
            break;
        case 2:
            mux->addAnalyzer(make<Picture>(), false, zero);
            break;
        case 3:
            mux->addAnalyzer(make<Sound>(), false, zero);
            break;
        default:
            mux->addAnalyzer(make<Data>(), false, zero);
        }
    std::unique_ptr<GC::Source> source = mux->commit();
    K::Types::UMID32 const* uid = source->sourcePackage()->packageUID();
    // 0xEE is not an expected material type in the table below, so a missing UID shows up as a
    // mismatch instead of a crash.
    if (uid == nullptr)
        return 0xEE;
    unsigned char const* b = uid->rawBuffer();
    EXPECT_EQ(b[11], 0x12) << "SMPTE material number, 24-bit pseudo-random instance";
    // These ten bytes come before the material type and must be the same whichever analyzers are
    // used.
    EXPECT_EQ(Bytes(b, b + 10), hex("06 0a 2b 34 01 01 01 05 01 01"));
    // Byte 10 is the one that depends on the mix of analyzers.
    return b[10];
}

TEST(MuxPackage, MaterialTypeFollowsTheAnalyzers)
{
    struct Case
    {
        // One picture gives 05 and several 06; sound gives 08 and 09, data 0B and 0C. A compound
        // analyzer or a mix of kinds gives 0D, and nothing at all gives 0F. A system analyzer is
        // ignored: alone it gives 0F, and beside one picture it still gives 05.
        std::vector<int> kinds;
        unsigned char material;
    } const cases[] = {
        {{}, 0x0F},           {{0}, 0x0F},        {{2}, 0x05},       {{2, 2}, 0x06},       {{3}, 0x08},
        {{3, 3, 3}, 0x09},    {{4}, 0x0B},        {{4, 4}, 0x0C},    {{1}, 0x0D},          {{2, 3}, 0x0D},
        {{3, 4}, 0x0D},       {{0, 2}, 0x05},     {{1, 2, 3}, 0x0D}, {{2, 4, 4}, 0x0D}};
    for (Case const& c : cases)
        EXPECT_EQ(materialOf(c.kinds), c.material) << c.kinds.size();
}

TEST(MuxPackage, TheFilePackageIsNamedDatedAndStored)
{
    Header header;
    // The material byte here is 0f, while a generated UID for one picture would have 05. Getting
    // the same 32 bytes back shows that a UID given by the caller is used as it is.
    Bytes const given = hex("06 0a 2b 34 01 01 01 05 01 01 0f 20 13 00 00 00 "
                            "01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10");
    K::Types::UMID32 const uid(given.data());
    std::unique_ptr<Mx::Mux> mux = muxOn(header, R(25), 256, 256, &uid);
    mux->addAnalyzer(make<Picture>(), false, zero);
    std::unique_ptr<GC::Source> source = mux->commit();
    St::SourcePackage* package = source->sourcePackage();
    ASSERT_NE(package, nullptr);
    ASSERT_NE(package->packageUID(), nullptr);
    EXPECT_EQ(Bytes(package->packageUID()->rawBuffer(), package->packageUID()->rawBuffer() + 32), given);
    ASSERT_NE(package->packageName(), nullptr);
    EXPECT_EQ(std::wstring(package->packageName()->value()), L"Source Package");
    EXPECT_NE(package->packageCreationDate(), nullptr);
    EXPECT_NE(package->packageModifiedDate(), nullptr);
    // The package must be listed in the ContentStorage once, and it must be the very object that
    // the source reports.
    ASSERT_EQ(header.storage->packagesCount(), 1u);
    EXPECT_EQ(header.storage->package(0), package);
    // A single element: its own descriptor is the package's, none is made here.
    EXPECT_EQ(package->descriptor(), nullptr);
}

/// Records what the file package's descriptor is when setMetadata runs.
class SeesDescriptor : public Picture
{
public:
    bool setMetadata(K::Metadata::PartitionMetadata& m, St::SourcePackage* package, std::uint32_t number,
                     std::uint32_t id) override
    {
        // The value is noted before the call is passed on, so the base class still records it like
        // any other call.
        seen = package->descriptor();
        return Picture::setMetadata(m, package, number, id);
    }
    // Stays null if setMetadata does not run or runs before the package has a descriptor, and
    // either case fails the test.
    St::GenericDescriptor* seen = nullptr;
};

TEST(MuxPackage, TwoElementsGetAMultipleDescriptorBeforeTheirOwnSetUp)
{
    Header header;
    std::unique_ptr<Mx::Mux> mux(new Mx::Mux(header.metadata, label("06 0e 2b 34 04 01 01 03 0d 01 03 01 02 7f 01 00"),
                                             R(30000, 1001), nullptr, 1, 2, 256, 256));
    K::Templates::SharedPtr<SeesDescriptor> p(new SeesDescriptor);
    // The observing analyzer goes first. If descriptors were set up one analyzer at a time, it
    // would be the one to find the package still without a MultipleDescriptor.
    mux->addAnalyzer(p, false, zero);
    mux->addAnalyzer(make<Sound>(), false, zero);
    mux->addAnalyzer(make<System>(), false, zero);
    std::unique_ptr<GC::Source> source = mux->commit();
    St::MultipleDescriptor* md = dynamic_cast<St::MultipleDescriptor*>(source->sourcePackage()->descriptor());
    ASSERT_NE(md, nullptr);
    // The descriptor that the analyzer saw must be the final one and not an earlier object that
    // was replaced.
    EXPECT_EQ(p->seen, md);
    ASSERT_NE(md->sampleRate(), nullptr);
    // The sample rate is the container's rate, and the unusual 30000/1001 cannot be mistaken for a
    // default. The container label is checked in the same way below.
    EXPECT_EQ(md->sampleRate()->numerator(), 30000);
    EXPECT_EQ(md->sampleRate()->denominator(), 1001);
    ASSERT_NE(md->essenceContainer(), nullptr);
    EXPECT_EQ(*md->essenceContainer(), label("06 0e 2b 34 04 01 01 03 0d 01 03 01 02 7f 01 00"));
}

TEST(MuxPackage, ASystemAnalyzerAloneMakesNoMultipleDescriptor)
{
    Header header;
    std::unique_ptr<Mx::Mux> mux = muxOn(header);
    K::Templates::SharedPtr<System> s = make<System>();
    mux->addAnalyzer(s, false, zero);
    std::unique_ptr<GC::Source> source = mux->commit();
    EXPECT_EQ(source->sourcePackage()->descriptor(), nullptr);
    // No metadata is requested from a system analyzer, although header metadata is present.
    EXPECT_TRUE(s->calls.empty());
}

TEST(MuxPackage, WithoutMetadataNothingIsCreated)
{
    Header header;
    // The package is created in header metadata, but the multiplexer is given just the package. It
    // has no access to the metadata or the ContentStorage.
    St::SourcePackage* package =
        St::createMetadataSet<St::SourcePackage>(*header.metadata, St::StructuralMetadataKeys::sourcePackage());
    std::unique_ptr<Mx::Mux> mux = muxWithout(package);
    K::Templates::SharedPtr<Picture> p = make<Picture>();
    K::Templates::SharedPtr<Sound> s = make<Sound>();
    mux->addAnalyzer(p, false, zero);
    mux->addAnalyzer(s, false, zero);
    std::unique_ptr<GC::Source> source = mux->commit();
    // The caller's package is passed through to the source. Two elements would normally bring a
    // MultipleDescriptor, but without metadata none is made.
    EXPECT_EQ(source->sourcePackage(), package);
    EXPECT_EQ(package->descriptor(), nullptr);
    EXPECT_EQ(header.storage->packagesCount(), 0u);
    EXPECT_TRUE(p->calls.empty());
    EXPECT_TRUE(s->calls.empty());
    GC::ContainerData const& d = engine(source).containerData();
    // No padding function was called, so the sizes are 0 here. After paddToEditUnit the system
    // item size is -1 instead.
    EXPECT_EQ(d.editUnitSize_, 0);
    EXPECT_EQ(d.systemItemSize_, 0);
    EXPECT_EQ(d.pictureItemSize_, 0);
    EXPECT_EQ(d.soundItemSize_, 0);
}

TEST(MuxPackage, MetadataWithoutContentStorageOrPrefaceFailsTheCommit)
{
    // This header has a Preface without a ContentStorage. No analyzer is needed for the failure,
    // because the file package itself has nowhere to go.
    Header noStorage(false);
    std::unique_ptr<Mx::Mux> mux = muxOn(noStorage);
    EXPECT_EQ(messageOf<K::Exceptions::Assertion>([&] { mux->commit(); }), "contentStorage != 0");

    // Here even the Preface is missing. The test asks for the common base exception and does not
    // depend on a particular type or message.
    K::Templates::SharedPtr<K::Metadata::PartitionMetadata> bare(PartitionMetadataFixtures::emptyMetadata().release());
    Mx::Mux without(bare, zeroLabel(), R(25), nullptr, 1, 2, 256, 256);
    EXPECT_THROW(without.commit(), K::Exceptions::BaseException);
}

TEST(MuxPackage, ADefaultStartGivesATimeCodeTrackWithTheConstructorsNumbers)
{
    Header header;
    // 7 and 9 replace the usual 1 and 2, so that the lookup below cannot succeed by accident.
    std::unique_ptr<Mx::Mux> mux(new Mx::Mux(header.metadata, zeroLabel(), R(25), nullptr, 7, 9, 256, 256));
    mux->defaultStartTimecode(false, 10, 0, 0, 0);
    mux->addAnalyzer(make<Picture>(), false, zero);
    std::unique_ptr<GC::Source> source = mux->commit();
    // Passing a UInt32 looks the track up by its track ID. A plain unsigned number would be taken
    // as a position in the list.
    St::Track* track = source->sourcePackage()->track(K::Types::UInt32(9));
    ASSERT_NE(track, nullptr);
}

// ------------------------------------------------------------ commit

TEST(MuxCommit, ASecondCommitIsRefused)
{
    Header header;
    std::unique_ptr<Mx::Mux> mux = muxOn(header);
    K::Templates::SharedPtr<Picture> p = make<Picture>();
    mux->addAnalyzer(p, false, zero);
    std::unique_ptr<GC::Source> first = mux->commit();
    EXPECT_EQ(messageOf<K::Exceptions::InvalidState>([&] { mux->commit(); }),
              "!committed_: The multiplexer has already been committed; a second commit would add a second file "
              "package.");
    // The refused call must come before any side effect: there is still one package, and the
    // analyzer was asked for its metadata once.
    EXPECT_EQ(header.storage->packagesCount(), 1u);
    EXPECT_EQ(p->calls.size(), 1u);
    EXPECT_EQ(p->preloads, 2u); // set-up, and the engine's time code look
}

TEST(MuxCommit, AFailedCommitCannotBeRepeated)
{
    Header header;
    std::unique_ptr<Mx::Mux> mux = muxOn(header);
    K::Templates::SharedPtr<Picture> p = make<Picture>();
    // The stub returns this value from preload, so the analyzer reports essence that cannot be
    // used.
    p->valid = false;
    mux->addAnalyzer(p, false, zero);
    EXPECT_EQ(messageOf<K::Exceptions::InvalidFormat>([&] { mux->commit(); }),
              "isValid: The essence format is invalid");
    // Repairing the analyzer does not help. The first attempt already marked the multiplexer as
    // committed, so the exception is now InvalidState and no longer InvalidFormat.
    p->valid = true;
    EXPECT_THROW(mux->commit(), K::Exceptions::InvalidState);
}

TEST(MuxCommit, AnInvalidSystemAnalyzerFailsTheCommit)
{
    // The system analyzer is kept apart from the other kinds, so its validity needs a test of its
    // own.
    std::unique_ptr<Mx::Mux> mux = muxWithout();
    K::Templates::SharedPtr<System> s = make<System>();
    s->valid = false;
    mux->addAnalyzer(s, false, zero);
    EXPECT_EQ(messageOf<K::Exceptions::InvalidFormat>([&] { mux->commit(); }),
              "isValid: The essence format is invalid");
}

TEST(MuxCommit, TemporalReorderingRefusals)
{
    {
        std::unique_ptr<Mx::Mux> mux = muxWithout();
        K::Templates::SharedPtr<Picture> a = make<Picture>();
        K::Templates::SharedPtr<Picture> b = make<Picture>();
        // Both analyzers can be added without an error. What they say about temporal dependencies
        // is judged at commit.
        a->temporal = b->temporal = true;
        mux->addAnalyzer(a, false, zero);
        mux->addAnalyzer(b, false, zero);
        EXPECT_EQ(messageOf<K::Exceptions::InvalidFormat>([&] { mux->commit(); }),
                  "temporalReordering_ == false: Trying to set two sources with temporal reordoring to the same "
                  "generic container. MXF only allows for one source with temporal reordoring.");
    }
    {
        std::unique_ptr<Mx::Mux> mux = muxWithout();
        K::Templates::SharedPtr<Picture> a = make<Picture>();
        a->temporal = true;
        // 50 edit units per second in a container of 25 would put two into each content package,
        // which is not allowed together with reordering.
        a->own = R(50);
        mux->addAnalyzer(a, false, zero);
        EXPECT_EQ(messageOf<K::Exceptions::InvalidFormat>([&] { mux->commit(); }),
                  "preEntry.analyzer -> editRate () == rate_: Trying to set an essence analyzer with temporal "
                  "reordoring and with editRate different from the content package.");
    }
    {
        std::unique_ptr<Mx::Mux> mux = muxWithout();
        K::Templates::SharedPtr<Picture> a = make<Picture>();
        a->temporal = true;
        // An offset of 1/25 is one whole frame, yet it is refused. With reordering the offset must
        // be exactly zero.
        mux->addAnalyzer(a, false, RL(1, 25));
        EXPECT_EQ(messageOf<K::Exceptions::InvalidFormat>([&] { mux->commit(); }),
                  "preEntry.temporalOffset.numerator () == 0: A source with temporal reordoring must start at offset "
                  "zero to the essence container.");
    }
}

// ------------------------------------------------------------ order

std::vector<GC::EssenceAnalyzer*> orderOf(std::vector<GC::AnalyzerEntry> const& e)
{
    // The entries are reduced to plain pointers, so the order can be compared with a simple list.
    std::vector<GC::EssenceAnalyzer*> out;
    for (GC::AnalyzerEntry const& entry : e)
        out.push_back(entry.analyzer.get());
    return out;
}

TEST(MuxOrder, SystemFirstThenTheKindsInFixedOrderOrInInputOrder)
{
    for (bool inputOrder : {false, true})
    {
        std::unique_ptr<Mx::Mux> mux = muxWithout();
        // The flag is set before the analyzers are added, and the same six analyzers are added in
        // both rounds.
        mux->useAnalyzerInputOrderToSortContainer(inputOrder);
        K::Templates::SharedPtr<Sound> s1 = make<Sound>();
        K::Templates::SharedPtr<Picture> p1 = make<Picture>();
        K::Templates::SharedPtr<Sound> s2 = make<Sound>();
        K::Templates::SharedPtr<Data> d1 = make<Data>();
        K::Templates::SharedPtr<Compound> c1 = make<Compound>();
        K::Templates::SharedPtr<System> sys = make<System>();
        mux->addAnalyzer(s1, false, zero);
        mux->addAnalyzer(p1, false, zero);
        mux->addAnalyzer(s2, false, zero);
        mux->addAnalyzer(d1, false, zero);
        mux->addAnalyzer(c1, false, zero);
        mux->addAnalyzer(sys, false, zero);
        std::unique_ptr<GC::Source> source = mux->commit();
        std::vector<GC::AnalyzerEntry> const e = entries(source);
        // The fixed order is system, compound, picture, sound, data. In input order the kinds
        // follow their first appearance, but a kind stays together: s2 comes right after s1
        // although p1 was added between them.
        std::vector<GC::EssenceAnalyzer*> const expected =
            inputOrder ? std::vector<GC::EssenceAnalyzer*>{sys.get(), s1.get(), s2.get(), p1.get(), d1.get(), c1.get()}
                       : std::vector<GC::EssenceAnalyzer*>{sys.get(), c1.get(), p1.get(), s1.get(), s2.get(), d1.get()};
        EXPECT_EQ(orderOf(e), expected) << inputOrder;
        EXPECT_TRUE(e[0].systemItem);
        EXPECT_EQ(bytesOf(e[0].key), Bytes(16, 0));
        // The system analyzer added last is the reference analyzer.
        EXPECT_EQ(engine(source).containerData().referenceAnalyzer_, sys.get());
    }
}

TEST(MuxOrder, WithoutSystemTheFirstAnalyzerIsTheReference)
{
    std::unique_ptr<Mx::Mux> mux = muxWithout();
    K::Templates::SharedPtr<Sound> s = make<Sound>();
    mux->addAnalyzer(s, false, zero);
    mux->addAnalyzer(make<Picture>(), false, zero);
    std::unique_ptr<GC::Source> source = mux->commit();
    // The sound analyzer was added first and is the reference, although the picture is placed
    // before it in the content package.
    EXPECT_EQ(engine(source).containerData().referenceAnalyzer_, s.get());
}

// ------------------------------------------------------------ fixed sizes

struct SizeCase
{
    // Printed when a row fails, since the rows share one loop.
    char const* name;
    bool cbe;
    // Passed to addAnalyzer as its request to pad the element to its bounded size. It matters for
    // elements that are not CBE.
    bool pad;
    std::uint32_t bounded;
    std::uint32_t kag;
    // 0 makes the stub report the container's rate of 25, which means one edit unit per content
    // package.
    R own;
    // The whole width of the BER length, counting its first byte, so the default of 4 is the form
    // 83 xx xx xx.
    std::uint8_t lengthOfLength;
    // 0 means that the element has no fixed size.
    std::uint32_t expected;
    bool padAfter;
    bool timeWindow;
};

TEST(MuxSizes, EntryByteCountWithElementPadding)
{
    // A fill item needs at least 20 bytes. 1000 + 20 = 1020 leaves 4 to the 512 grid, so the size
    // goes on to 1536, while 492 + 20 = 512 needs nothing. Several edit units share one key and
    // length: 2 * 1000 + 20 = 2020, and 48000 / 25 = 1920 samples of 4 bytes give 7700. In the
    // last row 16 + 2 + 100 = 118 gets 20 bytes of fill room and becomes 138.
    SizeCase const cases[] = {
        {"CBE, fill cannot fit the 4-byte gap", true, false, 1000, 512, R(0), 4, 1536, true, false},
        {"bounded with padToBoundedSize", false, true, 1000, 512, R(0), 4, 1536, true, false},
        {"CBE on KAG 1", true, false, 1000, 1, R(0), 4, 1020, false, false},
        {"CBE exactly on the grid", true, false, 492, 512, R(0), 4, 512, false, false},
        {"not CBE, not padded", false, false, 1000, 512, R(0), 4, 0, false, false},
        {"CBE of unknown size", true, false, 0, 512, R(0), 4, 0, false, false},
        {"two frames per edit unit", true, false, 1000, 1, R(50), 4, 2020, true, true},
        {"1920 samples per edit unit", true, false, 4, 1, R(48000), 4, 7700, true, true},
        // The key and length count 16 + the BER width.
        {"CBE with 8-byte BER", true, false, 1000, 1, R(0), 8, 1024, false, false},
        {"CBE with 8-byte BER on the grid", true, false, 1000, 512, R(0), 8, 1024, false, false},
        {"CBE with 1-byte BER, fill of 4-byte BER", true, false, 100, 512, R(0), 1, 512, true, false},
        // Room for the fill item is kept, but on KAG 1 no fill is due, so
        // the flag falls.
        {"bounded with 2-byte BER", false, true, 100, 1, R(0), 2, 138, false, false},
    };
    for (SizeCase const& c : cases)
    {
        std::unique_ptr<Mx::Mux> mux = muxWithout();
        mux->lengthOfLengthField(c.lengthOfLength);
        mux->kagSize(c.kag);
        K::Templates::SharedPtr<Picture> p = make<Picture>();
        p->cbe = c.cbe;
        p->bounded = c.bounded;
        p->own = c.own;
        mux->addAnalyzer(p, c.pad, zero);
        std::unique_ptr<GC::Source> source = mux->commit();
        // The entry is copied because the vector that entries returns is gone at the end of the
        // statement.
        GC::AnalyzerEntry const e = entries(source).at(0);
        EXPECT_EQ(e.entryByteCount, c.expected) << c.name;
        EXPECT_EQ(e.padAfter, c.padAfter) << c.name;
        EXPECT_EQ(e.timeWindow, c.timeWindow) << c.name;
        // With one analyzer, the flag for the whole container must agree with that of its entry.
        EXPECT_EQ(engine(source).containerData().timeWindowInUse_, c.timeWindow) << c.name;
        EXPECT_FALSE(e.lastOfItem) << c.name;
    }
}

TEST(MuxSizes, SeveralFramesPerEditUnitHaveNoFixedSizeWithItemOrPackagePadding)
{
    // 1 and 2 are the numbers that paddingType reports for item and edit unit padding.
    for (int type : {1, 2})
    {
        std::unique_ptr<Mx::Mux> mux = muxWithout();
        if (type == 1)
            mux->paddToItem(-1, -1, -1, -1, -1);
        else
            mux->paddToEditUnit(8192);
        K::Templates::SharedPtr<Picture> p = make<Picture>();
        p->cbe = true;
        p->bounded = 1000;
        // Two frames per content package. Under element padding the same analyzer has the fixed
        // size 2020, as in the table above.
        p->own = R(50);
        mux->addAnalyzer(p, true, zero);
        std::unique_ptr<GC::Source> source = mux->commit();
        GC::AnalyzerEntry const e = entries(source).at(0);
        EXPECT_EQ(e.entryByteCount, 0u) << type;
        // The time window does not depend on the padding, since two edit units still have to be
        // collected for each content package.
        EXPECT_TRUE(e.timeWindow) << type;
    }
}

TEST(MuxSizes, TemporalOffsets)
{
    struct Case
    {
        RL offset;
        std::uint32_t expected;
        bool timeWindow;
    } const cases[] = {{RL(1, 50), 1020, true}, {RL(2, 25), 1020, false}, {RL(-1, 25), 0, false},
                       {RL(-1, 50), 0, true}};
    for (Case const& c : cases)
    {
        std::unique_ptr<Mx::Mux> mux = muxWithout();
        K::Templates::SharedPtr<Sound> s = make<Sound>();
        s->cbe = true;
        s->bounded = 1000;
        mux->addAnalyzer(s, false, c.offset);
        std::unique_ptr<GC::Source> source = mux->commit();
        GC::AnalyzerEntry const e = entries(source).at(0);
        EXPECT_EQ(e.entryByteCount, c.expected) << c.offset.num << "/" << c.offset.den;
        EXPECT_EQ(e.timeWindow, c.timeWindow) << c.offset.num << "/" << c.offset.den;
        EXPECT_EQ(e.temporalOffset, c.offset);
    }
}

TEST(MuxSizes, ItemPaddingMakesTheLastElementOfAnItemPadIt)
{
    std::unique_ptr<Mx::Mux> mux = muxWithout();
    // The sizes are given in the order system, compound, picture, sound, data, so the picture item
    // alone has a fixed size.
    mux->paddToItem(0, 0, 4096, 0, 0);
    K::Templates::SharedPtr<Picture> p = make<Picture>();
    p->cbe = true;
    p->bounded = 1000;
    // Padding to the bounded size is requested on purpose, to show below that item padding takes
    // precedence.
    mux->addAnalyzer(p, true, zero);
    K::Templates::SharedPtr<Sound> s1 = make<Sound>();
    K::Templates::SharedPtr<Sound> s2 = make<Sound>();
    mux->addAnalyzer(s1, false, zero);
    mux->addAnalyzer(s2, false, zero);
    std::unique_ptr<GC::Source> source = mux->commit();
    GC::ContainerData const& d = engine(source).containerData();
    EXPECT_EQ(d.pictureItemSize_, 4096);
    EXPECT_EQ(d.compoundItemSize_, 0);
    EXPECT_EQ(d.dataItemSize_, 0);
    std::vector<GC::AnalyzerEntry> const e = entries(source);
    ASSERT_EQ(e.size(), 3u);
    // The picture is the sole element of its item and therefore also the last, so it has to fill
    // the item up to 4096.
    EXPECT_TRUE(e[0].lastOfItem);
    EXPECT_TRUE(e[0].padAfter);
    EXPECT_EQ(e[0].itemSize, 4096u);
    // padToBoundedSize is dropped with item padding.
    EXPECT_EQ(e[0].entryByteCount, 1020u);
    // The sound item has no fixed size: nothing is last of it.
    EXPECT_FALSE(e[1].lastOfItem);
    EXPECT_FALSE(e[2].lastOfItem);
    EXPECT_FALSE(e[2].padAfter);
    EXPECT_EQ(e[2].itemSize, 0u);
}

TEST(MuxSizes, FixedSizesAreRoundedToTheKagWithRoomForAFill)
{
    std::unique_ptr<Mx::Mux> mux = muxWithout();
    mux->kagSize(512);
    // On a grid of 512, 100 goes up to 512, which leaves 412 bytes for a fill. 1020 would leave 4
    // bytes before 1024, too few for the 20 of a fill item, so it goes to 1536. 512 is already on
    // the grid and stays.
    mux->paddToItem(100, 0, 1020, 512, 0);
    mux->addAnalyzer(make<Picture>(), false, zero);
    mux->addAnalyzer(make<Sound>(), false, zero);
    mux->addAnalyzer(make<System>(), false, zero);
    std::unique_ptr<GC::Source> source = mux->commit();
    GC::ContainerData const& d = engine(source).containerData();
    EXPECT_EQ(d.systemItemSize_, 512);
    EXPECT_EQ(d.pictureItemSize_, 1536);
    EXPECT_EQ(d.soundItemSize_, 512);

    std::unique_ptr<Mx::Mux> unit = muxWithout();
    unit->kagSize(256);
    // 1000 goes up to 1024, and the gap of 24 has room for a fill item of 20 or more.
    unit->paddToEditUnit(1000);
    unit->addAnalyzer(make<Picture>(), false, zero);
    K::Templates::SharedPtr<Sound> s = make<Sound>();
    unit->addAnalyzer(s, false, zero);
    std::unique_ptr<GC::Source> source2 = unit->commit();
    EXPECT_EQ(engine(source2).containerData().editUnitSize_, 1024);
    std::vector<GC::AnalyzerEntry> const e = entries(source2);
    // With edit unit padding the whole package is what gets filled, so the picture is not marked
    // and the sound, as the last element, does the padding.
    EXPECT_FALSE(e[0].lastOfItem);
    EXPECT_TRUE(e[1].lastOfItem);
    EXPECT_TRUE(e[1].padAfter);
}

TEST(MuxSizes, TheSystemItem)
{
    struct Case
    {
        char const* name;
        std::uint32_t bounded;
        std::uint32_t kag;
        // Values above 0 switch to item padding with this system item size. -1 leaves the default
        // element padding in place.
        int systemItemSize;
        R own;
        std::uint32_t expected;
        bool padAfter;
    } const cases[] = {
        {"no KL is counted", 97, 1, -1, R(0), 97, false},
        {"filled to the KAG", 97, 512, -1, R(0), 512, true},
        {"a gap too small for a fill item", 500, 512, -1, R(0), 1024, true},
        {"two frames", 97, 1, -1, R(50), 194, true},
        {"the fixed system item size", 97, 1, 200, R(0), 200, false},
    };
    for (Case const& c : cases)
    {
        std::unique_ptr<Mx::Mux> mux = muxWithout();
        mux->kagSize(c.kag);
        if (c.systemItemSize > 0)
            mux->paddToItem(c.systemItemSize, -1, -1, -1, -1);
        K::Templates::SharedPtr<System> s = make<System>();
        s->bounded = c.bounded;
        s->own = c.own;
        mux->addAnalyzer(s, false, zero);
        std::unique_ptr<GC::Source> source = mux->commit();
        GC::AnalyzerEntry const e = entries(source).at(0);
        EXPECT_TRUE(e.systemItem) << c.name;
        EXPECT_EQ(e.entryByteCount, c.expected) << c.name;
        EXPECT_EQ(e.padAfter, c.padAfter) << c.name;
    }

    std::unique_ptr<Mx::Mux> mux = muxWithout();
    mux->paddToItem(50, -1, -1, -1, -1);
    K::Templates::SharedPtr<System> s = make<System>();
    s->bounded = 97;
    mux->addAnalyzer(s, false, zero);
    // The rate is changed after the analyzer was added and still counts, because sizes are
    // calculated at commit. Two frames then have no fixed size, so the 97 bytes are not compared
    // with the limit of 50.
    s->own = R(50);
    // With item padding two frames have no fixed size of their own.
    EXPECT_NO_THROW(mux->commit());

    std::unique_ptr<Mx::Mux> tooSmall = muxWithout();
    tooSmall->paddToItem(50, -1, -1, -1, -1);
    K::Templates::SharedPtr<System> big = make<System>();
    big->bounded = 97;
    // The container's own rate means one frame per package. The system item then has the fixed
    // size 97, which is more than the allowed 50.
    big->own = R(25);
    tooSmall->addAnalyzer(big, false, zero);
    EXPECT_EQ(messageOf<K::Exceptions::InvalidFormat>([&] { tooSmall->commit(); }),
              "static_cast <Platform::Int32> (entry.entryByteCount) <= systemItemMaximumSize: Trying to force into "
              "the GC a system Item maximum value smaller then the system Item size. Please increate the system item "
              "maximum size");
}

// ------------------------------------------------------------ content packages

// Element keys (SMPTE 379M): 06 0E 2B 34 01 02 01 01 0D 01 03 01, item type,
// element count, element type, element number; the length in BER long form.
// Fill items (SMPTE 336M) carry the fill key and a zero value.

Bytes const PICTURE_KEY = hex("06 0e 2b 34 01 02 01 01 0d 01 03 01 15 01 05 00");
// The picture and sound keys have element count 01 and number 00, so they are right as long as a
// package holds one element of that kind.
Bytes const SOUND_KEY = hex("06 0e 2b 34 01 02 01 01 0d 01 03 01 16 01 03 00");
Bytes const FILL_KEY = hex("06 0e 2b 34 01 01 01 01 03 01 02 10 01 00 00 00");

// A constant-size picture analyzer whose declared size is that of its essence, so the fixed size
// worked out at commit agrees with the bytes it delivers.
K::Templates::SharedPtr<Picture> picture(Bytes const& essence, unsigned int count)
{
    K::Templates::SharedPtr<Picture> p = make<Picture>(essence, count);
    p->elementType = 0x05;
    p->cbe = true;
    p->bounded = static_cast<std::uint32_t>(essence.size());
    return p;
}

// The same for sound, which also needs its own item type because the stub defaults to a picture's.
K::Templates::SharedPtr<Sound> sound(Bytes const& essence, unsigned int count)
{
    K::Templates::SharedPtr<Sound> s = make<Sound>(essence, count);
    s->itemType = 0x16;
    s->elementType = 0x03;
    s->cbe = true;
    s->bounded = static_cast<std::uint32_t>(essence.size());
    return s;
}

TEST(MuxPackages, PictureThenSoundOnKagOne)
{
    Bytes const pic = hex("01 02 03 04 05 06 07 08");
    Bytes const snd = hex("a1 a2 a3 a4");
    std::unique_ptr<Mx::Mux> mux = muxWithout();
    // Sound is added first on purpose, since the package must still begin with the picture.
    mux->addAnalyzer(sound(snd, 2), false, zero);
    mux->addAnalyzer(picture(pic, 2), false, zero);
    std::unique_ptr<GC::Source> source = mux->commit();
    Bytes const expected = PICTURE_KEY + hex("83 00 00 08") + pic + SOUND_KEY + hex("83 00 00 04") + snd;
    EXPECT_EQ(nextPackage(*source), expected);
    EXPECT_EQ(nextPackage(*source), expected);
    // Each analyzer had two edit units and both packages have used them up. The source must know
    // this without another call to next.
    EXPECT_TRUE(source->done());
}

TEST(MuxPackages, AnAncElementPassesThroughBesidePictureWithItsDescriptorInTheMultiple)
{
    // One VANC packet on line 9, 8-bit luma, an array of 3 elements of 4
    // bytes: 2 + 14 + 12 = 28 bytes. As the only data element it is data
    // item 17, count 1, ANC element type 2, number 1.
    Bytes const anc = hex("00 01"
                          "00 09 01 04 00 0c 00 00 00 03 00 00 00 04"
                          "61 01 0b 96 69 55 d2 00 f4 72 b5 00");
    Bytes const pic = hex("01 02 03 04");
    Header header;
    std::unique_ptr<Mx::Mux> mux = muxOn(header);
    // The stream holds the same frame twice, so the ANC element lasts for the two packages that
    // the picture also has.
    K::Templates::SharedPtr<GC::S436M::ANCPacketsAnalyzer> a =
        make436M<GC::S436M::ANCPacketsAnalyzer>(anc + anc);
    K::Templates::SharedPtr<Picture> p = picture(pic, 2);
    mux->addAnalyzer(a, false, zero);
    mux->addAnalyzer(p, false, zero);
    std::unique_ptr<GC::Source> source = mux->commit();
    // The ANC value is 28 bytes, hence the length 1c. It follows the picture although it was added
    // first.
    Bytes const expected = PICTURE_KEY + hex("83 00 00 04") + pic +
                           hex("06 0e 2b 34 01 02 01 01 0d 01 03 01 17 01 02 01 83 00 00 1c") + anc;
    EXPECT_EQ(nextPackage(*source), expected);
    EXPECT_EQ(nextPackage(*source), expected);

    St::SourcePackage* const package = source->sourcePackage();
    St::MultipleDescriptor* const md = dynamic_cast<St::MultipleDescriptor*>(package->descriptor());
    ASSERT_NE(md, nullptr);
    // The stub picture records the metadata call but creates no descriptor, so the single entry
    // must come from the library's ANC analyzer.
    ASSERT_EQ(md->subDescriptorsCount(), 1u);
    K::Metadata::Structural::ANCPacketsDescriptor* const d =
        dynamic_cast<K::Metadata::Structural::ANCPacketsDescriptor*>(md->subDescriptor(0));
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->essenceContainer(), nullptr);
    EXPECT_EQ(*d->essenceContainer(), label("06 0e 2b 34 04 01 01 09 0d 01 03 01 02 0e 00 00"));
    // The ANC analyzer was added first: track ID 256, and its track number is
    // its key's last four bytes.
    ASSERT_NE(d->linkedTrack(), nullptr);
    EXPECT_EQ(d->linkedTrack()->value(), 256u);
    St::Track const* track = nullptr;
    // The package may hold other tracks, and a track without an ID must not be read, so the loop
    // tests for null before it compares. The plain index here is a position in the list and not a
    // track ID.
    for (unsigned int i = 0; i < package->tracksCount(); ++i)
        if (package->track(i)->trackID() != nullptr && package->track(i)->trackID()->value() == 256u)
            track = package->track(i);
    ASSERT_NE(track, nullptr);
    ASSERT_NE(track->trackNumber(), nullptr);
    // Item type 17, count 01, element type 02, number 01, the same four bytes that end the ANC key
    // above.
    EXPECT_EQ(track->trackNumber()->value(), 0x17010201u);
}

TEST(MuxPackages, EachElementIsFilledToTheKag)
{
    Bytes const pic = hex("01 02 03 04 05 06 07 08");
    std::unique_ptr<Mx::Mux> mux = muxWithout();
    // The default length width of 4 applies to the element and the fill item alike: 28 bytes of
    // element and 228 of fill make up the 256.
    mux->kagSize(256);
    mux->addAnalyzer(picture(pic, 1), false, zero);
    std::unique_ptr<GC::Source> source = mux->commit();
    // 28 bytes of element, then a fill item of 228: key, 83 00 00 D0, 208 zeros.
    Bytes const expected = PICTURE_KEY + hex("83 00 00 08") + pic + FILL_KEY + hex("83 00 00 d0") + Bytes(208, 0);
    Bytes const got = nextPackage(*source);
    EXPECT_EQ(got.size(), 256u);
    EXPECT_EQ(got, expected);
}

TEST(MuxPackages, AnEightByteLengthIsCountedSoACbeElementIsNotRefused)
{
    Bytes const pic = hex("01 02 03 04 05 06 07 08");
    std::unique_ptr<Mx::Mux> mux = muxWithout();
    mux->lengthOfLengthField(8);
    mux->addAnalyzer(picture(pic, 1), false, zero);
    std::unique_ptr<GC::Source> source = mux->commit();
    // 16 key bytes, 8 length bytes and 8 value bytes. If the length were counted as 4, the fixed
    // size would be 28 and the real element would exceed it.
    EXPECT_EQ(entries(source).at(0).entryByteCount, 32u);
    // 87 announces seven more length bytes, which makes the field 8 bytes wide.
    EXPECT_EQ(nextPackage(*source), PICTURE_KEY + hex("87 00 00 00 00 00 00 08") + pic);
}

TEST(MuxPackages, EightByteLengthsOnAKagGetFillsOfTheSameWidth)
{
    Bytes const pic = hex("01 02 03 04 05 06 07 08");
    std::unique_ptr<Mx::Mux> mux = muxWithout();
    mux->lengthOfLengthField(8);
    mux->kagSize(128);
    mux->addAnalyzer(picture(pic, 1), false, zero);
    std::unique_ptr<GC::Source> source = mux->commit();
    // The fill item uses the same 8-byte length as the elements, so its key and length take 16 + 8
    // bytes.
    EXPECT_EQ(engine(source).fillKLLength(), 24u);
    // 32 bytes of element, a fill of 96: key, 8-byte length 72, 72 zeros.
    Bytes const expected = PICTURE_KEY + hex("87 00 00 00 00 00 00 08") + pic + FILL_KEY +
                           hex("87 00 00 00 00 00 00 48") + Bytes(72, 0);
    EXPECT_EQ(nextPackage(*source), expected);
}

TEST(MuxPackages, ATwoByteLengthStaysOnTheGrid)
{
    Bytes const pic = hex("01 02 03 04 05 06 07 08");
    Bytes const snd = hex("a1 a2 a3 a4");
    std::unique_ptr<Mx::Mux> mux = muxWithout();
    mux->lengthOfLengthField(2);
    mux->kagSize(64);
    mux->addAnalyzer(picture(pic, 1), false, zero);
    mux->addAnalyzer(sound(snd, 1), false, zero);
    std::unique_ptr<GC::Source> source = mux->commit();
    // A fill keeps a 4-byte length here although the elements use 2 bytes, so the smallest fill
    // item is 20 bytes and not 18.
    EXPECT_EQ(engine(source).fillKLLength(), 20u);
    // 26 bytes of picture element, fill of 38 (length 18); 22 bytes of sound
    // element, fill of 42 (length 22).
    Bytes const expected = PICTURE_KEY + hex("81 08") + pic + FILL_KEY + hex("83 00 00 12") + Bytes(18, 0) +
                           SOUND_KEY + hex("81 04") + snd + FILL_KEY + hex("83 00 00 16") + Bytes(22, 0);
    Bytes const got = nextPackage(*source);
    // Both elements end on the grid of 64: 26 + 38 and 22 + 42.
    EXPECT_EQ(got.size(), 128u);
    EXPECT_EQ(got, expected);
}

TEST(MuxPackages, ThePackageIsPaddedToTheFixedEditUnitSize)
{
    Bytes const pic = hex("01 02 03 04 05 06 07 08");
    Bytes const snd = hex("a1 a2 a3 a4");
    std::unique_ptr<Mx::Mux> mux = muxWithout();
    // No KAG is set, so the picture and the sound follow each other directly and all the padding
    // is gathered behind the last element.
    mux->paddToEditUnit(100);
    mux->addAnalyzer(picture(pic, 1), false, zero);
    mux->addAnalyzer(sound(snd, 1), false, zero);
    std::unique_ptr<GC::Source> source = mux->commit();
    // 28 + 24 bytes of elements, one fill of 48 (length 28) closes the package.
    Bytes const expected = PICTURE_KEY + hex("83 00 00 08") + pic + SOUND_KEY + hex("83 00 00 04") + snd + FILL_KEY +
                           hex("83 00 00 1c") + Bytes(28, 0);
    EXPECT_EQ(nextPackage(*source), expected);
}

TEST(MuxPackages, ASystemItemEndingJustShortOfTheGridGetsAWholeFillItem)
{
    // The system item's edit units are complete KLVs; 500 bytes leave 12 to
    // the next 512 boundary, too few for a fill item, so the fill runs to
    // the boundary after.
    Bytes const item(500, 0x5a);
    std::unique_ptr<Mx::Mux> mux = muxWithout();
    mux->kagSize(512);
    K::Templates::SharedPtr<System> s = make<System>(item, 1);
    // The declared size must equal the 500 bytes delivered. Nothing is added for a key and length,
    // since the system item contains its own.
    s->bounded = 500;
    mux->addAnalyzer(s, false, zero);
    std::unique_ptr<GC::Source> source = mux->commit();
    // The fill's value is 0x1f8, or 504 bytes: 500 + 20 + 504 = 1024, the second grid boundary.
    Bytes const expected = item + FILL_KEY + hex("83 00 01 f8") + Bytes(504, 0);
    EXPECT_EQ(nextPackage(*source), expected);
}

TEST(MuxPackages, TheEnginesOwnIndexGeneratorCountsTheRealKeyAndLength)
{
    // 10 value bytes with an 8-byte BER length make 34 bytes; on a KAG of 64
    // a fill item of 30 (an 8-byte length of 6) follows, and the fill's delta
    // entry sits at 34.
    Bytes const pic = hex("01 02 03 04 05 06 07 08 09 0a");
    std::unique_ptr<Mx::Mux> mux = muxWithout();
    mux->lengthOfLengthField(8);
    mux->kagSize(64);
    mux->addAnalyzer(picture(pic, 3), false, zero);
    std::unique_ptr<GC::Source> source = mux->commit();
    // The generator is taken from the source and set up before the first package is read, so that
    // it covers the packages from the start.
    K::MXFIO::IndexTableGenerator* g = source->indexTableGenerator();
    g->bodySID(1);
    g->indexSID(2);
    g->indexStrategies(K::MXFIO::INDEX_TABLE_GENERATION_NEW_SEGMENTS, K::MXFIO::INDEX_TABLE_GENERATION_NEW_SEGMENTS,
                       K::MXFIO::INDEX_TABLE_SEGMENT_TYPE_CBE_FILL);
    Bytes const expected =
        PICTURE_KEY + hex("87 00 00 00 00 00 00 0a") + pic + FILL_KEY + hex("87 00 00 00 00 00 00 06") + Bytes(6, 0);
    // Reading the packages is what feeds the generator. The three edit units are used up here,
    // before the index is written.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(nextPackage(*source), expected);
    // The reference cast throws if the source has another kind of generator, so a wrong type fails
    // here and not in the comparisons below.
    Generation::Partition const partition =
        Generation::writePartition(dynamic_cast<GC::DefaultIndexTableGenerator&>(*g), true);
    ASSERT_EQ(partition.segments.size(), 1u);
    // The element starts at 0 and the fill at 16 + 8 + 10 = 34. With the usual 4-byte length
    // counted instead, the second entry would be 30 and point into the picture's value.
    EXPECT_EQ(Generation::deltasOf(*partition.segments[0]),
              (std::vector<Generation::Delta>{Generation::Delta(0, 0, 0), Generation::Delta(0, 0, 34)}));
    ASSERT_NE(partition.segments[0]->editUnitByteCount(), nullptr);
    // 34 bytes of element and 30 of fill, one full step of the grid.
    EXPECT_EQ(partition.segments[0]->editUnitByteCount()->value(), 64u);
}

TEST(MuxSizes, SizesBeyondTheirFieldsAreRefused)
{
    std::unique_ptr<Mx::Mux> mux = muxWithout();
    // The size is kept in a signed 32-bit field, whose largest value is 0x7FFFFFFF. The refused
    // call must not switch the padding type either.
    EXPECT_THROW(mux->paddToEditUnit(0x80000000u), K::Exceptions::InvalidValue);
    EXPECT_EQ(mux->paddingType(), 0u);

    std::unique_ptr<Mx::Mux> big = muxWithout();
    K::Templates::SharedPtr<Picture> p = make<Picture>();
    p->cbe = true;
    // Key and length add 20 bytes, which gives 0x100000004. The sum has to be formed in more than
    // 32 bits, or it would wrap to 4 and look valid.
    p->bounded = 0xFFFFFFF0u;
    big->addAnalyzer(p, false, zero);
    EXPECT_EQ(messageOf<K::Exceptions::InvalidFormat>([&] { big->commit(); }),
              "entryByteCount <= 0xFFFFFFFF: The fixed size of an element does not fit 32 bits.");

    std::unique_ptr<Mx::Mux> item = muxWithout();
    item->kagSize(0x40000000u);
    // The size itself fits its field. Rounding it up to a multiple of 0x40000000 takes it to
    // 0x80000000 or beyond, which no longer fits, and that shows at commit, when the KAG is
    // applied.
    item->paddToItem(-1, -1, 0x7FFFFFF0, -1, -1);
    EXPECT_THROW(item->commit(), K::Exceptions::InvalidValue);
}

} // namespace
} // namespace MuxTests
